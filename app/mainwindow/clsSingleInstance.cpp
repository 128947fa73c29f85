#include "mainwindow/clsSingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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
    if (m_lock.IsOpen()) {
        // Removed while still locked: a start that opened it before finds,
        // once it holds the lock, that the name is no longer its file.
        ::unlink(QFile::encodeName(m_lockPath).constData());
        m_lock.Reset();
    }
}

// The lock is the kernel's (flock) on the file, so it goes with the process
// however that ends: a file left by a crash holds no lock, and taking the
// lock needs no write to the disk. A start of an earlier version, which
// locks the same file the same way when it creates it, finds it held. The
// file names its holder as those starts wrote it (process id, program,
// host).
bool clsSingleInstance::myTakeLock()
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    for (int attempt = 0; attempt < 8; ++attempt) {
        clsFileDescriptor file = clsFileDescriptor::Open(path, O_RDWR | O_CREAT, 0600);
        if (!file.IsOpen())
            return false;
        const int fd = file.Fd();
        int r;
        do
            r = ::flock(fd, LOCK_EX | LOCK_NB);
        while (r != 0 && errno == EINTR);
        if (r != 0)
            return false;
        // The holder before may have removed the name between the open and
        // the lock: then the lock is on a file nobody else will open.
        struct stat held, named;
        if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_ino != named.st_ino
            || held.st_dev != named.st_dev)
            continue;
        const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n'
                                  + QCoreApplication::applicationName().toUtf8() + '\n'
                                  + QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0) {
            qsizetype done = 0;
            while (done < holder.size()) {
                const ssize_t w = ::pwrite(fd, holder.constData() + done, size_t(holder.size() - done), off_t(done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    break;   // the lock holds without the note
                done += w;
            }
        }
        m_lock = std::move(file);
        return true;
    }
    return false;
}

clsSingleInstance::Result clsSingleInstance::Start(int timeoutMs)
{
    if (m_lock.IsOpen())
        return Result::First;
    if (myTakeLock()) {
        // A socket left by a crashed instance goes first.
        QLocalServer::removeServer(m_socketName);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &clsSingleInstance::myOnConnection);
        m_server->listen(m_socketName);
        return Result::First;
    }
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
