#include "mainwindow/clsSingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <future>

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

} // namespace

TEST(SingleInstance, SecondStartActivatesTheFirstOtherVersionsAreTold)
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

TEST(SingleInstance, OnlyTheActivateRequestIsAnswered)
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

TEST(SingleInstance, WhenTheFirstHasEndedTheNextStartIsFirst)
{
    {
        clsSingleInstance gone(QStringLiteral("9.8.7"), false);
        ASSERT_EQ(gone.Start(), clsSingleInstance::Result::First);
    }
    clsSingleInstance next(QStringLiteral("9.8.7"), false);
    EXPECT_EQ(next.Start(), clsSingleInstance::Result::First);
}
