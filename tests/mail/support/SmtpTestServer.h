#pragma once

// The test SMTP server (smtp_server.py under the system's python3) on
// 127.0.0.1 for one test: started with its options, stopped with the
// object; the mails it took are read back from its folder.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class SmtpTestServer
{
public:
    struct Mail
    {
        QByteArray bytes;      // as received
        QJsonObject meta;      // mail_from, rcpt_tos, auth, tls
    };

    // Options as the script takes them ("--tls", "--auth", "u:p", ...).
    explicit SmtpTestServer(const QStringList &options = {});
    ~SmtpTestServer();

    bool IsRunning() const { return m_port > 0; }
    QString Error() const { return m_error; }
    int Port() const { return m_port; }
    // The certificate the server made ("" without --tls).
    QString CertFile() const { return m_cert; }
    QList<Mail> Mails() const;
    // The AUTH commands that reached the server so far ("AUTH LOGIN", ...).
    QStringList AuthLines();
    // Whether the server has printed that line so far ("STALL rcpt" when it
    // began to stall there); does not wait.
    bool HasPrinted(const QString &line);

    // The script's path in the source tree.
    static QString ScriptPath();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_cert;
    QString m_error;
    QStringList m_lines;   // what it printed after PORT
};
