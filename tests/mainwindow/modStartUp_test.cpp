/*
 * Checks the start-up steps: reading the command line, taking over old log files, writing the
 * version file and deciding when the update check is run. The steps work through global state, so
 * the fixture points the program and data folders at two test directories before a test and clears
 * paths and flags after it. A derived fixture puts a small shell script where the update program
 * is looked for. That script runs as a separate process, so tests wait for the file it leaves
 * before they judge its arguments.
 */
#include "alarm/clsAlarmLogs.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "mainwindow/clsBrisk.h"
#include "mainwindow/modStartUp.h"

#include "TestDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// One command line with the two flag values that parsing it must give.
struct SwitchCase
{
    const char *line;
    bool noHelp;
    bool debug;
};

// The result of gMakeDateTime is dereferenced unchecked, so the arguments have to form a real date
// and time.
QDateTime at(int y, int mo, int d, int h, int mi) { return *gMakeDateTime(y, mo, d, h, mi); }

} // namespace

TEST(StartUpCommandLine, SwitchesCountOnlyAsWholeWordsAnyCase)
{
    const SwitchCase cases[] = {
        {"", false, false},
        {"/hn", true, false},
        {"/D", false, true},
        {"/HN /D", true, true},
        {"x/dx /hn", true, false},        // "/dx" is not the debug switch
        {"/hn/d", false, true},           // "/hn" is followed by neither blank nor end
        {"/d /hnx", false, true},
        {"abc/d", false, true},           // a switch counts wherever it begins
    };
    for (const SwitchCase &c : cases) {
        // Both flags start as the opposite of the expected value, so a row passes only if the
        // parser writes both. For the empty line they start true and must come back false.
        bool noHelp = !c.noHelp, debug = !c.debug;
        gParseCommandLine(QString::fromLatin1(c.line), noHelp, debug);
        EXPECT_EQ(noHelp, c.noHelp) << c.line;
        EXPECT_EQ(debug, c.debug) << c.line;
    }
}

class StartUpFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ini cache is static and outlives a test, so values read by an earlier one could
        // still be served from it.
        clsIniFile::ClearCache();
        gSetDataDir(data.path());
        gSetProgramDir(prog.path());
        for (clsLogs *l : {static_cast<clsLogs *>(&gLogNormal), static_cast<clsLogs *>(&gLogDebug)})
            l->Clear();
        gLogAlarm.Clear();
    }
    // Program folder, file names and flags are global. Without this reset the next test would
    // start with the paths and switches of this one.
    void TearDown() override
    {
        gSetProgramDir(QString());
        clsBrisk::setProgramPath(QString());
        gIniFile.setFileName(QString());
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        gLogAlarm.setFileName(QString());
        gIsAutoUpdateCheck = false;
        gIsDebugMode = false;
    }

    TestDataDir data;
    TestDataDir prog;
};

TEST_F(StartUpFiles, OldLogsOfTheProgramFolderAreMovedOrDropped)
{
    // log_normal in both places: the data folder's copy wins and is loaded.
    prog.write("log_normal.txt", "2024/01/01 00:00:00\t000\told program copy\r\n");
    data.write("log_normal.txt", "2024/01/02 00:00:00\t000\tdata copy\r\n");
    // The program copy is made read-only, so dropping it has to work for a file that cannot be
    // written.
    QFile(prog.file("log_normal.txt")).setPermissions(QFileDevice::ReadOwner);
    // log_debug only in the program folder: it is moved.
    prog.write("log_debug.txt", "2024/01/03 00:00:00\t000\tmoved\r\n");

    gInitLogFiles();

    // Both old files must be gone from the program folder, whether they were moved or dropped.
    EXPECT_FALSE(QFile::exists(prog.file("log_normal.txt")));
    EXPECT_FALSE(QFile::exists(prog.file("log_debug.txt")));
    EXPECT_TRUE(data.read("log_debug.txt").contains("moved"));
    EXPECT_EQ(gLogNormal.FileName(), data.file("log_normal.txt"));
    EXPECT_EQ(gLogAlarm.FileName(), data.file("log_alarm.txt"));
    // One line means that the two copies were not merged. Log lines count from 1, so Line(1) is
    // the first.
    ASSERT_EQ(gLogNormal.Count(), 1);
    EXPECT_TRUE(gLogNormal.Line(1).contains(QStringLiteral("data copy")));
    ASSERT_EQ(gLogDebug.Count(), 1);
}

