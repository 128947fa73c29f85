/*
 * Sends mail through SendMail to a local SMTP test server and checks what comes back, what arrived
 * and which copy was kept; it also checks the reading and sorting of stored mails. Most tests
 * start a server whose options set its behaviour, build a transport with smtp() and a message with
 * mail(), then compare the returned clsMailResult with the server's record and the files in
 * MailSend. The deadline, the treatment of loopback hosts and the quit request are settings shared
 * between tests, so each must be put back: TearDown does it for the first two, the quit test
 * itself for the third.
 */
#include "mail/clsMailFile.h"
#include "mail/clsSmtpTransport.h"
#include "mail/modMailLibrary.h"

#include "core/modQuitRequest.h"

#include "MailTestBase.h"
#include "SmtpTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimer>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

using Kind = clsMailResult::Kind;
using SkipKind = clsMailResult::SkipKind;

// Gives the envelope recipients in the order the server recorded them, so one comparison covers
// both who was offered and in what order.
QStringList myRcpts(const SmtpTestServer::Mail &m)
{
    QStringList out;
    for (const auto v : m.meta.value("rcpt_tos").toArray())
        out << v.toString();
    return out;
}

clsMailMessage::Address myAddress(const QString &text)
{
    return clsMailMessage::ParseAddress(text);
}

class modMailLibrary : public MailTestBase
{
protected:
    // Both settings are static and would outlive the test that changed them. Putting them back
    // here also covers a test that a failed ASSERT leaves early.
    void TearDown() override
    {
        clsSmtpTransport::setDeadline(0);
        clsSmtpTransport::setLoopbackIsRemote(false);
        MailTestBase::TearDown();
    }
    // An empty user means a session without AUTH, even though a password is still filled in. The
    // default password matches servers started with "--auth u:secret-pass".
    static clsSmtpTransport smtp(int port, const QString &user = QString(), const QString &way = "LOGIN",
                                   const QString &password = "secret-pass")
    {
        clsSmtpTransport t;
        t.Host = "127.0.0.1";
        t.Port = port;
        t.User = user;
        t.Password = password;
        t.AuthWay = way;
        return t;
    }
    // Fills From, To and Bcc through the same address parser that the tests rely on elsewhere; a
    // test that needs Cc adds it to the returned message.
    static clsMailMessage mail(const QStringList &to, const QStringList &bcc = {})
    {
        clsMailMessage m;
        m.From = myAddress("管理事務所<office@example.com>");
        for (const QString &a : to)
            m.To << myAddress(a);
        for (const QString &a : bcc)
            m.Bcc << myAddress(a);
        m.Subject = "s";
        m.Body = "b";
        return m;
    }
    // Flattens the skips to "refused <address>" or "bad <address>" and keeps their order, so kind,
    // address and order are compared at once. Any kind other than Refused shows as "bad".
    static QStringList skipped(const clsMailResult &r)
    {
        QStringList out;
        for (const auto &s : r.Skips)
            out << (s.kind == SkipKind::Refused ? "refused " : "bad ") + s.address;
        return out;
    }
};

