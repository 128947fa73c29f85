/*
 * Checks how the settings globals travel to the settings file and back through gReadIni and
 * gWriteIni. A test puts marker values in the globals or text in the file, makes the call, then
 * looks at the globals, at the stored text through value(), or at the debug log. Since the globals
 * outlive each call, a marker that survives a read shows that its key was not reached.
 */
#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "web/modWebSetting.h"

#include "SettingsFileTest.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The application settings file: the options, then the web output settings.

namespace {

using modWebSetting = SettingsFileTest;

} // namespace

TEST_F(modWebSetting, MissingFileGivesEveryDefaultAndWriteCreatesBothSections)
{
    // Neither value is a default, so the checks below prove that gReadIni assigns "D" and 1 when
    // the file has no such keys.
    gSdCardDrive = "X";
    gSysBackNums = 9;
    ASSERT_TRUE(gReadIni());
    const QString home = QDir::homePath();
    EXPECT_EQ(gSdCardDrive, "D");
    EXPECT_FALSE(gIsTaskTray);
    EXPECT_FALSE(gIsGraphShowFirst);
    EXPECT_FALSE(gIsBatuDisabled);
    EXPECT_FALSE(gIsAutoUpdateCheck);
    EXPECT_EQ(gSysBackDir, home + "/KelvaraSysBack/");
    EXPECT_EQ(gSysBackNums, 1);
    EXPECT_EQ(gCompanyName, "");
    EXPECT_FALSE(gIsWebOutput);
    EXPECT_EQ(gGetWebDir(), home + "/inetpub/wwwroot/tavel/App_Data/");
    EXPECT_EQ(gWebTitle, "WEB監視システム");
    EXPECT_FALSE(gIsUseDelayNotice);
    EXPECT_EQ(gDelayNoticeTime, 1470);
    // The index counts from 0 and the default name from 1: index 5 holds "グループ 6", stored below
    // under WebUserGroupName5.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gWebUserGroupName[i], "グループ " + QString::number(i + 1));
    EXPECT_EQ(gReadLastDir(),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/");

    ASSERT_TRUE(gWriteIni());
    EXPECT_EQ(value("オプション設定", "SysBackNums"), "1");
    EXPECT_EQ(value("オプション設定", "SysBackDir"), home + "/KelvaraSysBack/");
    EXPECT_EQ(value("WEB出力設定", "WebUserGroupName5"), "グループ 6");
    EXPECT_EQ(value("WEB出力設定", "DelayNoticeTime"), "1470");
    EXPECT_EQ(value("オプション設定", "LastBrisk"), "<missing>");   // its own writer only
}

TEST_F(modWebSetting, ValuesRoundTripAndBooleansNormalise)
{
    // The file mixes accepted spellings: 2 and True both read as true, a negative count is kept,
    // and WebDir has no closing slash, which the read adds. Only group 0 is named, so index 3
    // still gets its default.
    writeIni("[オプション設定]\r\nIsTaskTray=2\r\nIsBatuDisabled=True\r\nSysBackNums=-3\r\n"
             "[WEB出力設定]\r\nWebDir=/srv/web\r\nWebTitle=一行目~%二行目\r\n"
             "WebUserGroupName0=管理\r\n");
    ASSERT_TRUE(gReadIni());
    EXPECT_TRUE(gIsTaskTray);
    EXPECT_TRUE(gIsBatuDisabled);
    EXPECT_EQ(gSysBackNums, -3);
    EXPECT_EQ(gGetWebDir(), "/srv/web/");
    EXPECT_EQ(gWebTitle, "一行目\r\n二行目");
    EXPECT_EQ(gWebUserGroupName[0], "管理");
    EXPECT_EQ(gWebUserGroupName[3], "グループ 4");

    gCompanyName = "株式会社テスト";
    gWebTitle = "A\r\nB~%C";   // "~%" typed by the user comes back as a line break
    ASSERT_TRUE(gWriteIni());
    EXPECT_EQ(value("オプション設定", "IsTaskTray"), "1");
    EXPECT_EQ(value("オプション設定", "IsBatuDisabled"), "1");
    // A line break is stored as "~%" and a typed "~%" goes out unchanged, so the two can't be told
    // apart in the file. "A, CR LF, B~%C" becomes "A~%B~%C" and reads back as three lines.
    EXPECT_EQ(value("WEB出力設定", "WebTitle"), "A~%B~%C");
    EXPECT_EQ(value("WEB出力設定", "WebDir"), "/srv/web/");
    gCompanyName.clear();
    ASSERT_TRUE(gReadIni());
    EXPECT_EQ(gCompanyName, "株式会社テスト");
    EXPECT_EQ(gWebTitle, "A\r\nB\r\nC");
}

TEST_F(modWebSetting, ReadIniStopsAtTheFirstBadValue)
{
    struct Case
    {
        const char *file;
        const char *what;
    };
    // Each file has a good SdCardDrive ahead of its bad value, to show that what was read first is
    // kept. 40000 fails because a signed 16-bit number ends at 32767.
    const Case cases[] = {
        {"[オプション設定]\r\nSdCardDrive=E\r\nIsTaskTray=\r\nSysBackDir=/b/\r\n", "empty Boolean"},
        {"[オプション設定]\r\nSdCardDrive=E\r\nSysBackNums=40000\r\n", "16-bit overflow"},
        {"[オプション設定]\r\nSdCardDrive=E\r\n[WEB出力設定]\r\nIsWebOutput=yes\r\n", "word Boolean"},
        {"[オプション設定]\r\nSdCardDrive=E\r\n[WEB出力設定]\r\nDelayNoticeTime=abc\r\n", "non-number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(QString::fromUtf8(c.file));
        // Emptied for each case, so that the two lines counted below come from this read alone.
        gLogDebug.Clear();
        gSdCardDrive = "?";
        gSysBackDir = "/keep/";
        gWebTitle = "keep";
        EXPECT_FALSE(gReadIni());
        EXPECT_EQ(gSdCardDrive, "E");          // read before the error
        const QStringList lines = debugLines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith("gReadIni() Err = ")) << lines[0].toStdString();
        EXPECT_GT(lines[0].size(), QString("gReadIni() Err = ").size());
        EXPECT_EQ(lines[1], "IniFileName = " + ini());
    }
    // The first case stopped at IsTaskTray: SysBackDir kept its old value.
    writeIni(QString::fromUtf8(cases[0].file));
    // The marker is set again because the later cases may have replaced it.
    gSysBackDir = "/keep/";
    gReadIni();
    EXPECT_EQ(gSysBackDir, "/keep/");
}

TEST_F(modWebSetting, DataFolderMayBeTheConfigurationFolderItself)
{
    const QString shared = gGetStartupIniPath();
    // The data folder setting and the options now share one file, so gWriteIni must leave the
    // entry written here intact; gReadDataDir checks that afterwards.
    ASSERT_TRUE(gWriteDataDir(QFileInfo(shared).absolutePath() + "/"));
    gIniFile.setFileName(shared);
    gSdCardDrive = "F";
    ASSERT_TRUE(gWriteIni());
    EXPECT_EQ(gReadDataDir(), QFileInfo(shared).absolutePath() + "/");
    gSdCardDrive.clear();
    ASSERT_TRUE(gReadIni());
    EXPECT_EQ(gSdCardDrive, "F");
}

TEST_F(modWebSetting, WriterReportsKeysThatCouldNotBeWritten)
{
    // The folder is never created, so the file can't be either.
    gIniFile.setFileName(m_dir.path() + "missing-folder/kelvara.ini");
    EXPECT_FALSE(gWriteIni());
    EXPECT_GT(gLogDebug.Count(), 0);   // the INI layer's own lines
}
