#pragma once

// One running Kelvara per user. The first start holds a lock on a file of the
// user's runtime folder and listens on a local socket there, named after the
// user, the product, the version and the debug state. A later start finds the
// lock held and sends "activate" on the socket of its own name: when the
// first instance answers, it brings its window to the front and the later
// one ends silently; when nobody answers (another version, another debug
// state, a hung program) the later start is told that Kelvara already runs.

#include "core/clsFileDescriptor.h"

#include <QObject>
#include <QString>

class QLocalServer;

class clsSingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Result { First, Activated, AlreadyRunning };

    clsSingleInstance(const QString &version, bool bIsDebug, QObject *parent = nullptr);
    ~clsSingleInstance() override;

    // Takes the lock and listens (First), or asks the running instance.
    Result Start(int timeoutMs = 2000);

    QString SocketName() const { return m_socketName; }
    QString LockPath() const { return m_lockPath; }

signals:
    // A later start asked this instance to come to the front.
    void activateRequested();

private:
    void myOnConnection();
    bool myTakeLock();

    QString m_socketName;
    QString m_lockPath;
    // The lock file, open and locked while this instance is the first.
    clsFileDescriptor m_lock;
    QLocalServer *m_server = nullptr;
};
