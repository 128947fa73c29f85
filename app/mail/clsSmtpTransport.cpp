/*
 * Sends one mail over SMTP by driving libcurl on a helper thread while the calling thread polls
 * for the end and serves Qt events. The libcurl callbacks write what was said, and which sockets
 * are open, into a shared Session. The calling thread keeps the deadline and cuts the sockets when
 * it passes or the program is ending. Once the helper thread is joined, Send reads the Session
 * without its lock and turns the recorded replies and the libcurl code into a clsMailResult.
 */
#include "mail/clsSmtpTransport.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modQuitRequest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kDefaultDeadlineMs = 60000;
// How long the calling thread waits for the session before it serves its
// events again.
constexpr std::chrono::milliseconds kYieldEvery(20);

// Shared by the whole process. Send copies the deadline when it starts, so a later change touches
// only later sessions.
int gDeadlineMs = kDefaultDeadlineMs;
bool gLoopbackIsRemote = false;

#if LIBCURL_VERSION_NUM >= 0x080200
constexpr CURLoption kRcptAllowFails = CURLOPT_MAIL_RCPT_ALLOWFAILS;
#else
constexpr CURLoption kRcptAllowFails = CURLOPT_MAIL_RCPT_ALLLOWFAILS;   // its name before 8.2
#endif

// Read position in the message. It points at the Message of the object being sent, which must stay
// unchanged until the helper thread is joined.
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
    // Hands over what fits. A 20000-byte message with a 16384-byte buffer goes as 16384, then
    // 3616, then 0, and libcurl takes the 0 as the end of the upload.
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, u->data->constData() + u->pos, n);
    u->pos += qsizetype(n);
    return n;
}

// What the session's thread and the calling thread share.
struct Session
{
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;                    // under lock
    std::vector<curl_socket_t> sockets;   // open sockets, under lock
    // Set by the calling thread and polled by myProgress on the session's thread, hence atomic
    // rather than under the lock.
    std::atomic<bool> abort{false};
    std::atomic<bool> taken{false};       // the server took the message
    CURLcode rc = CURLE_OK;

    // The dialogue as far as the result needs it: written by the session's
    // thread, read once it has ended. Nothing sent after AUTH is kept.
    QByteArray command;                   // the verb of the last command
    QString rcpt;                         // the address of the last RCPT
    QList<QPair<QString, QString>> refused;   // address, the server's answer
    int dataStage = 0;                    // 1 DATA sent, 2 message going, 3 answered
    QString lastReply;
    QString mailReply;                    // a refusal of MAIL FROM
    QString dataReply;                    // a refusal of DATA or of the message
};

void myCommand(Session &s, const QByteArray &line)
{
    // Ten characters cover the longest prefix compared, "MAIL FROM:". The address is cut from the
    // untouched line instead, so its letter case survives.
    const QByteArray upper = line.left(10).toUpper();
    if (upper.startsWith("RCPT TO:")) {
        s.command = "RCPT";
        const qsizetype lt = line.indexOf('<');
        const qsizetype gt = line.indexOf('>', lt + 1);
        s.rcpt = lt < 0 || gt < 0 ? QString() : QString::fromUtf8(line.mid(lt + 1, gt - lt - 1));
    } else if (upper.startsWith("MAIL FROM:")) {
        s.command = "MAIL";
    } else if (upper.startsWith("DATA")) {
        s.command = "DATA";
        s.dataStage = 1;
    } else if (upper.startsWith("AUTH") || upper.startsWith("EHLO") || upper.startsWith("HELO")
               || upper.startsWith("STARTTLS") || upper.startsWith("QUIT")) {
        // Keeps the verb alone: "AUTH PLAIN" becomes "AUTH", and "STARTTLS", having no space, is
        // kept whole.
        s.command = upper.left(upper.indexOf(' ') < 0 ? upper.size() : upper.indexOf(' ')).trimmed();
    }
    // Anything else is a line of an AUTH exchange: not looked at.
}

void myReply(Session &s, const QByteArray &line)
{
    // "250-SIZE" has a hyphen in fourth place and is skipped; "250 OK" and a bare "250" go on.
    if (line.size() < 3 || (line.size() > 3 && line.at(3) != ' '))
        return;   // a continued reply: its last line counts
    const QString text = QString::fromUtf8(line).trimmed();
    const bool ok = line.at(0) == '2' || line.at(0) == '3';
    s.lastReply = text;
    // The reply is matched to the last command seen, so this relies on myDebug passing lines on in
    // the order of the dialogue.
    if (s.command == "RCPT") {
        if (line.at(0) != '2')
            s.refused.append({s.rcpt, text});
    } else if (s.command == "MAIL") {
        if (!ok)
            s.mailReply = text;
    } else if (s.command == "DATA") {
        // DATA gets two replies. 354 asks for the message and moves to stage 2; the next reply is
        // the verdict on the message itself. Any other first reply is a refusal, and the stage
        // stays at 1.
        if (s.dataStage == 1) {
            if (line.startsWith("354"))
                s.dataStage = 2;
            else
                s.dataReply = text;
        } else if (s.dataStage == 2) {
            s.dataStage = 3;
            // From here the mail counts as sent, whatever happens to the session afterwards.
            if (line.at(0) == '2')
                s.taken = true;
            else
                s.dataReply = text;
        }
    }
}

int myDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *s = static_cast<Session *>(user);
    // Only protocol lines are looked at; the message body and libcurl's own remarks arrive as
    // other types and are dropped.
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    // One call may carry several lines. Splitting after the final line feed leaves an empty piece,
    // which is skipped below.
    for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT)
            myCommand(*s, line);
        else
            myReply(*s, line);
    }
    return 0;
}

int myProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes libcurl give up the transfer with an error.
    return static_cast<Session *>(user)->abort ? 1 : 0;
}

curl_socket_t myOpenSocket(void *user, curlsocktype, curl_sockaddr *address)
{
    auto *s = static_cast<Session *>(user);
    // Close-on-exec keeps the connection from being inherited by a program started meanwhile.
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd == CURL_SOCKET_BAD)
        return fd;
    // The socket is listed so that the calling thread can shut it down at the deadline.
    const std::lock_guard<std::mutex> guard(s->lock);
    s->sockets.push_back(fd);
    return fd;
}

int myCloseSocket(void *user, curl_socket_t fd)
{
    auto *s = static_cast<Session *>(user);
    const std::lock_guard<std::mutex> guard(s->lock);
    // Taken off the list before it is closed, under the lock. Otherwise the system could hand the
    // same number to another file and the deadline code would shut that one down.
    s->sockets.erase(std::remove(s->sockets.begin(), s->sockets.end(), fd), s->sockets.end());
    return ::close(fd);
}

// The certificate file to verify against, or "" when no ini file is known or the entry is blank;
// Send then leaves libcurl's default in place.
QString myCaFile()
{
    if (gIniFile.FileName().isEmpty())
        return QString();
    clsIniFile ini(gIniFile.FileName());
    ini.setSection(QStringLiteral("MailTls"));
    return ini.ReadStr(QStringLiteral("SmtpCaFile"), QString()).trimmed();
}

