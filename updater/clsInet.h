#pragma once

// The one HTTP client of Brisk: a GET that reports through StateChanged,
// 11 when the transfer failed (ResponseCode / ResponseInfo tell why) and 12
// when the response is complete (its body is then read with GetChunk). An
// HTTP error page (404 and the like) is a complete response.
//
// A transfer that takes longer than the time-out (30 s) or whose body grows
// beyond MaxBodyBytes is cut off and fails. Only addresses that pass
// gIsAllowedUrl are fetched, and a redirect must pass it too.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

class clsInet : public QObject
{
    Q_OBJECT

public:
    static constexpr int StateError = 11;
    static constexpr int StateResponseCompleted = 12;
    static constexpr qint64 MaxBodyBytes = 1024 * 1024;

    explicit clsInet(QObject *parent = nullptr);
    ~clsInet() override;

    // Starts the request and returns at once; the outcome comes as
    // StateChanged. Only "GET" is known.
    void Execute(const QString &strUrl, const QString &strOperation);
    // Stops a request that is running; harmless when none is.
    void Cancel();
    // The next piece of the body, at most size bytes; empty at its end.
    QByteArray GetChunk(int size);

    int ResponseCode() const { return m_responseCode; }
    QString ResponseInfo() const { return m_responseInfo; }

    int TimeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

signals:
    void StateChanged(int state);

private:
    void myFinished();
    void myFail(int code, const QString &info);

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QTimer m_timeout;
    QByteArray m_body;
    qsizetype m_readPos = 0;
    int m_responseCode = 0;
    QString m_responseInfo;
    int m_timeoutMs = 30000;
};

// An address Brisk may fetch or open: https (the certificate is checked as
// usual), or http to a loopback host (127.0.0.1, ::1, localhost) for local
// servers. Any other scheme, a local path or a plain-http host is refused.
bool gIsAllowedUrl(const QString &strUrl);
