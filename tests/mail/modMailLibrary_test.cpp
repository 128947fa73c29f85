#include "mail/clsMailFile.h"
#include "mail/clsSmtpTransport.h"
#include "mail/modMailLibrary.h"

#include "MailTestBase.h"
#include "SmtpTestServer.h"

#include <QDir>
#include <QJsonArray>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

QString myServer(const SmtpTestServer &s)
{
    return QStringLiteral("127.0.0.1:%1").arg(s.Port());
}

QStringList myRcpts(const SmtpTestServer::Mail &m)
{
    QStringList out;
    for (const auto v : m.meta.value("rcpt_tos").toArray())
        out << v.toString();
    return out;
}

class modMailLibrary : public MailTestBase
{
protected:
    void TearDown() override
    {
        clsSmtpTransport::setTimeouts(0, 0);
        MailTestBase::TearDown();
    }
};

TEST_F(modMailLibrary, DeliversToEveryRecipientWithHeadersAndCopy)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    QDir().mkpath(m_data.file("first"));
    QDir().mkpath(m_data.file("MailSend"));
    const QString to = "山田 太郎<a@example.com>\tB<b@example.com>\tcc\tC<c@example.com>\tbcc\t"
                       "D<d@example.com>\t>#save " + m_data.file("first/") + "\t>#save " + m_data.file("MailSend/");
    const QString body = "一行目\r\n.\r\n..二つ\r\n最後";
    EXPECT_EQ(SendMail(myServer(server), to, "管理事務所<office@example.com>", "警報\r\nBcc: x@evil.example", body, ""),
              QString());

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].meta.value("mail_from").toString(), "office@example.com");
    EXPECT_EQ(myRcpts(mails[0]),
              (QStringList{"a@example.com", "b@example.com", "c@example.com", "d@example.com"}));
    EXPECT_FALSE(mails[0].bytes.contains("\nBcc:")) << mails[0].bytes.constData();
    EXPECT_FALSE(mails[0].bytes.contains("evil.example\r\n"));
    clsMailFile got;
    got.Parse(mails[0].bytes, false);
    EXPECT_EQ(got.Header("Subject"), "警報  Bcc: x@evil.example");
    EXPECT_EQ(got.Header("To"), "山田 太郎 <a@example.com>, \"B\" <b@example.com>");
    EXPECT_EQ(got.Header("Cc"), "\"C\" <c@example.com>");
    EXPECT_EQ(got.Header("From"), "管理事務所 <office@example.com>");
    EXPECT_EQ(got.Body(), body);

    // The copy goes to the last save folder only, with the Bcc line.
    EXPECT_TRUE(QDir(m_data.file("first")).isEmpty());
    const QStringList copies = QDir(m_data.file("MailSend")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QByteArray copy = m_data.read("MailSend/" + copies[0]);
    EXPECT_TRUE(copy.contains("\r\nBcc: \"D\" <d@example.com>\r\n"));
    EXPECT_FALSE(copy.startsWith("Date:"));
    const QVariant fields = ReadMail(m_data.file("MailSend/" + copies[0]), "subject:to:from:date:", "");
    ASSERT_EQ(fields.typeId(), QMetaType::QStringList);
    const QStringList f = fields.toStringList();
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[0], "Subject: 警報  Bcc: x@evil.example");
    EXPECT_EQ(f[1], "To: 山田 太郎 <a@example.com>, \"B\" <b@example.com>");
    EXPECT_EQ(f[2], "From: 管理事務所 <office@example.com>");
    EXPECT_TRUE(f[3].startsWith("Date: ")) << f[3].toStdString();
    EXPECT_EQ(f[4], "Body: " + body);
}

