/*
 * Runs real backups of a small data folder and inspects what they leave: zip entries, permissions,
 * pruned files, debug log lines and progress calls. The fixture sets the global backup folder,
 * temporary folder and keep count before a test and takes them back afterwards. An automatic run
 * builds its zip in the temporary folder, copies it to the backup folder and then thins out old
 * backups in both. A manual run builds in a subfolder of its own and delivers to a given target.
 */
#include "core/clsBusyWindow.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "mainwindow/modSysBack.h"

#include "TestDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>
#include <zip.h>

namespace {

// Gives the entry names in archive order. ZIP_CHECKCONS adds a consistency check on opening, so a
// damaged archive gives an empty list, just like one that cannot be opened. Comparing two such
// lists therefore proves little unless one is also known to hold an entry.
QStringList myZipNames(const QString &path)
{
    QStringList out;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        out << QString::fromUtf8(zip_get_name(archive, i, ZIP_FL_ENC_GUESS));
    // Closes the archive without writing to it.
    zip_discard(archive);
    return out;
}

// Sorted by name, so results can be compared with fixed lists. Folders and hidden files are left
// out.
QStringList myFiles(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Sets access and modification time together, in whole seconds.
void mySetMtime(const QString &path, qint64 secsSinceEpoch)
{
    utimbuf t{time_t(secsSinceEpoch), time_t(secsSinceEpoch)};
    utime(QFile::encodeName(path).constData(), &t);
}

// Keeps the nine permission bits. If stat fails the zeroed struct gives 0, which matches none of
// the modes expected below.
mode_t myMode(const QString &path)
{
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// Records start, first message and stop in the order they arrive. Calls for the active mode and
// the second message are dropped, so tests do not depend on them.
class Progress : public clsBusyWindow
{
public:
    void mySetActiveMode(bool) override {}
    void myProgStart() override { calls << "start"; }
    void myProgSetMsgA(const QString &t) override { calls << t; }
    void myProgSetMsgB(const QString &) override {}
    void myProgStop() override { calls << "stop"; }
    QStringList calls;
};

class SysBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(data.path());
        data.write("sensor_list.ini", "[SensorList]\r\nListCount=0\r\n");
        QDir().mkpath(data.file("KS0001"));
        data.write("KS0001/j_data.csv", "2024/01/01 00:00,1\r\n");
        gSetSysBackTempDir(work.file("temp"));
        // The path ends in a slash, as tests append file names directly. The folder is not created
        // here: a backup run has to make it.
        gSysBackDir = work.file("back/");
        gSysBackNums = 1;
        gLogDebug.Clear();
        // The busy window is held by plain pointer to a member of this fixture, so TearDown takes
        // it back before the member is destroyed.
        gSetBusyMainWindow(&progress);
    }
    void TearDown() override
    {
        gSetBusyMainWindow(nullptr);
        gSetSysBackTempDir(QString());
        gSysBackDir.clear();
        gSysBackNums = 1;
    }
    QStringList debugTexts() const
    {
        QStringList out;
        // Log lines count from 1. Their fields are parted by tabs, and section 2 keeps everything
        // from the third field on, so the time in front does not disturb comparisons.
        for (qint32 i = 1; i <= gLogDebug.Count(); ++i)
            out << gLogDebug.Line(i).section(QLatin1Char('\t'), 2);
        return out;
    }
    QString temp() const { return work.file("temp/"); }
    QString back() const { return work.file("back/"); }

    TestDataDir data;
    TestDataDir work;
    Progress progress;
};

// Day, hour and minute in March 2024; they must be valid, because the result is dereferenced
// unchecked.
QDateTime at(int d, int h, int mi) { return *gMakeDateTime(2024, 3, d, h, mi); }

} // namespace