TEST_F(StartUpFiles, VersionFileIsOneLineRewrittenEachStart)
{
    // The old text is longer than the new line. A write that did not cut the file first would
    // leave its tail behind, and the comparison of the whole content would fail.
    data.write("version.txt", "0.0.1\r\nold junk that is longer\r\n");
    myWriteVersionFile();
    EXPECT_EQ(data.read("version.txt"), gGetAppVersion().toLatin1() + "\r\n");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(gGetAppVersion()).hasMatch());
}

TEST(StartUpUpdateCheck, HourBoundariesCountWholeHours)
{
    // The count is of full hours passed on the clock, not of elapsed time. From hour 10 to hour 9
    // seven days later is 7 * 24 - 1 = 167. One minute later 10:00 is reached and the count is
    // 168, though only 167 hours and 1 minute have gone by.
    EXPECT_EQ(gHourBoundaries(at(2024, 1, 1, 10, 59), at(2024, 1, 8, 9, 59)), 167);
    EXPECT_EQ(gHourBoundaries(at(2024, 1, 1, 10, 59), at(2024, 1, 8, 10, 0)), 168);
    EXPECT_EQ(gHourBoundaries(at(2024, 1, 1, 10, 0), at(2024, 1, 1, 10, 59)), 0);
    // The zero date stands for a time not yet stored, so it must lie beyond the limit of 167 and
    // make a first check due.
    EXPECT_GT(gHourBoundaries(gZeroDate(), at(2024, 1, 1, 0, 0)), 167);
}

