/*
 * Exercises the mail account, the sending of a single mail, and the listing and reading of stored
 * mails. Account tests write mail_account.ini, load it into a clsMail and look at the fields, the
 * saved keys or the debug log. The sending test talks to a local SMTP server and then follows the
 * mail's copy through listing and reading. Listing and date tests use small hand-written mail
 * files, and those that depend on local time set TZ and restore it afterwards. Log checks look at
 * the lines since m_debugFrom, so tests that repeat a failure move that mark first.
 */
#include "mail/clsMail.h"
#include "mail/clsMailFile.h"

#include "MailTestBase.h"
#include "SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <ctime>
#include <sys/stat.h>

namespace {

// Callers receive these texts as results, and myGetErrNumFromMsg turns a text back into a number,
// so the wording has to match exactly.
const QString kNoServer = "送信（SMTP）サーバー名が設定されていません。";
const QString kNotFound = "メールサーバーが見つかりませんでした。サーバー名が間違っていないか確認してください。";
const QString kNoAnswer =
    "接続先メールサーバーから応答がありません。接続先メールサーバーに障害があるか設定が間違っています。";
const QString kBadUser = "受信メールサーバーへログインするときのユーザーIDが間違っている可能性があります。";

class clsMailTest : public MailTestBase
{
protected:
    // Replaces the whole file. The text follows the section line directly, so it may also open
    // further sections of its own.
    void account(const QString &lines) { m_data.writeCp932("mail_account.ini", "[MailAccount]\r\n" + lines); }
    QString stored(const QString &key) const
    {
        clsIniFile ini(m_data.file("mail_account.ini"));
        ini.setSection("MailAccount");
        return ini.ReadStr(key, "<missing>");
    }
};

TEST_F(clsMailTest, MissingKeysLoadTheirDefaults)
{
    // With only MyName present, each value checked below other than the name is a default.
    account("MyName=管理\r\n");
    clsMail mail;
    ASSERT_TRUE(mail.LoadMailAccount());
    EXPECT_EQ(mail.MyName(), "管理");
    EXPECT_EQ(mail.SmtpPort(), "25");
    EXPECT_EQ(mail.SmtpAuthWay(), "LOGIN");
    EXPECT_FALSE(mail.IsSmtpAuth());
    EXPECT_EQ(mail.DivCount(), 20);
    EXPECT_EQ(mail.DivInterval(), 10);
    EXPECT_EQ(mail.InetConnectWay(), 0);
    EXPECT_TRUE(debug().isEmpty());
}

TEST_F(clsMailTest, ANonNumberInANumericKeyFailsTheLoad)
{
    // An empty value fails although a missing key would give the default. 70000 is a number but
    // too large to be accepted, and words such as yes do not count as flags.
    for (const QString line : {"IsDivSend=x", "IsDivSend=", "IsSmtpAuth=yes", "DivCount=1.5.2", "DivInterval=abc",
                               "InetConnectWay=70000"}) {
        account(line + "\r\n");
        clsMail mail;
        m_debugFrom = gLogDebug.Count();
        EXPECT_FALSE(mail.LoadMailAccount()) << line.toStdString();
        // One line for each failed load, counted from the mark set just before it.
        ASSERT_EQ(debug().size(), 1) << line.toStdString();
        EXPECT_TRUE(debug()[0].startsWith("001\tclsMail.LoadMailAccount() Err = ")) << debug()[0].toStdString();
    }
}

TEST_F(clsMailTest, SavesKeysInOrderWithFlagsAsDigits)
{
    // A flag of 2 reads as true and is normalised to 1 when saved.
    account("IsSmtpAuth=2\r\n");
    clsMail mail;
    ASSERT_TRUE(mail.LoadMailAccount());
    EXPECT_TRUE(mail.IsSmtpAuth());
    ASSERT_TRUE(mail.SaveMailAccount());
    EXPECT_EQ(stored("IsSmtpAuth"), "1");
    // IsSmtpAuth was already in the file and keeps its first place; the keys that were missing
    // follow it in the order they are written.
    EXPECT_EQ(m_data.keysOf("mail_account.ini", "MailAccount"),
              (QStringList{"IsSmtpAuth", "MyName", "MyMailAddress", "SmtpServer", "SmtpPort", "SmtpAuthUser",
                           "SmtpAuthPass", "SmtpAuthWay", "IsDivSend", "DivCount", "DivInterval", "InetConnectWay"}));
    QFile::remove(m_data.file("mail_account.ini"));
    // Without this the next save could build on the cached text of the file just removed, and the
    // order for a new file would not be seen.
    clsIniFile::ClearCache();
    ASSERT_TRUE(mail.SaveMailAccount());
    // In a new file the keys stand in pure writing order, which puts IsSmtpAuth fifth.
    EXPECT_EQ(m_data.keysOf("mail_account.ini", "MailAccount"),
              (QStringList{"MyName", "MyMailAddress", "SmtpServer", "SmtpPort", "IsSmtpAuth", "SmtpAuthUser",
                           "SmtpAuthPass", "SmtpAuthWay", "IsDivSend", "DivCount", "DivInterval", "InetConnectWay"}));
}

TEST_F(clsMailTest, PasswordIsStoredSealedAndOldPlainValuesStillRead)
{
    // A value without the enc1: prefix is taken as plain text on loading and replaced by its
    // sealed form on the next save.
    account("SmtpAuthPass=plain-old-pw\r\n");
    clsMail mail;
    ASSERT_TRUE(mail.LoadMailAccount());
    EXPECT_EQ(mail.SmtpAuthPass(), "plain-old-pw");
    ASSERT_TRUE(mail.SaveMailAccount());
    const QString sealed = stored("SmtpAuthPass");
    EXPECT_TRUE(sealed.startsWith("enc1:")) << sealed.toStdString();
    EXPECT_FALSE(m_data.read("mail_account.ini").contains("plain-old-pw"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(clsUserSecret::KeyFilePath()).constData(), &st), 0);
    // The key opens the stored password, so only the file's owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    clsMail again;
    ASSERT_TRUE(again.LoadMailAccount());
    EXPECT_EQ(again.SmtpAuthPass(), "plain-old-pw");

    // Another user's key (or a damaged value) gives "" and a line without
    // the secret; the load itself goes on.
    clsUserSecret::setKeyFilePath(m_data.file("other/mail_secret.key"));
    // Called for its side effect: it makes a key at the new path, so that the load below meets a
    // wrong key and not a missing one.
    clsUserSecret::Protect("make-the-other-key");
    clsMail other;
    m_debugFrom = gLogDebug.Count();
    ASSERT_TRUE(other.LoadMailAccount());
    EXPECT_EQ(other.SmtpAuthPass(), "");
    ASSERT_EQ(debug().size(), 1);
    EXPECT_TRUE(debug()[0].startsWith("001\tclsUserSecret.Unprotect()Err=")) << debug()[0].toStdString();
    // The first five characters are the enc1: prefix; not even the sealed part after it may reach
    // the log.
    EXPECT_FALSE(debug()[0].contains(sealed.mid(5)));
}

TEST_F(clsMailTest, EmptyServerReturnsItsMessageWithoutALogLine)
{
    clsMail mail;
    // The three fields of the recipient list are one TO address and the markers cc and bcc with
    // nothing after them.
    EXPECT_EQ(mail.mySendMail("a@example.com\tcc\tbcc", "s", "b", ""), kNoServer);
    EXPECT_TRUE(debug().isEmpty());
}

TEST_F(clsMailTest, SendsWithTheAccountAndKeepsACopy)
{
    // The user name ends at the first colon, so the password is pw:1; it shows that a colon inside
    // a password survives the login.
    SmtpTestServer server({"--tls", "--auth", "kanri:pw:1"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // The client checks the server's certificate, so the test server's own one has to be made
    // known before connecting.
    useCaFile(server.CertFile());
    clsMail mail;
    mail.setMyName("現場");
    mail.setMyMailAddress("site@example.com");
    mail.setSmtpServer("127.0.0.1");
    mail.setSmtpPort(QString::number(server.Port()));
    mail.setIsSmtpAuth(true);
    mail.setSmtpAuthUser("kanri");
    mail.setSmtpAuthPass("pw:1");
    mail.setSmtpAuthWay("CRAM-MD5");
    // Sending leaves its copy in this directory, which is the one listed below.
    mail.setMailDirSend(gGetMailSendDir());
    EXPECT_EQ(mail.mySendMail("A<a@example.com>\tcc\tbcc", "件名", "本文", ""), QString());
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_EQ(server.Mails()[0].meta.value("auth").toString(), "CRAM-MD5");

    // An empty string means success. The list holds bare file names, so the directory has to be
    // put in front before reading.
    ASSERT_EQ(mail.mySortMail(gGetMailSendDir(), "", 0, 0), QString());
    ASSERT_EQ(mail.myRetList().size(), 1);
    ASSERT_TRUE(mail.myReadMail(gGetMailSendDir() + mail.myRetList().first()));
    EXPECT_EQ(mail.MailSubject(), "件名");
    EXPECT_EQ(mail.MailTo(), "\"A\" <a@example.com>");
    EXPECT_EQ(mail.MailFrom(), "現場 <site@example.com>");
    EXPECT_EQ(mail.MailBody(), "本文");
    // The date is that of the run, so only its length is checked: yyyy/MM/dd hh:mm:ss has 19
    // characters.
    EXPECT_EQ(mail.MailDate().size(), 19) << mail.MailDate().toStdString();

    // A wrong password: the raw text in the debug log, never the password.
    mail.setSmtpAuthPass("wrong-pw");
    // Sending again with the same object and only the password changed; the server's refusal comes
    // back as the result, and the same text goes to the log.
    const QString result = mail.mySendMail("A<a@example.com>\tcc\tbcc", "件名", "本文", "");
    EXPECT_FALSE(result.isEmpty());
    ASSERT_EQ(debug().size(), 1);
    EXPECT_EQ(debug()[0], "001\t" + result);
    EXPECT_FALSE(debug()[0].contains("wrong-pw"));
}

TEST_F(clsMailTest, MessagesAreChosenByKindAndNumbered)
{
    using Kind = clsMailResult::Kind;
    const struct
    {
        Kind kind;
        QString text;
        qint32 number;
    } cases[] = {
        {Kind::HostNotFound, kNotFound, 101},
        {Kind::NoAnswer, kNoAnswer, 102},
        {Kind::NoServer, kNoServer, 1},
    };
    clsMail mail;
    for (const auto &c : cases) {
        // The cause passed in does not show in the message for these kinds; it is kept for the
        // log.
        EXPECT_EQ(clsMailResult(c.kind, "cause").Message(), c.text);
        EXPECT_EQ(mail.myGetErrNumFromMsg(c.text), c.number);
    }
    EXPECT_EQ(mail.myGetErrNumFromMsg(kBadUser), 114);
    // A text that is not among the known messages gives 1, the same number as the missing server
    // name, so 1 alone does not tell the two apart.
    EXPECT_EQ(mail.myGetErrNumFromMsg("550 rejected"), 1);
    // Unknown host through the account: its message, and the cause logged.
    mail.setMyMailAddress("o@example.com");
    // Names under .invalid are reserved and do not resolve, so the lookup fails without depending
    // on a real host.
    mail.setSmtpServer("no-such-host.invalid");
    EXPECT_EQ(mail.mySendMail("a@example.com\tcc\tbcc", "s", "b", ""), kNotFound);
    ASSERT_EQ(debug().size(), 1);
    // The log adds the cause in brackets after the message, while the caller gets the message
    // alone.
    EXPECT_TRUE(debug()[0].startsWith("001\t" + kNotFound + " (")) << debug()[0].toStdString();
    EXPECT_TRUE(debug()[0].contains("no-such-host.invalid")) << debug()[0].toStdString();
}

TEST_F(clsMailTest, EveryPasswordLineIsSealedOrRemovedBySaving)
{
    // Three passwords belong to MailAccount: a plain line, one with another case and spaces around
    // it, and one under a repeated section heading. The fourth belongs to another section.
    account("SmtpAuthPass=first-pw\r\nMyName=x\r\n smtpauthpass = second-pw\r\n[Other]\r\nSmtpAuthPass=kept\r\n"
            "[MailAccount]\r\nSmtpAuthPass=third-pw\r\n");
    clsMail mail;
    ASSERT_TRUE(mail.LoadMailAccount());
    // With several lines for the same key the first one counts.
    EXPECT_EQ(mail.SmtpAuthPass(), "first-pw");
    ASSERT_TRUE(mail.SaveMailAccount());
    const QByteArray file = m_data.read("mail_account.ini");
    for (const char *plain : {"first-pw", "second-pw", "third-pw"})
        EXPECT_FALSE(file.contains(plain)) << file.constData();
    EXPECT_TRUE(file.contains("[Other]\r\nSmtpAuthPass=kept\r\n")) << file.constData();
    // One sealed line in MailAccount and the untouched one in Other; the duplicates are gone
    // rather than sealed as well.
    EXPECT_EQ(file.count("SmtpAuthPass="), 2) << file.constData();
    clsMail again;
    ASSERT_TRUE(again.LoadMailAccount());
    EXPECT_EQ(again.SmtpAuthPass(), "first-pw");
}

TEST_F(clsMailTest, SortMailKeepsOrEmptiesTheListAsTold)
{
    m_data.write("box/a.eml", "From: <a@example.com>\r\nSubject: x\r\nDate: Thu, 01 Jan 2009 12:00:00 +0900\r\n\r\n");
    clsMail mail;
    ASSERT_EQ(mail.mySortMail(m_data.file("box"), "a@example.com", 1, 0), QString());
    EXPECT_EQ(mail.myRetList(), QStringList{"a.eml"});
    // A failing listing keeps the list; a sort other than 0 or 1 empties it.
    EXPECT_FALSE(mail.mySortMail(m_data.file("box/a.eml"), "", 0, 0).isEmpty());
    // The path given was that of a file, which cannot be listed; the names from the earlier
    // listing remain.
    EXPECT_EQ(mail.myRetList(), QStringList{"a.eml"});
    // An unsupported sort also returns the empty string, so the result alone does not tell it from
    // a listing that found nothing.
    EXPECT_EQ(mail.mySortMail(m_data.file("box"), "", 2, 0), QString());
    EXPECT_TRUE(mail.myRetList().isEmpty());
}

TEST_F(clsMailTest, ReadMailFailureKeepsFieldsAndLogsTwoLines)
{
    m_data.write("a.eml", "Subject: =?UTF-8?B?5Lu25ZCN?=\r\nDate: Thu, 01 Jan 2009 12:00:00 +0900\r\n\r\nx");
    clsMail mail;
    ASSERT_TRUE(mail.myReadMail(m_data.file("a.eml")));
    EXPECT_EQ(mail.MailSubject(), "件名");
    m_debugFrom = gLogDebug.Count();
    EXPECT_FALSE(mail.myReadMail(m_data.file("missing.eml")));
    // After a failed read the fields still describe the mail read before, so a caller has to go by
    // the return value.
    EXPECT_EQ(mail.MailSubject(), "件名");
    EXPECT_EQ(mail.MailBody(), "x");
    ASSERT_EQ(debug().size(), 2);
    EXPECT_TRUE(debug()[0].startsWith("001\tmyReadMail()Fail=")) << debug()[0].toStdString();
    EXPECT_EQ(debug()[1], "001\tfilename=" + m_data.file("missing.eml"));
}

// The listing's fields, subject and date, come from the header alone (as
// the listing read it, or from the file for a mail it did not list): what
// a whole read gives (a mail without a date in its header has none).
TEST_F(clsMailTest, AListedMailsFieldsComeFromItsHeader)
{
    // Covers an encoded sender and subject, and a To field folded onto a second line.
    m_data.write("box/a.eml", "From: =?UTF-8?B?54++5aC0?= <site@example.com>\r\nTo: \"A\" <a@example.com>,\r\n"
                              " <b@example.com>\r\nSubject: =?UTF-8?B?5Lu25ZCN?=\r\n"
                              "Date: Thu, 01 Jan 2009 12:00:00 +0900\r\n\r\nbody\r\n");
    // The header ends at the blank line, so the Date text after it must not be taken for the
    // mail's date.
    m_data.write("box/b.eml", "From: <o@example.com>\r\nSubject: plain\r\n\r\nDate: in the body\r\n");
    // Copies the program did not write: a date only in the body, LF line
    // ends, a field name in another case, the date on the first line.
    m_data.write("box/d.eml", "Subject: d\r\n\r\nDate: Sat, 03 Jan 2009 12:00:00 +0900\r\n");
    m_data.write("box/e.eml", "Subject: e\nDate: Sun, 04 Jan 2009 12:00:00 +0900\n\ne\n");
    m_data.write("box/f.eml", "Subject: f\r\nDaTe: Mon, 05 Jan 2009 12:00:00 +0900\r\n\r\nf\r\n");
    m_data.write("box/g.eml", "Date: Tue, 06 Jan 2009 12:00:00 +0900\r\nSubject: g\r\n\r\ng\r\n");
    m_data.write("other/c.eml", "Subject: c\r\nDate: Fri, 02 Jan 2009 12:00:00 +0900\r\n\r\nc\r\n");
    clsMail mail;
    ASSERT_EQ(mail.mySortMail(m_data.file("box"), "", 0, 0), QString());
    QStringList paths;
    for (const QString &name : mail.myRetList())
        paths << m_data.file("box/" + name);
    // The six files in box; c.eml lies in another directory and is added by hand as the mail that
    // was not listed.
    ASSERT_EQ(paths.size(), 6);
    paths << m_data.file("other/c.eml");
    const QHash<QString, QString> dates{{"a.eml", "2009/01/01 12:00:00"}, {"b.eml", ""},
                                        {"c.eml", "2009/01/02 12:00:00"}, {"d.eml", ""},
                                        {"e.eml", "2009/01/04 12:00:00"}, {"f.eml", "2009/01/05 12:00:00"},
                                        {"g.eml", "2009/01/06 12:00:00"}};
    const QByteArray oldTz = qgetenv("TZ");
    // The guard also runs when an ASSERT leaves the test early. An empty old value is restored by
    // unsetting TZ, and tzset makes the C library take up the change.
    const auto restoreTz = qScopeGuard([&] {
        if (oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    });
    // The mails carry +0900, so in this zone the expected times equal the ones written in the
    // files.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // The whole read comes first and its subject and date become the expected values for the
        // header read of the same file.
        ASSERT_TRUE(mail.myReadMail(path));
        const QString subject = mail.MailSubject();
        const QString date = mail.MailDate();
        EXPECT_EQ(date, dates.value(QFileInfo(path).fileName()));
        ASSERT_TRUE(mail.myReadMailHeader(path));
        EXPECT_EQ(mail.MailSubject(), subject);
        EXPECT_EQ(mail.MailDate(), date);
        // The header read also empties the fields it does not fill; otherwise the recipient,
        // sender and body of the whole read just before would still show.
        EXPECT_EQ((QStringList{mail.MailTo(), mail.MailFrom(), mail.MailBody()}), (QStringList{"", "", ""}));
    }
    EXPECT_FALSE(mail.myReadMailHeader(m_data.file("box/missing.eml")));
}

// Puts back the process-wide time zone after each date test, even when an ASSERT ended it early.
class clsMailDate : public clsMailTest
{
protected:
    void SetUp() override
    {
        clsMailTest::SetUp();
        m_oldTz = qgetenv("TZ");
    }
    void TearDown() override
    {
        if (m_oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldTz);
        tzset();
        clsMailTest::TearDown();
    }
    QByteArray m_oldTz;
};

TEST_F(clsMailDate, DateLineConvertsToLocalTime)
{
    // A date without a zone is taken as local time already, and tabs or double spaces between the
    // parts are allowed. For +0530, 12:34:56 is 07:04:56 UTC and 16:04:56 in Tokyo; for -0500,
    // 23:00 on 31 December is 04:00 UTC and 13:00 on 1 January.
    const struct
    {
        const char *tz;
        QByteArray date;
        QString local;
    } cases[] = {
        {"Asia/Tokyo", "Thu, 01 Jan 2009 12:34:56 +0000", "2009/01/01 21:34:56"},
        {"Asia/Tokyo", "1 Jan 2009 12:34:56", "2009/01/01 12:34:56"},
        {"Asia/Tokyo", "Thu,\t01 Jan 2009  12:34:56 +0530", "2009/01/01 16:04:56"},
        {"Asia/Tokyo", "Thu, 31 Dec 2009 23:00:00 -0500", "2010/01/01 13:00:00"},
        // The offset in force at that moment: summer time in July.
        {"Europe/Berlin", "Wed, 01 Jul 2009 12:00:00 +0000", "2009/07/01 14:00:00"},
        {"Europe/Berlin", "Thu, 01 Jan 2009 12:00:00 +0000", "2009/01/01 13:00:00"},
    };
    for (const auto &c : cases) {
        qputenv("TZ", c.tz);
        // Changing the variable alone is not enough: the C library has to read it again before the
        // next conversion.
        tzset();
        m_data.write("m.eml", "From: <a@example.com>\r\nDate: " + c.date + "\r\n\r\nx\r\n");
        EXPECT_EQ(clsMail::myReadDate(m_data.file("m.eml")), c.local) << c.date.constData();
    }
    EXPECT_TRUE(debug().isEmpty());
}

TEST_F(clsMailDate, UnreadableDatesGiveEmptyWithOneLine)
{
    // A zone given by name is refused, as are a line cut off after the year and a day 32. The last
    // two zones test the limits of the number itself: -2147483648 has no positive counterpart in
    // 32 bits, and the other does not fit in them at all.
    for (const QByteArray &text : {QByteArray("From: x\r\nDate: Thu, 01 Jan 2009 12:34:56 GMT\r\n\r\n"),
                                  QByteArray("From: x\r\nDate: Thu, 01 Jan 2009"),
                                  QByteArray("From: x\r\nDate: 32 Jan 2009 12:00:00\r\n"),
                                  // Zones no number of four digits can hold.
                                  QByteArray("From: x\r\nDate: Thu, 01 Jan 2009 12:34:56 -2147483648\r\n"),
                                  QByteArray("From: x\r\nDate: Thu, 01 Jan 2009 12:34:56 +99999999999\r\n")}) {
        m_data.write("m.eml", text);
        m_debugFrom = gLogDebug.Count();
        EXPECT_EQ(clsMail::myReadDate(m_data.file("m.eml")), QString()) << text.constData();
        ASSERT_EQ(debug().size(), 1);
        EXPECT_TRUE(debug()[0].startsWith("001\tclsMail.myReadDate()Err=")) << debug()[0].toStdString();
    }
}

} // namespace
