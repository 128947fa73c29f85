#include "LocalHttpServer.h"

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