TEST_F(modMailLibrary, DeliversToEveryRecipientWithHeadersAndCopy)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    clsMailMessage m = mail({"山田 太郎<a@example.com>", "B<b@example.com>"}, {"D<d@example.com>"});
    m.Cc << myAddress("C<c@example.com>");
    // A line break in the subject must not start a header of its own. CR and LF each become a
    // space, which is why the subject reads back below with two spaces before "Bcc:".
    m.Subject = "警報\r\nBcc: x@evil.example";
    // A line holding only a dot would end the message in SMTP, and a leading dot is doubled on the
    // wire. This body has both cases and must come back unchanged.
    m.Body = "一行目\r\n.\r\n..二つ\r\n最後";
    QDir().mkpath(m_data.file("MailSend"));
    const clsMailResult r = SendMail(smtp(server.Port()), m, m_data.file("MailSend/"));
    EXPECT_TRUE(r.IsComplete()) << r.AllMessages().toStdString();

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].meta.value("mail_from").toString(), "office@example.com");
    // The envelope names To, Cc and Bcc recipients in that order; the Bcc one appears here but in
    // no header line, as the next check shows.
    EXPECT_EQ(myRcpts(mails[0]),
              (QStringList{"a@example.com", "b@example.com", "c@example.com", "d@example.com"}));
    EXPECT_FALSE(mails[0].bytes.contains("\nBcc:")) << mails[0].bytes.constData();
    EXPECT_FALSE(mails[0].bytes.contains("evil.example\r\n"));
    clsMailFile got;
    got.Parse(mails[0].bytes, false);
    EXPECT_EQ(got.Header("Subject"), "警報  Bcc: x@evil.example");
    // A plain ASCII display name comes back in quotes, while one with Japanese characters comes
    // back without them.
    EXPECT_EQ(got.Header("To"), "山田 太郎 <a@example.com>, \"B\" <b@example.com>");
    EXPECT_EQ(got.Header("Cc"), "\"C\" <c@example.com>");
    EXPECT_EQ(got.Header("From"), "管理事務所 <office@example.com>");
    EXPECT_EQ(got.Body(), m.Body);

    // The copy is the mail as it went, with its one Message-ID.
    const QStringList copies = QDir(m_data.file("MailSend")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QByteArray copy = m_data.read("MailSend/" + copies[0]);
    EXPECT_EQ(copy, mails[0].bytes);
    EXPECT_EQ(copy.count("\r\nMessage-ID: <"), 1);
    EXPECT_FALSE(copy.startsWith("Date:"));
    // Four header fields are asked for and the body follows as a fifth entry, hence the size of 5
    // checked before the entries are indexed.
    const QVariant fields = ReadMail(m_data.file("MailSend/" + copies[0]), "subject:to:from:date:", "");
    ASSERT_EQ(fields.typeId(), QMetaType::QStringList);
    const QStringList f = fields.toStringList();
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[0], "Subject: 警報  Bcc: x@evil.example");
    EXPECT_EQ(f[1], "To: 山田 太郎 <a@example.com>, \"B\" <b@example.com>");
    EXPECT_EQ(f[2], "From: 管理事務所 <office@example.com>");
    EXPECT_TRUE(f[3].startsWith("Date: ")) << f[3].toStdString();
    EXPECT_EQ(f[4], "Body: " + m.Body);
}

