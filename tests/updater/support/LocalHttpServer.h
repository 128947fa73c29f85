#pragma once

// A small HTTP server on 127.0.0.1 (port chosen by the system) for Brisk's
// tests. Each path has its answer: a status and a body, or one of the
// misbehaviours of a broken server.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Normal, Stall, Drop, Endless, Redirect };
    struct Answer
    {
        Kind kind = Kind::Normal;
        int status = 200;
        QByteArray body;   // for Redirect: the target address
    };

    LocalHttpServer();
    void setAnswer(const QString &path, const Answer &answer) { m_answers.insert(path, answer); }
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString &path) const;
    int requestCount() const { return m_requests; }

private:
    void myServe(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    int m_requests = 0;
};
