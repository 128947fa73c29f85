/*
 * Checks dialling and hanging up through external commands, by using small system programs whose
 * exit code is known. The commands and the timeout are global settings, so a test sets them first,
 * calls the function and then looks at its result and at the lines added to the normal and debug
 * logs.
 */
#include "core/modGlobals.h"
#include "core/modMain.h"

#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

const QString kDialFailed = QStringLiteral("ダイヤルアップに失敗したため、インターネットへ接続できませんでした。");

// Drops the first tab-separated field of each line and keeps the number and the text. Log lines
// count from 1, so the first new one is `from + 1`.
QStringList myLinesSince(const clsLogs &log, qint32 from)
{
    QStringList out;
    for (qint32 i = from + 1; i <= log.Count(); ++i)
        out << log.Line(i).section(QLatin1Char('\t'), 1);
    return out;
}

// The logs are global and keep growing, so the fixture remembers their lengths and compares only
// what came later.
class modMainDialUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_normal = gLogNormal.Count();
        m_debug = gLogDebug.Count();
    }
    void TearDown() override
    {
        // Both settings outlive a test; without the reset the 300 ms timeout would carry over to
        // later tests.
        gSetDialUpCommands(QString(), QString());
        gSetDialUpTimeout(60000);
    }
    QStringList normal() const { return myLinesSince(gLogNormal, m_normal); }
    QStringList debug() const { return myLinesSince(gLogDebug, m_debug); }

    qint32 m_normal = 0;
    qint32 m_debug = 0;
};

TEST_F(modMainDialUp, DialWithoutCommandFailsWithBothLogLines)
{
    gSetDialUpCommands(QString(), QString());
    EXPECT_FALSE(InternetDial());
    EXPECT_EQ(normal(), QStringList{"001\t" + kDialFailed});
    ASSERT_EQ(debug().size(), 1);
    EXPECT_TRUE(debug()[0].startsWith("001\tInternetDial()Err=")) << debug()[0].toStdString();
}

TEST_F(modMainDialUp, DialSucceedsWhenTheCommandExitsWithZero)
{
    gSetDialUpCommands("/bin/true", "/bin/true");
    EXPECT_TRUE(InternetDial());
    EXPECT_TRUE(normal().isEmpty());
    EXPECT_EQ(debug(), QStringList{"000\tInternetDial()Connect"});
}

TEST_F(modMainDialUp, DialFailsOnNonZeroExitOrMissingProgram)
{
    gSetDialUpCommands("/bin/false", QString());
    EXPECT_FALSE(InternetDial());
    // the command only reported failure: no description
    EXPECT_EQ(debug(), QStringList{"001\tInternetDial()Err="});
    EXPECT_EQ(normal(), QStringList{"001\t" + kDialFailed});

    // Called by hand to move the log marks forward, so that the lines of the first dial are not
    // counted again.
    SetUp();
    gSetDialUpCommands("/nonexistent/kelvara-dial", QString());
    EXPECT_FALSE(InternetDial());
    ASSERT_EQ(debug().size(), 1);
    // Longer than the bare prefix: a program that could not be started must leave a description,
    // unlike one that ran and returned an error.
    EXPECT_GT(debug()[0].size(), QString("001\tInternetDial()Err=").size());
    EXPECT_EQ(normal().size(), 1);
}

TEST_F(modMainDialUp, CommandRunsWithoutAShell)
{
    TestDataDir dir;
    // One mkdir with three arguments. A shell would run `id` for the second and cut the third at
    // the semicolon, so three folders with exactly these names prove that none was involved.
    gSetDialUpCommands(QString("/bin/mkdir \"%1a b\" %1$(id) %1x;y").arg(dir.path()), QString());
    EXPECT_TRUE(InternetDial());
    // quotes group an argument; nothing is expanded or split by a shell
    EXPECT_TRUE(QFileInfo(dir.file("a b")).isDir());
    EXPECT_TRUE(QFileInfo(dir.file("$(id)")).isDir());
    EXPECT_TRUE(QFileInfo(dir.file("x;y")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
}

TEST_F(modMainDialUp, CommandThatHangsIsStoppedAndFails)
{
    // The command would sleep for 30 seconds but is given 300 ms; the 10 second bound leaves room
    // for a slow machine.
    gSetDialUpTimeout(300);
    gSetDialUpCommands("/bin/sleep 30", QString());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(InternetDial());
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_EQ(debug().size(), 1);
    EXPECT_GT(debug()[0].size(), QString("001\tInternetDial()Err=").size());
}

TEST_F(modMainDialUp, HangupLogsOnlyToTheDebugLog)
{
    gSetDialUpCommands(QString(), "/bin/true");
    EXPECT_TRUE(InternetHangup());
    EXPECT_EQ(debug(), QStringList{"000\tInternetHangup()Disconnect"});

    SetUp();
    gSetDialUpCommands(QString(), "/bin/false");
    EXPECT_FALSE(InternetHangup());
    EXPECT_EQ(debug(), QStringList{"001\tInternetHangup()Err="});

    SetUp();
    // A dial command alone does not help: hanging up without its own command fails, and the user's
    // log stays empty.
    gSetDialUpCommands("/bin/true", QString());
    EXPECT_FALSE(InternetHangup());
    ASSERT_EQ(debug().size(), 1);
    EXPECT_TRUE(debug()[0].startsWith("001\tInternetHangup()Err="));
    EXPECT_TRUE(normal().isEmpty());
}

} // namespace
