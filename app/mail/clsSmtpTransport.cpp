#include "mail/clsSmtpTransport.h"

#include "core/modGlobals.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

int gConnectTimeoutMs = 30000;
int gTotalTimeoutMs = 120000;

struct Upload
{
    const QByteArray *data;
    qsizetype pos = 0;
};

size_t myRead(char *buffer, size_t size, size_t nitems, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const size_t room = size * nitems;
    const size_t left = size_t(u->data->size() - u->pos);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, u->data->constData() + u->pos, n);
    u->pos += qsizetype(n);
    return n;
}

// The server's reply lines, so that a failure can say what it answered.
size_t myReply(char *buffer, size_t size, size_t nitems, void *user)
{
    auto *lines = static_cast<QStringList *>(user);
    const QString line = QString::fromUtf8(buffer, qsizetype(size * nitems)).trimmed();
    if (!line.isEmpty()) {
        lines->append(line);
        if (lines->size() > 8)
            lines->removeFirst();
    }
    return size * nitems;
}

QString myCaFile()
{
    if (gIniFile.FileName().isEmpty())
        return QString();
    clsIniFile ini(gIniFile.FileName());
    ini.setSection(QStringLiteral("MailTls"));
    return ini.ReadStr(QStringLiteral("SmtpCaFile"), QString()).trimmed();
}

struct CurlFree
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistFree
{
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

void clsSmtpTransport::setTimeouts(int connectMs, int totalMs)
{
    gConnectTimeoutMs = connectMs > 0 ? connectMs : 30000;
    gTotalTimeoutMs = totalMs > 0 ? totalMs : 120000;
}

QString clsSmtpTransport::Send() const
{
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("メールの送信を始められませんでした。");
    CURL *c = curl.get();
    const bool implicitTls = Port == 465;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    Host.contains(QLatin1Char(':')) ? "[" + Host + "]" : Host)
                               .arg(Port)
                               .toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {};
    QStringList replies;
    Upload upload{&Message};
    std::unique_ptr<curl_slist, SlistFree> rcpts;
    for (const QString &r : Recipients) {
        curl_slist *l = curl_slist_append(rcpts.get(), ("<" + r + ">").toUtf8().constData());
        if (!l)
            return QStringLiteral("メールの送信を始められませんでした。");
        rcpts.release();
        rcpts.reset(l);
    }
    const QByteArray from = ("<" + EnvelopeFrom + ">").toUtf8();
    const QByteArray user = User.toUtf8();
    const QByteArray pass = Password.toUtf8();
    const QByteArray login = ("AUTH=" + AuthWay.trimmed().toUpper()).toUtf8();
    const QByteArray ca = myCaFile().toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(gConnectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(gTotalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(implicitTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!User.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, login.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpts.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, myRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(Message.size()));
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, myReply);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &replies);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return QString();

    const QString cause = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
    const QString reply = replies.isEmpty() ? QString() : QStringLiteral(" サーバーの応答: ") + replies.last();
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("11001 メールサーバー %1 が見つかりません。(%2)").arg(Host, cause);
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("10060 メールサーバー %1:%2 に接続できないか応答がありません。(%3)")
            .arg(Host)
            .arg(Port)
            .arg(cause);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("SMTP認証に失敗しました。(%1)").arg(cause) + reply;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("メールサーバーとの暗号化接続を確立できませんでした。(%1)").arg(cause) + reply;
    default:
        return QStringLiteral("メールを送信できませんでした。(%1)").arg(cause) + reply;
    }
}
