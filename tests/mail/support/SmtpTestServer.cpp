/*
 * Runs the Python mail server as a child process and talks to it through two channels: the lines
 * it prints and the folder it stores mails in. The constructor blocks until a port has been
 * announced, so afterwards there is either a port above 0 or an error text. Later output is
 * gathered in one shared list, because a line read from the process is gone from its buffer. The
 * destructor ends the process before the temporary folder goes with the members.
 */
#include "SmtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

QString SmtpTestServer::ScriptPath()
{
    return QString::fromLocal8Bit(qgetenv("KELVARA_SOURCE_DIR")) + QStringLiteral("/tests/mail/support/smtp_server.py");
}

SmtpTestServer::SmtpTestServer(const QStringList &options)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral("/usr/bin/python3"));
    m_process->setArguments(QStringList{ScriptPath(), QStringLiteral("--dir"), m_dir.path() + "/mails"} + options);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        m_error = m_process->errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray pending;
    while (timer.elapsed() < 20000) {
        // A line already buffered is taken without waiting, as waitForReadyRead reports new data
        // and not what is left over.
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(500)) {
            if (m_process->state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            // The certificate line has to come before the port line, since the port ends the
            // constructor; "PORT 2525" gives 2525.
            if (line.startsWith(QLatin1String("CERT ")))
                m_cert = line.mid(5);
            if (line.startsWith(QLatin1String("PORT "))) {
                m_port = line.mid(5).toInt();
                return;
            }
        }
    }
    m_error = QStringLiteral("the test SMTP server did not start: ") + QString::fromUtf8(m_process->readAllStandardError());
}

SmtpTestServer::~SmtpTestServer()
{
    // A polite stop first, then a kill after five seconds.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
}

QList<SmtpTestServer::Mail> SmtpTestServer::Mails() const
{
    QList<Mail> out;
    const QDir dir(m_dir.path() + "/mails");
    for (const QString &name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        Mail m;
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            m.bytes = f.readAll();
        // "x.eml" loses four characters and becomes "x.json"; if that can't be opened, meta stays
        // empty.
        QFile j(dir.filePath(name.chopped(4) + ".json"));
        if (j.open(QIODevice::ReadOnly))
            m.meta = QJsonDocument::fromJson(j.readAll()).object();
        out.append(m);
    }
    return out;
}

QStringList SmtpTestServer::AuthLines()
{
    // The server prints a line before it answers, so what reached it is in.
    m_process->waitForReadyRead(100);
    while (m_process->canReadLine())
        m_lines << QString::fromUtf8(m_process->readLine()).trimmed();
    return m_lines.filter(QRegularExpression(QStringLiteral("^AUTH ")));
}

bool SmtpTestServer::HasPrinted(const QString &line)
{
    // A zero timeout still fetches what the pipe holds, without an event loop.
    m_process->waitForReadyRead(0);
    while (m_process->canReadLine())
        m_lines << QString::fromUtf8(m_process->readLine()).trimmed();
    return m_lines.contains(line);
}