TEST(StartUpUpdateCheck, CommandLineFieldsAndSwitchOrder)
{
    clsBrisk b;
    const QStringList plain = b.Arguments();
    ASSERT_EQ(plain.size(), 4);
    EXPECT_EQ(plain.at(0), QStringLiteral("Kelvara"));
    EXPECT_EQ(plain.at(1), gGetAppVersion());
    EXPECT_TRUE(plain.at(2).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(plain.at(2).endsWith(QStringLiteral("/application_version_list.txt")));
    EXPECT_TRUE(plain.at(3).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(plain.at(3).endsWith(QStringLiteral("/download/kelvara/kelvara.html")));
    // Debug is set before hide, yet "/h" is expected first: the order of the switches does not
    // follow the order of the setter calls.
    b.setIsDebug(true);
    b.setIsHide(true);
    EXPECT_EQ(b.Arguments().mid(4), (QStringList{"/h", "/d"}));
}

// The server of the two fixed paths comes from the start-up file.
TEST(StartUpUpdateCheck, TheServerIsASettingOfTheStartUpFile)
{
    TestDataDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The variable has to be set before gGetStartupIniPath() is called, so that the start-up file
    // is written below the test directory and not into the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    clsIniFile::ClearCache();
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(gGetStartupIniPath()).absolutePath());
    QFile f(gGetStartupIniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section name is not ASCII, so the text is converted to CP932 before it is written. The
    // server value ends in a slash, and the results below must not contain a doubled one.
    f.write(gToCp932(QStringLiteral("[更新確認]\r\nUpdateServer=http://127.0.0.1:8123/\r\n")));
    f.close();
    // The arguments are built while the variable still points at the test directory. The checks on
    // them come after it is put back, so a failing one cannot leave the redirection on for later
    // tests.
    const QStringList args = clsBrisk().Arguments();
    qputenv("XDG_CONFIG_HOME", oldConfig);
    clsIniFile::ClearCache();
    ASSERT_GE(args.size(), 4);
    EXPECT_EQ(args.at(2), QStringLiteral("http://127.0.0.1:8123/application_version_list.txt"));
    EXPECT_EQ(args.at(3), QStringLiteral("http://127.0.0.1:8123/download/kelvara/kelvara.html"));
}

// A stand-in Brisk that writes its arguments to a file, started for real.
class StartUpBrisk : public StartUpFiles
{
protected:
    void SetUp() override
    {
        // The base goes first because it sets the folders and clears the ini cache that the lines
        // below build on.
        StartUpFiles::SetUp();
        gIniFile.setFileName(data.file("kelvara.ini"));
        // "$*" puts the arguments of a start on one line, "$@" gives one line per argument. The
        // second output goes to a .tmp name and is then renamed, so a reader that sees args.txt
        // finds it complete. QString::arg replaces the numbered markers and leaves the %s of
        // printf alone.
        const QString script = prog.file("brisk");
        // Each start adds a line to starts.txt before its arguments appear whole in args.txt.
        prog.write("brisk", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%2'\n"
                                           "printf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                                .arg(prog.file("args.txt"), prog.file("starts.txt"))
                                .toUtf8());
        // Without the execute permission the script could not be started as a program.
        QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        gIsAutoUpdateCheck = true;
    }
    // Looks for args.txt in steps of 20 ms, at most 250 times with the default of 5000. After a
    // timeout the read is tried all the same, so callers check the size before they index the
    // result.
    QStringList briskArgs(int waitMs = 5000)
    {
        for (int t = 0; t < waitMs && !QFile::exists(prog.file("args.txt")); t += 20)
            QThread::msleep(20);
        return QString::fromUtf8(prog.read("args.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // One line a start, its arguments joined by blanks.
    QStringList starts() const
    {
        // There is no wait here. Call it after briskArgs() has returned arguments: the script
        // writes its line to starts.txt before args.txt appears.
        return QString::fromUtf8(prog.read("starts.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(StartUpBrisk, ChecksOnlyAfterMoreThan167HourBoundariesAndStoresTheTime)
{
    // The stored time and the next call are 167 hour boundaries apart, which is one too few for a
    // start.
    ASSERT_TRUE(gWriteLastBrisk(at(2024, 1, 1, 10, 59)));
    gRunStartupUpdateCheck(at(2024, 1, 8, 9, 59));
    // The stand-in can be started, so a start would have stored its time at once.
    EXPECT_EQ(gReadLastBrisk(), at(2024, 1, 1, 10, 59));
    EXPECT_FALSE(QFile::exists(prog.file("args.txt")));

    gIsDebugMode = true;
    // One minute later the count is 168, so the check runs. Six arguments are expected: the four
    // fixed ones, then "/h" and, from debug mode, "/d".
    gRunStartupUpdateCheck(at(2024, 1, 8, 10, 0));
    const QStringList args = briskArgs();
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args.mid(4), (QStringList{"/h", "/d"}));
    // The stored time is the one passed in, not the clock of the machine.
    EXPECT_EQ(gReadLastBrisk(), at(2024, 1, 8, 10, 0));
    // A second start would have added a second line to starts.txt.
    EXPECT_EQ(starts(), QStringList{args.join(QLatin1Char(' '))});
}

TEST_F(StartUpBrisk, OffOrMissingBriskStoresNothing)
{
    // No time is stored yet, so the check would be due; the setting alone holds it back.
    gIsAutoUpdateCheck = false;
    gRunStartupUpdateCheck(at(2024, 1, 8, 10, 0));
    // The stand-in can be started, so a start would have stored its time at once.
    EXPECT_TRUE(gIsZeroDate(gReadLastBrisk()));
    EXPECT_FALSE(QFile::exists(prog.file("args.txt")));

    gIsAutoUpdateCheck = true;
    // A start that fails must leave the time unset, so that the next program start tries again,
    // and must write its error as the last debug line.
    clsBrisk::setProgramPath(prog.file("no-such-brisk"));
    gRunStartupUpdateCheck(at(2024, 1, 8, 10, 0));
    EXPECT_TRUE(gIsZeroDate(gReadLastBrisk()));
    ASSERT_GT(gLogDebug.Count(), 0);
    EXPECT_TRUE(gLogDebug.Line(gLogDebug.Count()).contains(QStringLiteral("clsBrisk.Check()Err=")));

    // With the stand-in back, the one start it records is this last one.
    clsBrisk::setProgramPath(QString());
    gRunStartupUpdateCheck(at(2024, 1, 8, 10, 0));
    // No args.txt exists up to this point, so the wait really is for the start just made.
    const QStringList args = briskArgs();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(starts(), QStringList{args.join(QLatin1Char(' '))});
}
