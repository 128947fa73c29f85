// scripts/run on a demo folder of its own (KV_DEMO) and the build folder of
// these tests: Kelvara starts only when every stand-in of the outside world
// is up; one that cannot start is named with what to do, and the script
// ends with a failure after stopping the others.

#include "TestDataDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct ScriptResult
{
    int exitCode = -1;
    QString out, err;
};

ScriptResult runScript(const QString &demo)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert("KV_BUILD", KV_BUILD_DIR);
    env.insert("KV_DEMO", demo);
    env.insert("CMAKE_BUILD_PARALLEL_LEVEL", "1");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("bash", {qEnvironmentVariable("KELVARA_SOURCE_DIR") + "/scripts/run"});
    ScriptResult r;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "scripts/run did not end";
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

// A port of 127.0.0.1 that nothing holds at the moment.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

void setMailPort(const QString &demo, quint16 port)
{
    QFile f(demo + "/data/mail_account.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    const qsizetype at = text.indexOf("SmtpPort=");
    ASSERT_GE(at, 0);
    const qsizetype end = text.indexOf('\r', at);
    text.replace(at, end - at, "SmtpPort=" + QByteArray::number(port));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
}

class ScriptRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script configures a build folder made by another generator
        // than the one it picks anew: it runs only on one it takes as it is.
        const QString picks = QStandardPaths::findExecutable("ninja").isEmpty() ? "Unix Makefiles" : "Ninja";
        if (picks != QStringLiteral(KV_BUILD_GENERATOR))
            GTEST_SKIP() << "scripts/run would configure this " << KV_BUILD_GENERATOR << " build folder anew";
        // Nor is it to install packages from a test.
        QProcess missing;
        missing.start("bash", {"-c", "source \"$0\" && for p in $(kv_wanted_packages); do "
                                     "dpkg-query -W -f='${Status}' \"$p\" 2>/dev/null | grep -q 'install ok installed' "
                                     "|| echo \"$p\"; done",
                               qEnvironmentVariable("KELVARA_SOURCE_DIR") + "/scripts/setup.sh"});
        ASSERT_TRUE(missing.waitForFinished(60000));
        if (const QByteArray names = missing.readAllStandardOutput().trimmed(); !names.isEmpty())
            GTEST_SKIP() << "scripts/run would install " << names.toStdString();
        demo = dir.file("demo");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.file("config"));
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(KELVARA_DEMO_PROGRAM, {demo + "/data", demo + "/sysback"});
        ASSERT_TRUE(writer.waitForFinished(120000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    // The stand-ins are gone once the script has ended: the tower's link is
    // removed and the mail port is free again.
    void expectStandInsStopped(quint16 mailPort)
    {
        EXPECT_TRUE(waitFor([&] { return !QFileInfo(demo + "/COM1").isSymLink(); }))
            << "the signal-tower simulator was left running";
        EXPECT_TRUE(waitFor([&] {
            QTcpServer again;
            return again.listen(QHostAddress::LocalHost, mailPort);
        })) << "the mail server was left running";
    }

    TestDataDir dir;
    QString demo;
};

} // namespace

// One run after the other: each runs the build step of the same build
// folder.
TEST_F(ScriptRun, KelvaraStartsOnlyWhenEveryStandInIsUp)
{
    {
        SCOPED_TRACE("the mail port held by another program");
        QTcpServer other;
        ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(other.serverPort());
        setMailPort(demo, other.serverPort());
        const ScriptResult r = runScript(demo);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("Starting the mail server on 127.0.0.1 port " + port + " failed."))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("What to do: port " + port + " of 127.0.0.1 is taken by another program:\n"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("SmtpPort= in " + demo + "/data/mail_account.ini")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("starting Kelvara")) << r.out.toStdString();
        other.close();
        expectStandInsStopped(other.serverPort());
    }
    {
        SCOPED_TRACE("a stand-in that ends at its start");
        // The tower's link cannot be made where a folder with a file stands.
        ASSERT_TRUE(QDir().mkpath(demo + "/COM1"));
        QFile keep(demo + "/COM1/keep");
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.close();
        const quint16 port = freePort();
        setMailPort(demo, port);
        const ScriptResult r = runScript(demo);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QRegularExpression("Starting the signal-tower simulator kelvara-patlite-sim at "
                                                      + QRegularExpression::escape(demo + "/COM1")
                                                      + " \\(it ended, exit code [1-9][0-9]*\\) failed\\.")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("cannot link")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("What to do:")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("starting Kelvara")) << r.out.toStdString();
        EXPECT_TRUE(waitFor([&] {
            QTcpServer again;
            return again.listen(QHostAddress::LocalHost, port);
        })) << "the mail server was left running";
        ASSERT_TRUE(QDir(demo + "/COM1").removeRecursively());
    }
    {
        SCOPED_TRACE("every stand-in up");
        const quint16 port = freePort();
        setMailPort(demo, port);
        const QString shot = QStringLiteral(KV_BUILD_DIR) + "/kelvara-screenshot.png";
        const ScriptResult r = runScript(demo);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("PORT " + QString::number(port))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("Screenshot of the main window: " + shot)) << r.out.toStdString();
        EXPECT_GT(QFileInfo(shot).size(), 0);
        expectStandInsStopped(port);
    }
}
