/*
 * Fetches one small page at a time over Qt's network classes and keeps its body in memory until
 * the caller reads it in pieces. Execute clears the last result and starts a request; the reply's
 * signals and the timer then lead either to myFinished, which judges the outcome, or to myFail,
 * which breaks the transfer off. m_reply is non-null just while a transfer runs, and the ways of
 * ending one reset it. ResponseCode holds an HTTP status after a response, but a Qt network error
 * number after a failure.
 */
#include "clsInet.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

bool gIsAllowedUrl(const QString &strUrl)
{
    const QUrl url(strUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

clsInet::clsInet(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Started once per request and not restarted by arriving data, so it limits the whole
    // transfer, not the pauses in it.
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        myFail(int(QNetworkReply::TimeoutError), QStringLiteral("転送がタイムアウトしました。"));
    });
}

clsInet::~clsInet()
{
    Cancel();
}

void clsInet::Execute(const QString &strUrl, const QString &strOperation)
{
    Cancel();
    m_body.clear();
    m_readPos = 0;
    m_responseCode = 0;
    m_responseInfo.clear();
    if (strOperation != u"GET" || !gIsAllowedUrl(strUrl)) {
        // Reported as any failure, after the caller has returned.
        QTimer::singleShot(0, this, [this, strUrl] {
            myFail(int(QNetworkReply::ProtocolUnknownError), QStringLiteral("許可されていないアドレスです: ") + strUrl);
        });
        return;
    }
    QNetworkRequest request{QUrl(strUrl)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_reply = m_manager->get(request);
    // Under the user-verified policy Qt waits for redirectAllowed before it follows. A step from
    // https to http is refused even when the target is a loopback host.
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &to) {
        if (gIsAllowedUrl(to.toString()) && !(m_reply->url().scheme() == u"https" && to.scheme() != u"https"))
            emit m_reply->redirectAllowed();
        else
            myFail(int(QNetworkReply::InsecureRedirectError), QStringLiteral("許可されていない転送先です: ") + to.toString());
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_body += m_reply->readAll();
        if (m_body.size() > MaxBodyBytes)
            myFail(int(QNetworkReply::UnknownContentError), QStringLiteral("応答が大きすぎます。"));
    });
    connect(m_reply, &QNetworkReply::finished, this, &clsInet::myFinished);
    m_timeout.start(m_timeoutMs);
}

void clsInet::myFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_timeout.stop();
    // Takes what arrived after the last readyRead; this can push the body over the limit, hence
    // the second size check below.
    m_body += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A 404 gives ContentNotFoundError (203), which is not below ContentAccessDenied (201), so it
    // counts as a response and ResponseCode becomes 404.
    const QNetworkReply::NetworkError error = reply->error();
    // An HTTP error status still delivers a page: that is a response. A
    // failure below HTTP (no connection, a dropped one) is not.
    const bool transportFailed =
        error != QNetworkReply::NoError && (!status.isValid() || error < QNetworkReply::ContentAccessDenied);
    // A body shorter than the length its header announced was cut off, even
    // where the network layer let the close pass as the end. A compressed
    // body announces its compressed length and a chunked one ends with its
    // last chunk, so only a plain one is checked.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const bool cutShort = !transportFailed && announced.isValid() && (encoding.isEmpty() || encoding == "identity")
                          && !reply->hasRawHeader("Transfer-Encoding") && m_body.size() < announced.toLongLong();
    // Cleared before StateChanged goes out, so that a slot may call Execute or Cancel. The reply
    // is still emitting its signal here, so it must not be deleted directly.
    m_reply = nullptr;
    reply->deleteLater();
    if (m_body.size() > MaxBodyBytes) {
        myFail(int(QNetworkReply::UnknownContentError), QStringLiteral("応答が大きすぎます。"));
        return;
    }
    if (transportFailed || cutShort) {
        m_responseCode = int(cutShort ? QNetworkReply::RemoteHostClosedError : error);
        m_responseInfo = cutShort ? QStringLiteral("応答が途中で切れました。") : reply->errorString();
        m_body.clear();
        emit StateChanged(StateError);
        return;
    }
    m_responseCode = status.toInt();
    m_responseInfo = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    emit StateChanged(StateResponseCompleted);
}

void clsInet::myFail(int code, const QString &info)
{
    if (QNetworkReply *reply = m_reply) {
        // abort() emits finished at once; without the reset and the disconnect myFinished would
        // run in the middle of this and report a second outcome.
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_timeout.stop();
    m_body.clear();
    m_readPos = 0;
    m_responseCode = code;
    m_responseInfo = info;
    emit StateChanged(StateError);
}

void clsInet::Cancel()
{
    m_timeout.stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

QByteArray clsInet::GetChunk(int size)
{
    // A body of 1500 bytes read with size 1024 gives 1024 bytes, then 476, then an empty piece.
    const QByteArray piece = m_body.mid(m_readPos, size);
    m_readPos += piece.size();
    return piece;
}
