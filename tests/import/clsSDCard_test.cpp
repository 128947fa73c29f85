/*
 * Checks the paths a card object builds for a logger's folders and memo, which serials it accepts,
 * and how it opens the memo in a text viewer. Card folders and the viewer come from the global
 * settings file, which the fixture points at a temporary folder for each test. Paths are worked
 * out from drive and serial when asked for, so a test changes options or setters and asks again.
 */
#include "import/clsSDCard.h"

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "QStringPrint.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class SDCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gIniFile.setFileName(dir.file("kelvara.ini"));
    }
    // The settings object is global, so its file name and cache are reset to keep later tests off
    // this folder.
    void TearDown() override
    {
        gIniFile.setFileName(QString());
        clsIniFile::ClearCache();
    }
    void setOption(const QString &key, const QString &value)
    {
        // The write goes to the section selected on the shared object, so it is selected anew each
        // time.
        gIniFile.setSection("オプション設定");
        ASSERT_TRUE(gIniFile.WriteStr(key, value));
    }
    TestDataDir dir;
};

TEST_F(SDCardTest, DefaultsAndPathsUnderTheMappedFolder)
{
    clsSDCard card;
    EXPECT_EQ(card.DriveLetter(), "A");
    EXPECT_EQ(card.SerialNum(), "000000");
    EXPECT_EQ(card.IsAB(), "");
    EXPECT_EQ(card.GetNamaFolderPass(), "/mnt/a/000000/ﾅﾏ/");
    EXPECT_EQ(card.GetJituFolderPass(), "/mnt/a/000000/ｼﾞﾂ/");
    EXPECT_EQ(card.GetMemoTxtFileName(), "/mnt/a/000000/MEMO.TXT");

    // The option name ends in the drive letter. Its value has no closing slash here, and the paths
    // must still get one.
    setOption("SdCardFolderE", dir.path() + "card");
    card.setDriveLetter("E");
    card.setSerialNum("012345");
    card.setIsAB("B");
    EXPECT_EQ(card.GetNamaFolderPass(), dir.path() + "card/012345/ﾅﾏ/");
    EXPECT_EQ(card.GetMemoTxtFileName(), dir.path() + "card/012345/MEMO.TXT");
}

TEST_F(SDCardTest, SerialThatLeavesTheCardFolderIsRefused)
{
    clsSDCard card;
    for (const char *serial : {"../x", "a/b", "a\\b", "..", ""}) {
        card.setSerialNum(QString::fromUtf8(serial));
        EXPECT_FALSE(card.IsSerialSafe()) << serial;
    }
    // A zero character inside the serial would end the path early in system calls that take C
    // strings.
    card.setSerialNum(QString("12") + QChar(0) + "34");
    EXPECT_FALSE(card.IsSerialSafe());
    card.setSerialNum("000123");
    EXPECT_TRUE(card.IsSerialSafe());
}

TEST_F(SDCardTest, MemoOpensInTheViewerWithoutAShell)
{
    // Spaces, quotes and a command substitution in the folder name must reach the viewer unchanged
    // as part of one argument.
    const QString root = dir.path() + "card $(touch x) 'q'/";
    setOption("SdCardFolderD", root);
    clsSDCard card;
    card.setDriveLetter("D");
    card.setSerialNum("000777");
    // An empty result means success, any other is the message to show. A missing memo is reported
    // before the viewer is tried.
    EXPECT_EQ(card.OpenMemoTxt(), "ファイル「" + root + "000777/MEMO.TXT」が見つかりませんでした。");

    ASSERT_TRUE(QDir().mkpath(root + "000777"));
    QFile memo(card.GetMemoTxtFileName());
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.close();
    setOption("TextViewer", dir.path() + "no-viewer");
    EXPECT_EQ(card.OpenMemoTxt(), "メモ帳がインストールされていません。");

    // The viewer writes the arguments it received, one a line; the file
    // appears whole, by a rename.
    const QString out = dir.path() + "args.txt";
    dir.write("viewer.sh", QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                                   ".tmp' && mv '" + out + ".tmp' '" + out + "'\n")
                               .toUtf8());
    QFile::setPermissions(dir.file("viewer.sh"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    setOption("TextViewer", dir.file("viewer.sh"));
    EXPECT_EQ(card.OpenMemoTxt(), "");
    // OpenMemoTxt may return before the script has finished, so its output is awaited for up to
    // five seconds.
    const QDeadlineTimer deadline(5000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(dir.read("args.txt")), card.GetMemoTxtFileName() + "\n");
    EXPECT_FALSE(QFile::exists(dir.path() + "x"));
}

TEST_F(SDCardTest, AMountPointIsTheCardFolderItself)
{
    clsSDCard card;
    card.setSerialNum("012345");
    // A whole path given as the drive is used as it stands, and its closing slash makes no
    // difference.
    for (const QString &root : {dir.path() + "media/kelvara/LOGGER01", dir.path() + "media/kelvara/LOGGER01/"}) {
        card.setDriveLetter(root);
        EXPECT_EQ(card.GetNamaFolderPass(), dir.path() + "media/kelvara/LOGGER01/012345/ﾅﾏ/");
        EXPECT_EQ(card.GetMemoTxtFileName(), dir.path() + "media/kelvara/LOGGER01/012345/MEMO.TXT");
    }
}

} // namespace