TEST_F(SysBack, ZipOfTheDataFolderInBothFoldersPrivateAndLogged)
{
    gSysBackAuto(at(5, 7, 8));
    const QString name = QStringLiteral("2024年03月05日-07時08分-sysbackup.zip");
    EXPECT_EQ(gSysBackFileName(at(5, 7, 8)), name);
    ASSERT_EQ(myFiles(temp()), QStringList{name});
    ASSERT_EQ(myFiles(back()), QStringList{name});
    const QStringList entries = myZipNames(back() + name);
    // Entries sit below the data folder's own name. cleanPath takes off a closing slash, with
    // which fileName() would be empty.
    const QString top = QFileInfo(QDir::cleanPath(data.path())).fileName();
    EXPECT_TRUE(entries.contains(top + QStringLiteral("/KS0001/j_data.csv"))) << entries.join(",").toStdString();
    EXPECT_TRUE(entries.contains(top + QStringLiteral("/sensor_list.ini")));
    EXPECT_EQ(myMode(temp()), 0700u);
    EXPECT_EQ(myMode(back()), 0700u) << "the backup folder was made by the run";
    EXPECT_EQ(myMode(temp() + name), 0600u);
    EXPECT_EQ(myMode(back() + name), 0600u);

    const QStringList log = debugTexts();
    // Stops here if lines are lacking, since first() and at(1) need them to exist.
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log.first(), QStringLiteral("gSysBackAuto()Start"));
    EXPECT_EQ(log.at(1), QStringLiteral("mySysBackExec()TempFile=") + temp() + name);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("gSysBackAuto()End=")) && log.last().endsWith(QStringLiteral("sec")));
    EXPECT_EQ(progress.calls, (QStringList{"start", QStringLiteral("システムバックアップを実行しています・・・"), "stop"}));
}

TEST_F(SysBack, KeepsTheNewestPerFolderAndAlwaysTheOneJustMade)
{
    gSysBackAuto(at(5, 7, 8));
    data.write("later.txt", "x");
    // With a keep count of 1 the zip of 07:08 must go as soon as the one of 07:09 exists, in both
    // folders.
    gSysBackAuto(at(5, 7, 9));
    EXPECT_EQ(myFiles(back()), QStringList{QStringLiteral("2024年03月05日-07時09分-sysbackup.zip")});
    EXPECT_EQ(myFiles(temp()), myFiles(back()));

    // The same minute again replaces the zip with the later state.
    data.write("latest.txt", "y");
    gSysBackAuto(at(5, 7, 9));
    ASSERT_EQ(myFiles(back()).size(), 1);
    const QString top = QFileInfo(QDir::cleanPath(data.path())).fileName();
    EXPECT_TRUE(myZipNames(back() + myFiles(back()).first()).contains(top + QStringLiteral("/latest.txt")));

    // A stored count below one still keeps the backup of this run, even
    // when older files carry a later modification time.
    gSysBackNums = 0;
    QFile::copy(back() + myFiles(back()).first(), back() + QStringLiteral("x-sysbackup.zip"));
    // The copy is dated one hour ahead, so by modification time alone it would count as the newest
    // and push out the zip just made.
    mySetMtime(back() + QStringLiteral("x-sysbackup.zip"), QDateTime::currentSecsSinceEpoch() + 3600);
    gSysBackAuto(at(6, 0, 0));
    EXPECT_EQ(myFiles(back()), QStringList{QStringLiteral("2024年03月06日-00時00分-sysbackup.zip")});
    EXPECT_EQ(myFiles(temp()), myFiles(back()));
}

TEST_F(SysBack, PrunesEarliestModifiedBackupsOnlyAndLeavesOtherFiles)
{
    QDir().mkpath(back());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Names do not decide the age: the modification times do.
    const char *names[] = {"e-sysbackup.zip", "d-sysbackup.zip", "c-sysbackup.zip", "b-sysbackup.zip", "a-sysbackup.zip"};
    for (int i = 0; i < 5; ++i) {
        // Ages run against the alphabet: e is the oldest at now - 10000 and a the newest at now -
        // 9600.
        work.write(QStringLiteral("back/") + QString::fromLatin1(names[i]), "old");
        mySetMtime(back() + QString::fromLatin1(names[i]), now - 10000 + i * 100);
    }
    work.write("back/notes.txt", "keep");
    // The ending is compared with regard to case, so this name does not count as a backup.
    work.write("back/old-SYSBACKUP.ZIP", "keep");
    // A folder with a matching name must be neither counted nor removed.
    QDir().mkpath(back() + QStringLiteral("sub-sysbackup.zip"));
    // This is the oldest file of all. It would be the first to go if pruning did not look at the
    // name.
    mySetMtime(back() + QStringLiteral("notes.txt"), now - 99999);
    // Three are kept: the new zip, a (now - 9600) and b (now - 9700). Files c, d and e are
    // removed.
    gSysBackNums = 3;
    gSysBackAuto(at(5, 7, 8));
    EXPECT_EQ(myFiles(back()), (QStringList{QStringLiteral("2024年03月05日-07時08分-sysbackup.zip"), "a-sysbackup.zip",
                                            "b-sysbackup.zip", "notes.txt", "old-SYSBACKUP.ZIP"}));
    EXPECT_TRUE(QFileInfo(back() + QStringLiteral("sub-sysbackup.zip")).isDir());
}