TEST_F(modMailLibrary, AuthenticatesWithEachMethodAfterStartTls)
{
    SmtpTestServer server({"--tls", "--auth", "kanri:pa:ss word"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    useCaFile(server.CertFile());
    for (const QString way : {"LOGIN", "PLAIN", "CRAM-MD5"}) {
        EXPECT_EQ(SendMail(myServer(server), "a@example.com\tcc\tbcc", "<o@example.com>\tkanri:pa:ss word\t" + way,
                           way, "x", ""),
                  QString())
            << way.toStdString();
    }
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(mails[i].meta.value("tls").toBool());
        EXPECT_EQ(mails[i].meta.value("auth").toString(), (QStringList{"LOGIN", "PLAIN", "CRAM-MD5"}[i]));
    }
}

TEST_F(modMailLibrary, AuthenticatesInPlainOnlyWithoutStartTls)
{
    SmtpTestServer server({"--auth", "u:p"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    EXPECT_EQ(SendMail(myServer(server), "a@example.com\tcc\tbcc", "<o@example.com>\tu:p\tPLAIN", "s", "b", ""),
              QString());
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_FALSE(server.Mails()[0].meta.value("tls").toBool());
}

TEST_F(modMailLibrary, RefusalsAndBadInputFailWithoutAMail)
{
    SmtpTestServer server({"--tls", "--auth", "u:secret-pass", "--refuse", "no@example.com"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    const QString good = "<o@example.com>\tu:secret-pass\tLOGIN";
    struct Case
    {
        const char *what;
        QString to;
        QString from;
        bool withCa;
        const char *expect;   // part of the failure text
    } cases[] = {
        {"wrong password", "a@example.com\tcc\tbcc", "<o@example.com>\tu:wrong-pass\tLOGIN", true, "535"},
        {"refused recipient", "a@example.com\tno@example.com\tcc\tbcc", good, true, "550"},
        {"untrusted certificate", "a@example.com\tcc\tbcc", good, false, "暗号化"},
        {"bad address", "a b@example.com\tcc\tbcc", good, true, "a b@example.com"},
        {"no recipient", "cc\tbcc\t>#save /tmp/", good, true, "宛先"},
        {"no authentication", "a@example.com\tcc\tbcc", "<o@example.com>", true, "530"},
        {"header injection in an address", "a@example.com\r\nX: y\tcc\tbcc", good, true, "不正"},
    };
    for (const Case &c : cases) {
        useCaFile(c.withCa ? server.CertFile() : QString());
        const QString result = SendMail(myServer(server), c.to, c.from, "s", "b", "");
        EXPECT_TRUE(result.contains(QString::fromUtf8(c.expect))) << c.what << ": " << result.toStdString();
        EXPECT_FALSE(result.contains("pass")) << c.what << ": " << result.toStdString();
    }
    EXPECT_TRUE(server.Mails().isEmpty());
}

TEST_F(modMailLibrary, ConnectionFailuresCarryTheirCodes)
{
    clsSmtpTransport::setTimeouts(2000, 3000);
    // A port nobody listens on, and one that accepts but never greets.
    auto listening = [](int &fd) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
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
    const int closedPort = listening(closedFd);
    ::close(closedFd);
    int silent = -1;
    const int silentPort = listening(silent);
    ASSERT_NE(closedPort, 0);
    ASSERT_NE(silentPort, 0);

    const QString to = "a@example.com\tcc\tbcc";
    EXPECT_TRUE(SendMail("no-such-host.invalid:25", to, "<o@example.com>", "s", "b", "").contains("11001"));
    EXPECT_TRUE(SendMail(QStringLiteral("127.0.0.1:%1").arg(closedPort), to, "<o@example.com>", "s", "b", "")
                    .contains("10060"));
    EXPECT_TRUE(SendMail(QStringLiteral("127.0.0.1:%1").arg(silentPort), to, "<o@example.com>", "s", "b", "")
                    .contains("10060"));
    ::close(silent);
}

TEST_F(modMailLibrary, SortsCopiesByDateOrSubjectAndFiltersBySender)
{
    auto mail = [&](const char *name, const char *from, const char *subject, const char *date) {
        m_data.write(QStringLiteral("box/") + name,
                     QByteArray("From: ") + from + "\r\nSubject: " + subject + "\r\nDate: " + date + "\r\n\r\nbody\r\n");
    };
    mail("1.eml", "<x@example.com>", "b", "Thu, 01 Jan 2009 12:00:00 +0900");
    mail("2.eml", "Y <Y@Example.com>", "=?UTF-8?B?44GC?=", "Thu, 01 Jan 2009 02:30:00 +0000");
    mail("3.eml", "<x@example.com>", "a", "Thu, 01 Jan 2009 12:00:00 +0900");
    m_data.write("box/notes.txt", "not a mail");
    const QString box = m_data.file("box");
    // 2.eml is 11:30 at +0900, before the two of 12:00 (then by name).
    EXPECT_EQ(SortMail(box, "Date", 0, "", 0).toStringList(), (QStringList{"2.eml", "1.eml", "3.eml"}));
    EXPECT_EQ(SortMail(box, "Date", 1, "", 0).toStringList(), (QStringList{"3.eml", "1.eml", "2.eml"}));
    EXPECT_EQ(SortMail(box, "Subject", 0, "", 0).toStringList(), (QStringList{"3.eml", "1.eml", "2.eml"}));
    EXPECT_EQ(SortMail(box, "Date", 0, "From:=<y@example.com>", 0).toStringList(), QStringList{"2.eml"});
    EXPECT_EQ(SortMail(m_data.file("none"), "Date", 0, "", 0).toStringList(), QStringList());
    EXPECT_EQ(SortMail(m_data.file("box/1.eml"), "Date", 0, "", 0).typeId(), QMetaType::QString);
}

} // namespace
