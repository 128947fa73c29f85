#include "mainwindow/clsSingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>

#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A later start runs on its own thread, as it would in its own process,
// while this thread's event loop lets the first instance answer.
template <class F>
auto myWhileServing(F f)
{
    auto later = std::async(std::launch::async, f);
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return later.get();
}

// Every test has a runtime folder of its own, so test programs running at
// the same time never meet.
class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_old = qgetenv("XDG_RUNTIME_DIR");
        QFile(m_dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_old); }

private:
    TestDataDir m_dir;
    QByteArray m_old;
};

} // namespace

TEST_F(SingleInstance, SecondStartActivatesTheFirstOtherVersionsAreTold)
{
    clsSingleInstance first(QStringLiteral("9.8.7"), false);
    ASSERT_EQ(first.Start(), clsSingleInstance::Result::First);
    int activated = 0;
    QObject::connect(&first, &clsSingleInstance::activateRequested, [&] { ++activated; });

    EXPECT_EQ(myWhileServing([] { return clsSingleInstance(QStringLiteral("9.8.7"), false).Start(); }),
              clsSingleInstance::Result::Activated);
    QCoreApplication::processEvents();
    EXPECT_EQ(activated, 1);

    // Another debug state or version finds the lock held and nobody on its
    // own socket.
    EXPECT_EQ(myWhileServing([] { return clsSingleInstance(QStringLiteral("9.8.7"), true).Start(300); }),
              clsSingleInstance::Result::AlreadyRunning);
    EXPECT_EQ(myWhileServing([] { return clsSingleInstance(QStringLiteral("9.8.8"), false).Start(300); }),
              clsSingleInstance::Result::AlreadyRunning);
    EXPECT_EQ(activated, 1);
}

TEST_F(SingleInstance, OnlyTheActivateRequestIsAnswered)
{
    clsSingleInstance first(QStringLiteral("9.8.7"), false);
    ASSERT_EQ(first.Start(), clsSingleInstance::Result::First);
    int activated = 0;
    QObject::connect(&first, &clsSingleInstance::activateRequested, [&] { ++activated; });
    const QString name = first.SocketName();
    const QByteArray answer = myWhileServing([name] {
        QLocalSocket s;
        s.connectToServer(name);
        if (!s.waitForConnected(2000))
            return QByteArray("no connection");
        s.write("activate-and-more\n");
        s.waitForBytesWritten(1000);
        QByteArray got;
        while (s.waitForReadyRead(300))
            got += s.readAll();
        return got;
    });
    EXPECT_TRUE(answer.isEmpty()) << answer.constData();
    EXPECT_EQ(activated, 0);
}

TEST_F(SingleInstance, WhenTheFirstHasEndedTheNextStartIsFirst)
{
    {
        clsSingleInstance gone(QStringLiteral("9.8.7"), false);
        ASSERT_EQ(gone.Start(), clsSingleInstance::Result::First);
    }
    clsSingleInstance next(QStringLiteral("9.8.7"), false);
    EXPECT_EQ(next.Start(), clsSingleInstance::Result::First);
}

TEST_F(SingleInstance, ALockLeftByACrashedStartIsTakenOver)
{
    clsSingleInstance probe(QStringLiteral("9.8.7"), false);
    // The lock file of a process that is gone.
    QFile lock(probe.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(0x3FFFFFFF) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n"
               + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(probe.Start(300), clsSingleInstance::Result::First);
}

// The lock is held by the kernel: a holder killed outright leaves it free,
// and an earlier build's lock file (QLockFile) and ours keep each other out.
TEST_F(SingleInstance, TheLockGoesWithAKilledHolderAndKeepsEarlierBuildsOut)
{
    const QString path = clsSingleInstance(QStringLiteral("9.8.7"), false).LockPath();
    {
        QLockFile earlier(path);
        ASSERT_TRUE(earlier.tryLock(0));
        EXPECT_EQ(clsSingleInstance(QStringLiteral("9.8.7"), false).Start(300), clsSingleInstance::Result::AlreadyRunning);
    }
    {
        clsSingleInstance first(QStringLiteral("9.8.7"), false);
        ASSERT_EQ(first.Start(), clsSingleInstance::Result::First);
        QLockFile earlier(path);
        earlier.setStaleLockTime(0);
        EXPECT_FALSE(earlier.tryLock(0));
    }
    EXPECT_FALSE(QFile::exists(path));   // an instance that ends removes it

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        clsSingleInstance holder(QStringLiteral("9.8.7"), false);
        const char c = holder.Start() == clsSingleInstance::Result::First ? 'F' : 'x';
        (void)!::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'F');
    EXPECT_EQ(clsSingleInstance(QStringLiteral("9.8.7"), false).Start(300), clsSingleInstance::Result::AlreadyRunning);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(QFile::exists(path));   // left behind, but no longer locked
    clsSingleInstance next(QStringLiteral("9.8.7"), false);
    EXPECT_EQ(next.Start(), clsSingleInstance::Result::First);
}