struct SlistFree
{
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

void clsSmtpTransport::setDeadline(int milliseconds)
{
    // The default is also the ceiling: 1500 stays 1500, 90000 becomes 60000, and 0 becomes 60000.
    gDeadlineMs = milliseconds > 0 ? std::min(milliseconds, kDefaultDeadlineMs) : kDefaultDeadlineMs;
}

int clsSmtpTransport::Deadline()
{
    return gDeadlineMs;
}

void clsSmtpTransport::setLoopbackIsRemote(bool remote)
{
    gLoopbackIsRemote = remote;
}

bool clsSmtpTransport::IsLoopbackHost(const QString &host)
{
    QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = h.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

clsMailResult clsSmtpTransport::Send() const
{
    using Kind = clsMailResult::Kind;
    // libcurl's global setup has to run once before the first handle is made; call_once holds even
    // when two threads send at the same time.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (gIsQuitRequested())
        return clsMailResult(Kind::Stopped);
    CURL *c = curl_easy_init();
    if (!c)
        return clsMailResult(Kind::Failed, QStringLiteral("メールの送信を始められませんでした。"));
    const bool implicitTls = Port == 465;
    const bool auth = !User.isEmpty();
    const bool requireTls = implicitTls || (auth && (gLoopbackIsRemote || !IsLoopbackHost(Host)));
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    Host.contains(QLatin1Char(':')) ? "[" + Host + "]" : Host)
                               .arg(Port)
                               .toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {};
    Upload upload{&Message};
    std::unique_ptr<curl_slist, SlistFree> rcpts;
    for (const QString &r : Recipients) {
        curl_slist *l = curl_slist_append(rcpts.get(), ("<" + r + ">").toUtf8().constData());
        // On failure curl_slist_append leaves the old list alone, so rcpts still owns and frees
        // it.
        if (!l) {
            curl_easy_cleanup(c);
            return clsMailResult(Kind::Failed, QStringLiteral("メールの送信を始められませんでした。"));
        }
        // The append returns the head of the list, normally the pointer already held. Without the
        // release, reset would free the list it is about to keep.
        rcpts.release();
        rcpts.reset(l);
    }
    const QByteArray from = ("<" + EnvelopeFrom + ">").toUtf8();
    const QByteArray user = User.toUtf8();
    const QByteArray pass = Password.toUtf8();
    const QByteArray login = ("AUTH=" + AuthWay.trimmed().toUpper()).toUtf8();
    const QByteArray ca = myCaFile().toUtf8();
    const int deadline = gDeadlineMs;
    // The callbacks get a raw pointer to this. The helper thread holds its own reference, as
    // curl_easy_cleanup may still call myCloseSocket.
    auto session = std::make_shared<Session>();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The transfer runs beside other threads, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // The deadline is kept by this thread; libcurl's own limits only stand
    // behind it.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(deadline));
    // At the default deadline this is 65000 ms, and the reply limit below 65 s, so the calling
    // thread's cut at 60000 ms comes first.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(deadline) + 5000L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(deadline / 1000 + 5));
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    // CURLUSESSL_ALL ends the session before the login when no encryption can be had;
    // CURLUSESSL_TRY carries on in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (auth) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, login.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // libcurl keeps this pointer and makes no copy, so rcpts must outlive the transfer; it does,
    // as Send joins the thread before returning.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpts.get());
    // Without this, the first refused recipient would end the session for the others too.
    curl_easy_setopt(c, kRcptAllowFails, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, myRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(Message.size()));
    // myDebug is called only in verbose mode, and the whole result depends on what it records.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, myDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, session.get());
    // Progress calls are off by default; without this line myProgress would never see the abort
    // flag.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, myProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, session.get());
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, myOpenSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, session.get());
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, myCloseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, session.get());

    std::thread worker([c, session] {
        const CURLcode rc = curl_easy_perform(c);
        // The cleanup closes connections and so calls myCloseSocket, which takes the lock. It must
        // therefore come before the guard, and before done, so that the deadline covers it too.
        curl_easy_cleanup(c);
        const std::lock_guard<std::mutex> guard(session->lock);
        session->rc = rc;
        session->done = true;
        session->ended.notify_all();
    });
    QElapsedTimer clock;
    clock.start();
    bool dropped = false;
    bool stopped = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> l(session->lock);
            // The predicate catches an end that was signalled before this wait began.
            if (session->ended.wait_for(l, kYieldEvery, [&] { return session->done; }))
                break;
            // The deadline, or the program's end asked for while the events
            // were served.
            if (!dropped && (clock.elapsed() >= deadline || gIsQuitRequested())) {
                // Drop the connection: every wait of libcurl ends at once and
                // nothing more (not even QUIT) is waited for.
                dropped = true;
                // Remembers which of the two causes applies; when both do, the program's end wins.
                stopped = gIsQuitRequested();
                session->abort = true;
                // Only shut down, not closed: the descriptors still belong to libcurl, which
                // closes them through myCloseSocket.
                for (const curl_socket_t fd : session->sockets)
                    ::shutdown(fd, SHUT_RDWR);
            }
        }
        // Runs with the lock released, so a slow event handler cannot hold up the session's
        // thread.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    worker.join();

    const Session &s = *session;
    clsMailResult r;
    for (const auto &refused : s.refused)
        r.Skips.append({refused.first, clsMailResult::SkipKind::Refused, refused.second});
    // Tested first, so a deadline that passes while QUIT is waiting for its reply still gives
    // Sent. Reporting a failure there would make the caller send the mail twice.
    if (s.taken || s.rc == CURLE_OK) {
        r.kind = Kind::Sent;
        return r;
    }
    const QString cause = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(s.rc)).trimmed();
    const QString withReply = s.lastReply.isEmpty() ? cause : cause + QStringLiteral(" サーバーの応答: ") + s.lastReply;
    // This and the next test come before the libcurl code, because a cut connection shows up there
    // as some unrelated error.
    if (stopped) {
        r.kind = Kind::Stopped;
        r.Detail = QStringLiteral("送信中に終了したため接続を切りました (%1)")
                       .arg(s.command.isEmpty() ? QStringLiteral("接続") : QString::fromLatin1(s.command));
        return r;
    }
    if (dropped) {
        r.kind = Kind::NoAnswer;
        r.Detail = QStringLiteral("%1 ミリ秒以内に送信が終わらなかったため接続を切りました (%2)")
                       .arg(deadline)
                       .arg(s.command.isEmpty() ? QStringLiteral("接続") : QString::fromLatin1(s.command));
        return r;
    }
    switch (s.rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        r.kind = Kind::HostNotFound;
        r.Detail = cause;
        return r;
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        r.kind = Kind::NoAnswer;
        r.Detail = cause;
        return r;
    case CURLE_USE_SSL_FAILED:
        // With a user on a STARTTLS port, this code means the login was held back for want of
        // encryption.
        r.kind = auth && !implicitTls ? Kind::NoEncryption : Kind::TlsFailed;
        r.Detail = cause;
        return r;
    case CURLE_LOGIN_DENIED:
        r.kind = Kind::AuthFailed;
        r.Detail = s.lastReply;
        return r;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        r.kind = Kind::TlsFailed;
        r.Detail = withReply;
        return r;
    default:
        break;
    }
    // Refusals are counted against the recipients: three of three give NoRecipient, while one of
    // three leaves the cause to the MAIL and DATA replies below.
    if (!Recipients.isEmpty() && s.refused.size() >= Recipients.size()) {
        r.kind = Kind::NoRecipient;
    } else if (!s.mailReply.isEmpty()) {
        r.kind = Kind::Refused;
        r.Detail = s.mailReply;
    } else if (!s.dataReply.isEmpty()) {
        r.kind = Kind::Refused;
        r.Detail = s.dataReply;
    } else {
        r.kind = Kind::Failed;
        r.Detail = withReply;
    }
    return r;
}
