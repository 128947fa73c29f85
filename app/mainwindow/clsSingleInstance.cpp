#include "mainwindow/clsSingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

} // namespace

clsSingleInstance::clsSingleInstance(const QString &version, bool bIsDebug, QObject *parent) : QObject(parent)
{
    // Both live in the user's own runtime folder (mode 0700), so nobody
    // else can take the lock or talk to the socket.
    const QString user = QString::number(::getuid());
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_socketName = dir + QStringLiteral("/kelvara-%1-%2-%3.sock").arg(user, version, bIsDebug ? QStringLiteral("d") : QStringLiteral("n"));
    m_lockPath = dir + QStringLiteral("/kelvara-%1.lock").arg(user);
}

clsSingleInstance::~clsSingleInstance()
{
    if (m_server)
        m_server->close();
}

clsSingleInstance::Result clsSingleInstance::Start(int timeoutMs)
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // A socket left by a crashed instance goes first.
        QLocalServer::removeServer(m_socketName);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &clsSingleInstance::myOnConnection);
        m_server->listen(m_socketName);
        return Result::First;
    }
    m_lock.reset();
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (socket.waitForConnected(timeoutMs)) {
        socket.write(kActivate);
        socket.waitForBytesWritten(timeoutMs);
        QByteArray answer;
        while (answer.size() < kAnswer.size() && socket.waitForReadyRead(timeoutMs))
            answer += socket.readAll();
        if (answer.startsWith(kAnswer))
            return Result::Activated;
    }
    return Result::AlreadyRunning;
}

void clsSingleInstance::myOnConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request is understood; anything else, or more
            // than it, closes the connection unanswered.
            QByteArray got = socket->property("got").toByteArray() + socket->readAll();
            if (got.size() > kActivate.size() || !kActivate.startsWith(got)) {
                socket->abort();
                return;
            }
            socket->setProperty("got", got);
            if (got == kActivate) {
                socket->write(kAnswer);
                socket->flush();
                emit activateRequested();
            }
        });
    }
}