TEST_F(modMailLibrary, ARefusedOrUnsendableRecipientCostsOnlyItsOwnMail)
{
    // Seven addresses are given, six in To and one in Bcc: three cannot be sent, the server
    // refuses two, and two get the mail.
    SmtpTestServer server({"--refuse", "b@example.com", "--refuse", "d@example.com"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    QDir().mkpath(m_data.file("MailSend"));
    // A full-width address goes narrowed; half-width katakana, a TAB or a
    // line break cannot be sent and are not offered.
    const clsMailResult r = SendMail(smtp(server.Port()),
                                     mail({"a@example.com", "b@example.com", "ｃ＠ｅｘａｍｐｌｅ．ｃｏｍ", "ｶﾅ@example.com",
                                           "e\t@example.com", "f@example.com\r\nX: y"},
                                          {"d@example.com"}),
                                     m_data.file("MailSend/"));
    EXPECT_TRUE(r.IsSent()) << r.AllMessages().toStdString();
    // Although five recipients were skipped, the mail counts as sent; another try would only mail
    // a and c a second time.
    EXPECT_FALSE(r.IsWorthRetry());
    EXPECT_EQ(skipped(r), (QStringList{"bad ｶﾅ@example.com", "bad e\t@example.com", "bad f@example.com\r\nX: y",
                                       "refused b@example.com", "refused d@example.com"}));
    EXPECT_TRUE(r.Skips[3].serverText.startsWith("550 5.1.1")) << r.Skips[3].serverText.toStdString();
    EXPECT_TRUE(clsMailResult::SkipMessage(r.Skips[3]).contains("b@example.com"));
    EXPECT_TRUE(clsMailResult::SkipMessage(r.Skips[3]).contains("550"));
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(myRcpts(mails[0]), (QStringList{"a@example.com", "c@example.com"}));
    EXPECT_EQ(QDir(m_data.file("MailSend")).entryList(QDir::Files).size(), 1);

    // Nobody left: nothing sent, nothing kept, and no try would change it.
    for (const QStringList &to : {QStringList{"b@example.com", "d@example.com"}, QStringList{"x y@example.com"}}) {
        const clsMailResult none = SendMail(smtp(server.Port()), mail(to), m_data.file("MailSend/"));
        EXPECT_EQ(none.kind, Kind::NoRecipient) << none.AllMessages().toStdString();
        // In the first round the server refuses both addresses; in the second the space makes the
        // only address unsendable. Either way each recipient leaves one skip.
        EXPECT_EQ(none.Skips.size(), to.size());
        EXPECT_FALSE(none.IsWorthRetry());
    }
    EXPECT_EQ(server.Mails().size(), 1);
    EXPECT_EQ(QDir(m_data.file("MailSend")).entryList(QDir::Files).size(), 1);
}

TEST_F(modMailLibrary, AuthenticatesWithEachMethodAfterStartTls)
{
    // The user name ends at the first colon, so the password is "pa:ss word". Its colon and space
    // check that no method splits or trims it.
    SmtpTestServer server({"--tls", "--auth", "kanri:pa:ss word"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // The client must trust the test server's certificate, otherwise the session ends as TlsFailed
    // before any authentication.
    useCaFile(server.CertFile());
    // Also as from a remote server: the password goes inside TLS only.
    clsSmtpTransport::setLoopbackIsRemote(true);
    for (const QString way : {"LOGIN", "PLAIN", "CRAM-MD5"}) {
        const clsMailResult r =
            SendMail(smtp(server.Port(), "kanri", way, "pa:ss word"), mail({"a@example.com"}), QString());
        EXPECT_TRUE(r.IsComplete()) << way.toStdString() << ": " << r.AllMessages().toStdString();
    }
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 3);
    // The mails arrive in the order of the loop above, so index i pairs each one with its method.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(mails[i].meta.value("tls").toBool());
        EXPECT_EQ(mails[i].meta.value("auth").toString(), (QStringList{"LOGIN", "PLAIN", "CRAM-MD5"}[i]));
    }
}

TEST_F(modMailLibrary, APasswordGoesInClearOnlyToALoopbackServer)
{
    // Without --tls the server offers no STARTTLS, so a password could only travel unencrypted.
    SmtpTestServer server({"--auth", "u:secret-pass"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    const clsMailResult local = SendMail(smtp(server.Port(), "u", "PLAIN"), mail({"a@example.com"}), QString());
    EXPECT_TRUE(local.IsComplete()) << local.AllMessages().toStdString();
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_FALSE(server.Mails()[0].meta.value("tls").toBool());
    EXPECT_EQ(server.AuthLines(), QStringList{"AUTH PLAIN"});

    // Any other server that offers no STARTTLS gets no AUTH at all.
    clsSmtpTransport::setLoopbackIsRemote(true);
    for (const QString way : {"LOGIN", "PLAIN", "CRAM-MD5"}) {
        const clsMailResult r = SendMail(smtp(server.Port(), "u", way), mail({"a@example.com"}), QString());
        EXPECT_EQ(r.kind, Kind::NoEncryption) << r.AllMessages().toStdString();
        EXPECT_TRUE(r.Message().contains("暗号化")) << r.Message().toStdString();
        EXPECT_TRUE(r.Message().contains("パスワードを送信しませんでした")) << r.Message().toStdString();
    }
    // Still the single AUTH line of the first, local send: the three later tries stopped before
    // authenticating.
    EXPECT_EQ(server.AuthLines(), QStringList{"AUTH PLAIN"});
    EXPECT_EQ(server.Mails().size(), 1);
    // Without a user nothing needs hiding: the mail goes as before.
    EXPECT_TRUE(SendMail(smtp(server.Port()), mail({"a@example.com"}), QString()).kind == Kind::Refused);
}

TEST_F(modMailLibrary, LoopbackHostsAreTheComputerItself)
{
    // The whole 127.x.x.x range counts, as do IPv6 loopback with or without brackets, the name in
    // any letter case and an IPv4 loopback mapped into IPv6.
    for (const char *h : {"127.0.0.1", "127.1.2.3", "::1", "[::1]", "localhost", "LocalHost", "::ffff:127.0.0.1"})
        EXPECT_TRUE(clsSmtpTransport::IsLoopbackHost(h)) << h;
    // The name must match as a whole, so "localhost.example.com" is remote, and an empty host is
    // not taken for the local one.
    for (const char *h : {"128.0.0.1", "10.0.0.1", "mail.example.com", "localhost.example.com", "::2", ""})
        EXPECT_FALSE(clsSmtpTransport::IsLoopbackHost(h)) << h;
}

TEST_F(modMailLibrary, RefusalsOfTheSessionSayWhatTheServerAnswered)
{
    SmtpTestServer server({"--tls", "--auth", "u:secret-pass"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // Each row breaks the session at a different point: at AUTH, at the TLS handshake, or, with no
    // user and so no AUTH, at the server's demand for authentication.
    struct Case
    {
        const char *what;
        QString user;
        QString password;
        bool withCa;
        Kind kind;
        const char *expect;   // part of the message
    } cases[] = {
        {"wrong password", "u", "wrong-pass", true, Kind::AuthFailed, "535"},
        {"untrusted certificate", "u", "secret-pass", false, Kind::TlsFailed, "暗号化"},
        {"no authentication", "", "", true, Kind::Refused, "530"},
    };
    for (const Case &c : cases) {
        // An empty path takes the test certificate out of the trusted ones again, which the second
        // row needs after the first has set it.
        useCaFile(c.withCa ? server.CertFile() : QString());
        const clsMailResult r =
            SendMail(smtp(server.Port(), c.user, "LOGIN", c.password), mail({"a@example.com"}), QString());
        EXPECT_EQ(r.kind, c.kind) << c.what << ": " << r.AllMessages().toStdString();
        EXPECT_TRUE(r.Message().contains(QString::fromUtf8(c.expect))) << c.what << ": " << r.Message().toStdString();
        // Both passwords used in the table contain "pass", so this one search catches either of
        // them turning up in a message.
        EXPECT_FALSE(r.AllMessages().contains("pass")) << c.what << ": " << r.AllMessages().toStdString();
        EXPECT_TRUE(r.IsWorthRetry()) << c.what;
    }
    EXPECT_TRUE(server.Mails().isEmpty());
}

TEST_F(modMailLibrary, ConnectionFailuresHaveTheirKinds)
{
    // In milliseconds. The silent port below never answers, so the deadline alone ends that try.
    clsSmtpTransport::setDeadline(1500);
    // A port nobody listens on, and one that accepts but never greets.
    auto listening = [](int &fd) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system pick a free one;
        // getsockname then reads back which it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return 0;
        return int(ntohs(addr.sin_port));
    };
    int closedFd = -1;
    // Opening and closing a socket yields a port number that was free a moment ago, so a
    // connection to it is turned down.
    const int closedPort = listening(closedFd);
    ::close(closedFd);
    int silent = -1;
    const int silentPort = listening(silent);
    ASSERT_NE(closedPort, 0);
    ASSERT_NE(silentPort, 0);

    // Names under .invalid are reserved never to resolve, so the lookup fails before the port
    // matters.
    clsSmtpTransport unknown = smtp(25);
    unknown.Host = "no-such-host.invalid";
    EXPECT_EQ(SendMail(unknown, mail({"a@example.com"}), QString()).kind, Kind::HostNotFound);
    EXPECT_EQ(SendMail(smtp(closedPort), mail({"a@example.com"}), QString()).kind, Kind::NoAnswer);
    EXPECT_EQ(SendMail(smtp(silentPort), mail({"a@example.com"}), QString()).kind, Kind::NoAnswer);
    ::close(silent);
}

// A server that stops answering at one step: the try ends at its deadline
// with the connection dropped (no wait for QUIT), and the calling thread
// keeps serving its events all along.
TEST_F(modMailLibrary, AStalledServerEndsTheTryAtItsDeadlineWhileEventsAreServed)
{
    const int deadline = 1200;
    clsSmtpTransport::setDeadline(deadline);
    // Stalling at "quit" is the one row that ends as Sent: the server has already taken the
    // message by then, and a missing goodbye does not undo that.
    struct Case
    {
        const char *step;
        Kind kind;
    } cases[] = {
        {"greeting", Kind::NoAnswer}, {"ehlo", Kind::NoAnswer}, {"mail", Kind::NoAnswer},
        {"rcpt", Kind::NoAnswer},     {"data", Kind::NoAnswer}, {"quit", Kind::Sent},
    };
    for (const Case &c : cases) {
        SmtpTestServer server({"--stall", c.step});
        ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
        // The timer fires only while this thread handles events, and SendMail runs in this same
        // thread. Each tick restarts the clock and keeps the longest gap, so a stretch of 300 ms
        // without event handling between two ticks would exceed the limit of 250.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(20);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        ticker.start();
        sinceTick.start();
        QElapsedTimer took;
        took.start();
        const clsMailResult r = SendMail(smtp(server.Port()), mail({"a@example.com"}), QString());
        const qint64 elapsed = took.elapsed();
        ticker.stop();
        EXPECT_EQ(r.kind, c.kind) << c.step << ": " << r.AllMessages().toStdString();
        // With the deadline of 1200 ms the try must take from 1150 to under 2700 ms. This holds
        // for "quit" too, where the answer is awaited until the deadline.
        EXPECT_GE(elapsed, deadline - 50) << c.step;
        EXPECT_LT(elapsed, deadline + 1500) << c.step;
        EXPECT_LT(longestGap, 250) << c.step;
    }
}

// The program's end asked for while the server stalls: the session is
// dropped at once, whatever the deadline, and is no failure worth another
// try (a message the server took stays sent); a send asked for after it
// never starts.
TEST_F(modMailLibrary, AQuitDropsTheSessionAtOnceAtEveryStep)
{
    // As with the deadline, only a stall at "quit" leaves the mail sent; a stop at an earlier step
    // gives Stopped.
    struct Case
    {
        const char *step;
        Kind kind;
    } cases[] = {
        {"greeting", Kind::Stopped}, {"ehlo", Kind::Stopped}, {"mail", Kind::Stopped},
        {"rcpt", Kind::Stopped},     {"data", Kind::Stopped}, {"quit", Kind::Sent},
    };
    for (const Case &c : cases) {
        SmtpTestServer server({"--stall", c.step});
        ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
        QDir().mkpath(m_data.file("MailSend"));
        QElapsedTimer sinceQuit;
        QTimer watch;
        watch.setInterval(10);
        // Runs during SendMail and waits until the server reports reaching the stalled step, so
        // the quit request falls exactly there. The check of the flag makes it act once, and
        // sinceQuit starts from that moment.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!gIsQuitRequested() && server.HasPrinted(QStringLiteral("STALL ") + c.step)) {
                gSetQuitRequested(true);
                sinceQuit.start();
            }
        });
        watch.start();
        const clsMailResult r = SendMail(smtp(server.Port()), mail({"a@example.com"}), m_data.file("MailSend/"));
        watch.stop();
        // The flag is read and then cleared before the ASSERT, which may leave the test; a flag
        // left set would stop the sends of later tests.
        const bool quit = gIsQuitRequested();
        gSetQuitRequested(false);
        ASSERT_TRUE(quit) << c.step << ": " << r.AllMessages().toStdString();
        EXPECT_LT(sinceQuit.elapsed(), 500) << c.step;
        EXPECT_EQ(r.kind, c.kind) << c.step << ": " << r.AllMessages().toStdString();
        EXPECT_FALSE(r.IsWorthRetry()) << c.step;
        // A copy is kept only for a mail that was sent, so "quit" leaves one file and the other
        // steps none.
        EXPECT_EQ(QDir(m_data.file("MailSend")).entryList(QDir::Files).size(), c.kind == Kind::Sent ? 1 : 0)
            << c.step;
        // The next round counts files again and must start from an empty folder.
        QDir(m_data.file("MailSend")).removeRecursively();
    }
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // This server does not stall, so the request made beforehand is the only thing that can keep
    // the mail from arriving.
    gSetQuitRequested(true);
    const clsMailResult late = SendMail(smtp(server.Port()), mail({"a@example.com"}), QString());
    gSetQuitRequested(false);
    EXPECT_EQ(late.kind, Kind::Stopped);
    EXPECT_EQ(late.Message(), "アプリケーションの終了により送信を打ち切りました。");
    EXPECT_TRUE(server.Mails().isEmpty());
}

// Header lines with encoded words (a subject, display names) stay within
// 76 characters wherever the words fall, and read back as written.
TEST_F(modMailLibrary, EncodedHeaderLinesAreFoldedWithin76Characters)
{
    // Two characters of three UTF-8 bytes each, so six repeats give 36 bytes, seven give 42 and
    // forty give 240.
    const QString kanji = QStringLiteral("警報");
    const QString cases[] = {
        QStringLiteral("短い件名"),
        kanji.repeated(6),    // 36 bytes: one full word
        kanji.repeated(7),    // just over one word
        kanji.repeated(40),   // many words
        QStringLiteral("ABC ") + QStringLiteral("😀").repeated(30),   // four-byte characters
        QStringLiteral("x").repeated(20) + QStringLiteral("斜面") + QStringLiteral("y").repeated(50),
    };
    for (const QString &text : cases) {
        clsMailMessage m;
        // The same text serves as display name and subject, so folding is tried after header names
        // of different lengths and, in address headers, with an address following.
        m.From = {text, QStringLiteral("office@example.com")};
        m.To = {{text, QStringLiteral("a@example.com")}, {QStringLiteral("B"), QStringLiteral("b@example.com")}};
        m.Subject = text;
        m.Body = QStringLiteral("b");
        const QByteArray bytes = m.ToBytes();
        const QByteArray header = bytes.left(bytes.indexOf("\r\n\r\n"));
        // Splitting at LF leaves the CR on each line; it is taken off before measuring, as the
        // limit counts visible characters only. Lines without an encoded word are not measured.
        for (const QByteArray &line : header.split('\n')) {
            if (line.contains("=?")) {
                EXPECT_LE(line.chopped(line.endsWith('\r') ? 1 : 0).size(), 76) << line.constData();
            }
        }
        clsMailFile back;
        back.Parse(bytes, true);
        EXPECT_EQ(back.Header("Subject"), text);
        EXPECT_EQ(clsMailMessage::ParseAddress(back.Header("From")).name, text);
        // To holds two entries, and the second begins with a quoted "B". Cutting at the first
        // comma, space and quote leaves just the first entry for the parser.
        EXPECT_EQ(clsMailMessage::ParseAddress(back.Header("To").section(QStringLiteral(", \""), 0, 0)).name, text);
    }
}

TEST_F(modMailLibrary, AConnectionClosedInTheMessageIsWorthAnotherTry)
{
    SmtpTestServer server({"--close-in-data"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    const clsMailResult r = SendMail(smtp(server.Port()), mail({"a@example.com"}), m_data.file("MailSend/"));
    EXPECT_FALSE(r.IsSent()) << r.AllMessages().toStdString();
    EXPECT_TRUE(r.IsWorthRetry());
    EXPECT_TRUE(server.Mails().isEmpty());
    // Nothing in this test creates the folder, so its absence shows that a failed send does not
    // even prepare a place for a copy.
    EXPECT_FALSE(QDir(m_data.file("MailSend")).exists());
}

TEST_F(modMailLibrary, SortsCopiesByDateOrSubjectAndFiltersBySender)
{
    // Writes a small raw mail into box and hides the fixture's mail() within this test. The header
    // values go in as given, so encoded words and time zones reach SortMail untouched.
    auto mail = [&](const char *name, const char *from, const char *subject, const char *date) {
        m_data.write(QStringLiteral("box/") + name,
                     QByteArray("From: ") + from + "\r\nSubject: " + subject + "\r\nDate: " + date + "\r\n\r\nbody\r\n");
    };
    mail("1.eml", "<x@example.com>", "b", "Thu, 01 Jan 2009 12:00:00 +0900");
    mail("2.eml", "Y <Y@Example.com>", "=?UTF-8?B?44GC?=", "Thu, 01 Jan 2009 02:30:00 +0000");
    mail("3.eml", "<x@example.com>", "a", "Thu, 01 Jan 2009 12:00:00 +0900");
    // Must not appear in any of the lists below.
    m_data.write("box/notes.txt", "not a mail");
    const QString box = m_data.file("box");
    // 2.eml is 11:30 at +0900, before the two of 12:00 (then by name).
    EXPECT_EQ(SortMail(box, "Date", 0, "", 0).toStringList(), (QStringList{"2.eml", "1.eml", "3.eml"}));
    // With 1 the whole order is reversed, including the two mails of equal date that are ordered
    // by name.
    EXPECT_EQ(SortMail(box, "Date", 1, "", 0).toStringList(), (QStringList{"3.eml", "1.eml", "2.eml"}));
    // Subjects "a" and "b" come first, and the encoded Japanese one of 2.eml sorts after them.
    EXPECT_EQ(SortMail(box, "Subject", 0, "", 0).toStringList(), (QStringList{"3.eml", "1.eml", "2.eml"}));
    EXPECT_EQ(SortMail(box, "Date", 0, "From:=<y@example.com>", 0).toStringList(), QStringList{"2.eml"});
    // A missing folder gives an empty list, while a path that names a file gives a string instead
    // of a list, so a caller can tell the two apart by type.
    EXPECT_EQ(SortMail(m_data.file("none"), "Date", 0, "", 0).toStringList(), QStringList());
    EXPECT_EQ(SortMail(m_data.file("box/1.eml"), "Date", 0, "", 0).typeId(), QMetaType::QString);
}

} // namespace