TEST_F(SysBack, NothingWithoutAFolderAndAFailedCopyKeepsTheTemporaryZip)
{
    // With no backup folder set the run ends before it logs anything or makes the temporary
    // folder.
    gSysBackDir.clear();
    gSysBackAuto(at(5, 7, 8));
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_EQ(gLogDebug.Count(), 0);

    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    gSysBackDir = back();
    QDir().mkpath(back());
    // Without write permission on the folder no file can be created in it, so the copy step fails
    // after the zip was built.
    QFile(back()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    gSysBackAuto(at(5, 7, 8));
    // Write permission comes back before the checks, so the folder can be emptied again even if
    // one of them fails.
    QFile(back()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(myFiles(temp()).size(), 1);
    EXPECT_TRUE(myFiles(back()).isEmpty());
    bool logged = false;
    for (const QString &l : debugTexts())
        logged |= l.startsWith(QStringLiteral("mySysBackExec()Err="));
    EXPECT_TRUE(logged);
}

TEST_F(SysBack, ManualBackupGoesToTheTargetAndLeavesTheAutomaticOnesAlone)
{
    EXPECT_EQ(gSysBackManualFileName(QDate(2024, 3, 3)), QStringLiteral("KelvaraSystemBackup-2024年03月03日.zip"));

    // An automatic backup of the same minute stays in the temporary folder.
    gSysBackAuto(at(5, 7, 8));
    const QString automatic = temp() + QStringLiteral("2024年03月05日-07時08分-sysbackup.zip");
    ASSERT_TRUE(QFile::exists(automatic));
    const QString target = work.file("mine.zip");
    // The target already exists, so the run has to replace its content.
    work.write("mine.zip", "old");
    // Starts as true to show that the call resets it. An empty return text means success.
    bool zipFailed = true;
    EXPECT_EQ(gSysBackManual(target, at(5, 7, 8), zipFailed), QString());
    EXPECT_FALSE(zipFailed);
    // Both zips were made from the same data, so their entries must agree. The check for
    // j_data.csv below rules out two empty lists.
    EXPECT_EQ(myZipNames(target), myZipNames(automatic));
    const QString top = QFileInfo(QDir::cleanPath(data.path())).fileName();
    EXPECT_TRUE(myZipNames(target).contains(top + QStringLiteral("/KS0001/j_data.csv")));
    EXPECT_EQ(myMode(target), mode_t(0600));
    EXPECT_EQ(myMode(temp() + QStringLiteral("manual")), mode_t(0700));
    // The manual zip is built in this subfolder and taken away once it is delivered. That keeps it
    // apart from the automatic zip of the same minute.
    EXPECT_TRUE(myFiles(temp() + QStringLiteral("manual")).isEmpty());
    EXPECT_TRUE(QFile::exists(automatic));

    // A target that cannot be written: the reason, nothing left behind.
    const QString bad = work.file("missing/x.zip");
    // The zip itself succeeds and the delivery fails, so a reason comes back while zipFailed is
    // false.
    EXPECT_NE(gSysBackManual(bad, at(5, 7, 9), zipFailed), QString());
    EXPECT_FALSE(zipFailed);
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_TRUE(myFiles(temp() + QStringLiteral("manual")).isEmpty());
}
