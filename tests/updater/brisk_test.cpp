#include "LocalHttpServer.h"
#include "ManPage.h"
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

// The program itself, started as Kelvara starts it (an argument list, no
// shell), in silent mode: with nothing new it ends by itself.
TEST(BriskProgram, SilentCheckWithNothingNewEndsByItself)
{
    LocalHttpServer server;
    server.setAnswer("/application_version_list.txt", {LocalHttpServer::Kind::Normal, 200, "Kelvara 1.0.0>"});
    QProcess brisk;
    brisk.start(BRISK_PROGRAM, {"Kelvara", "1.0.0", server.url("/application_version_list.txt"),
                                server.url("/download/kelvara/kelvara.html"), "/h"});
    ASSERT_TRUE(brisk.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    while (brisk.state() != QProcess::NotRunning && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(brisk.state(), QProcess::NotRunning) << "brisk did not end";
    EXPECT_EQ(brisk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(brisk.exitCode(), 0);
    EXPECT_EQ(server.requestCount(), 1);

    // A command line it cannot read ends it at once, without a request.
    QProcess bad;
    bad.start(BRISK_PROGRAM, {"Kelvara", "1.0.0", server.url("/application_version_list.txt")});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 0);
    EXPECT_EQ(server.requestCount(), 1);
}

// Without a window system, --help prints the manual page's synopsis and
// options and --version its version.
TEST(BriskProgram, HelpAndVersionFollowTheManualWithoutADisplay)
{
    const ManPage man(qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/packaging/brisk.1"));
    ASSERT_TRUE(man.isRead());
    const ProgramRun help = runWithoutDisplay(BRISK_PROGRAM, {"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    const QStringList lines = help.out.split('\n');
    ASSERT_GE(lines.size(), man.synopsis().size());
    for (qsizetype i = 0; i < man.synopsis().size(); ++i)
        EXPECT_EQ(lines[i].mid(lines[0].indexOf("brisk")).toStdString(), man.synopsis()[i].toStdString());
    ASSERT_FALSE(man.optionTags().isEmpty());
    for (const QString &tag : man.optionTags())
        EXPECT_EQ(lines.filter(QRegularExpression("^ +" + QRegularExpression::escape(tag) + "( |$)")).size(), 1)
            << tag.toStdString() << " is not among the options of\n" << help.out.toStdString();

    const ProgramRun version = runWithoutDisplay(BRISK_PROGRAM, {"--version"});
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.contains(man.version())) << version.out.toStdString();
}
