/*
 * Loads and saves the account settings, sends mails with them, and lists and reads stored mails. A
 * send checks the settings first, then builds the transport and hands the mail to the library;
 * exceptions on the way become a result for the caller. Listing fills a header cache that
 * myReadMailHeader uses to avoid opening the same files again, so a listing should come before the
 * header reads it is to speed up. The read methods put their result into shared fields, which the
 * next successful read overwrites.
 */
#include "mail/clsMail.h"

#include "mail/clsMailFile.h"
#include "mail/clsUserSecret.h"
#include "mail/modMailLibrary.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modVocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const QString kSection = QStringLiteral("MailAccount");

const QString kBadUser = QStringLiteral("受信メールサーバーへログインするときのユーザーIDが間違っている可能性があります。");

QString myAccountFile()
{
    return gGetDataDir() + QStringLiteral("mail_account.ini");
}

// Removes every "SmtpAuthPass" line of the account sections but the first,
// which the save then seals: an older file may hold more than one, and
// only the first is ever read. Works on the bytes: a section header and a
// key start their line, where no second byte of a CP932 character stands.
// False (with its debug line) when the file could not be written.
bool myDropExtraPassLines(const QString &path)
{
    // A first save has no file yet, so there is nothing to drop and the save may go on.
    if (!QFile::exists(path))
        return true;
    QByteArray bytes;
    try {
        bytes = gReadFileBytes(path);
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.SaveMailAccount() Err = ") + gErrorDescription(e));
        return false;
    }
    // Splitting at LF leaves a CR at the end of its line, so the later join with LF restores the
    // line ends unchanged.
    QList<QByteArray> lines = bytes.split('\n');
    bool inAccount = false;
    bool seen = false;
    bool changed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines.at(i).trimmed();
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            // The name is compared without case and outer blanks, so "[ MailAccount ]" counts as
            // well. Since "seen" is not reset at a header, a section that occurs twice still keeps
            // only one password line in total.
            inAccount = close > 0 && t.mid(1, close - 1).trimmed().toLower() == "mailaccount";
            continue;
        }
        const qsizetype eq = t.indexOf('=');
        if (!inAccount || eq < 0 || t.left(eq).trimmed().toLower() != "smtpauthpass")
            continue;
        if (!seen) {
            seen = true;
            continue;
        }
        // Removal moves the following line to index i; stepping back lets the loop's ++i land on
        // it. Without this, the second of two adjacent extra lines would be passed over.
        lines.removeAt(i--);
        changed = true;
    }
    // Without an extra line the file is not rewritten at all.
    if (!changed)
        return true;
    clsAtomicFile file(path);
    if (file.Replace(lines.join('\n')))
        return true;
    gLogDebug.Add(1, QStringLiteral("clsMail.SaveMailAccount() Err = ") + file.ErrorString());
    return false;
}

} // namespace

bool clsMail::LoadMailAccount()
{
    // Each key has its own default, used when the key is absent: port 25, way LOGIN, 20 mails per
    // division and an interval of 10. The two division values differ from the 0 that a new object
    // holds before loading.
    return gTrapIniLoad(QStringLiteral("clsMail.LoadMailAccount() Err = "), myAccountFile(), kSection,
                        [this](clsIniFile &ini) {
                            auto text = [&](const char *key, const char *def) {
                                return ini.ReadStr(QLatin1String(key), QLatin1String(def));
                            };
                            m_myName = text("MyName", "");
                            m_myMailAddress = text("MyMailAddress", "");
                            m_smtpServer = text("SmtpServer", "");
                            m_smtpPort = text("SmtpPort", "25");
                            m_isSmtpAuth = gIniTextToFlag(text("IsSmtpAuth", "0"));
                            m_smtpAuthUser = text("SmtpAuthUser", "");
                            // The field holds the clear password from here on; SaveMailAccount
                            // seals it again.
                            m_smtpAuthPass = clsUserSecret::Unprotect(text("SmtpAuthPass", ""));
                            m_smtpAuthWay = text("SmtpAuthWay", "LOGIN");
                            m_isDivSend = gIniTextToFlag(text("IsDivSend", "0"));
                            m_divCount = gIniTextToLong(text("DivCount", "20"));
                            m_divInterval = gIniTextToLong(text("DivInterval", "10"));
                            m_inetConnectWay = gIniTextToInt(text("InetConnectWay", "0"));
                        });
}

QString clsMail::AccountFileName()
{
    return myAccountFile();
}

bool clsMail::SaveMailAccount()
{
    // The extra lines go first, while the file is still as it was; if that fails, no account value
    // is written.
    if (!myDropExtraPassLines(myAccountFile()))
        return false;
    return gTrapIniSave(QStringLiteral("clsMail.SaveMailAccount() Err = "), myAccountFile(), kSection,
                        [this](clsIniFile &ini) {
                            // Sealed first: a key that cannot be had fails the
                            // save before anything is written.
                            const QString pass = clsUserSecret::Protect(m_smtpAuthPass);
                            // "&=" does not short-circuit, so one failed key does not keep the
                            // later ones from being written; the result is true only when all
                            // succeeded.
                            bool ok = true;
                            ok &= ini.WriteStr(QStringLiteral("MyName"), m_myName);
                            ok &= ini.WriteStr(QStringLiteral("MyMailAddress"), m_myMailAddress);
                            ok &= ini.WriteStr(QStringLiteral("SmtpServer"), m_smtpServer);
                            ok &= ini.WriteStr(QStringLiteral("SmtpPort"), m_smtpPort);
                            ok &= gWriteIniFlag(ini, QStringLiteral("IsSmtpAuth"), m_isSmtpAuth);
                            ok &= ini.WriteStr(QStringLiteral("SmtpAuthUser"), m_smtpAuthUser);
                            ok &= ini.WriteStr(QStringLiteral("SmtpAuthPass"), pass);
                            ok &= ini.WriteStr(QStringLiteral("SmtpAuthWay"), m_smtpAuthWay);
                            ok &= gWriteIniFlag(ini, QStringLiteral("IsDivSend"), m_isDivSend);
                            ok &= gWriteIniLong(ini, QStringLiteral("DivCount"), m_divCount);
                            ok &= gWriteIniLong(ini, QStringLiteral("DivInterval"), m_divInterval);
                            ok &= gWriteIniLong(ini, QStringLiteral("InetConnectWay"), m_inetConnectWay);
                            return ok;
                        });
}

void clsMail::myCreateSendDir() const
{
    if (m_mailDirSend.isEmpty())
        return;
    // mkdir makes only the last folder of the path, so its parent must exist. The result is
    // ignored: an existing folder also gives false here.
    QDir().mkdir(m_mailDirSend);
}

// Runs mySend and turns its outcome into a result without letting a std::exception out. An empty
// server name is answered at once, before any transport is set up. A result that is not complete
// is logged on one line and still returned, so the caller can tell a partly sent mail from one not
// sent at all.
clsMailResult clsMail::SendMessage(clsMailMessage mail)
{
    using Kind = clsMailResult::Kind;
    if (m_smtpServer.isEmpty())
        return clsMailResult(Kind::NoServer);
    clsMailResult result;
    try {
        result = mySend(std::move(mail));
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.mySendMail()Err=") + gErrorDescription(e));
        return clsMailResult(Kind::Unexpected);
    }
    if (!result.IsComplete()) {
        // The detail is added to the log line only when nothing was sent, there is a detail, and
        // the message does not contain it already; otherwise the line would say the same thing
        // twice.
        const QString why = result.IsSent() || result.Detail.isEmpty() || result.Message().contains(result.Detail)
            ? QString()
            : QStringLiteral(" (") + result.Detail + QLatin1Char(')');
        gLogDebug.Add(1, result.AllMessages().replace(kCrLf, QStringLiteral(" / ")) + why);
    }
    return result;
}

// Checks the settings and builds the transport before calling SendMail, so a bad setting ends the
// send without a connection. User, password and way are filled in only when authentication is on.
clsMailResult clsMail::mySend(clsMailMessage mail) const
{
    using Kind = clsMailResult::Kind;
    clsSmtpTransport server;
    server.Host = m_smtpServer.trimmed();
    const QString portText = m_smtpPort.trimmed();
    // An empty port text leaves the port that clsSmtpTransport starts with. Otherwise the trimmed
    // text must be a whole number from 1 to 65535: " 587 " gives 587, while "0", "70000" and "25a"
    // give BadSetting.
    if (!portText.isEmpty()) {
        bool ok = false;
        server.Port = portText.toInt(&ok);
        if (!ok || server.Port < 1 || server.Port > 65535)
            return clsMailResult(Kind::BadSetting, QStringLiteral("送信サーバーのポート番号が不正です: ") + portText);
    }
    if (m_isSmtpAuth) {
        server.User = m_smtpAuthUser;
        server.Password = m_smtpAuthPass;
        // Upper case makes a stored "login" match the names compared below, and an empty way
        // counts as LOGIN.
        server.AuthWay = m_smtpAuthWay.trimmed().toUpper();
        if (server.AuthWay.isEmpty())
            server.AuthWay = QStringLiteral("LOGIN");
        if (server.AuthWay != QLatin1String("LOGIN") && server.AuthWay != QLatin1String("PLAIN")
            && server.AuthWay != QLatin1String("CRAM-MD5"))
            return clsMailResult(Kind::BadSetting, QStringLiteral("SMTP認証の方式が不正です: ") + server.AuthWay);
        if (server.User.isEmpty())
            return clsMailResult(Kind::BadSetting, QStringLiteral("SMTP認証のユーザーIDが設定されていません。"));
    }
    // Replaces whatever sender the caller put into the mail: the account's name and address are
    // used for every send.
    mail.From = {m_myName, m_myMailAddress.trimmed()};
    myCreateSendDir();
    return SendMail(server, std::move(mail), m_mailDirSend);
}

QString clsMail::mySendMail(const QString &strTo, const QString &strSubject, const QString &strBody,
                            const QString &strFile)
{
    // Refused before the mail is built, so a mail is never sent without the file the caller asked
    // for.
    if (!strFile.isEmpty())
        return QStringLiteral("添付ファイルの送信には対応していません。");
    clsMailMessage mail;
    // The entries are separated by tabs, and "cc" or "bcc" switches the list for those that
    // follow: A, cc, B, bcc, C puts A in To, B in Cc and C in Bcc. The markers must match exactly;
    // "CC" would be taken as an address. Blank entries are skipped.
    QList<clsMailMessage::Address> *target = &mail.To;
    for (const QString &entry : strTo.split(QLatin1Char('\t'))) {
        if (entry == QLatin1String("cc"))
            target = &mail.Cc;
        else if (entry == QLatin1String("bcc"))
            target = &mail.Bcc;
        else if (!entry.trimmed().isEmpty())
            target->append(clsMailMessage::ParseAddress(entry));
    }
    mail.Subject = strSubject;
    mail.Body = strBody;
    return SendMessage(std::move(mail)).AllMessages();
}

// Finds the number by comparing the whole text, so a message with anything added to it gives the
// general 1. Changing the wording of kBadUser breaks the match for callers that pass the old text.
// 0 is left for an exception during the comparison.
qint32 clsMail::myGetErrNumFromMsg(const QString &strMsg) const
{
    try {
        using Kind = clsMailResult::Kind;
        if (strMsg == clsMailResult(Kind::HostNotFound).Message())
            return 101;
        if (strMsg == clsMailResult(Kind::NoAnswer).Message())
            return 102;
        if (strMsg == kBadUser)
            return 114;
        return 1;
    } catch (...) {
        return 0;
    }
}

QString clsMail::mySortMail(const QString &strDir, const QString &strMailAddress, qint32 intSort, qint32 intOption)
{
    try {
        // An empty address means no filter; otherwise the library gets the address in angle
        // brackets behind "From:=".
        const QString filter = strMailAddress.isEmpty()
            ? QString()
            : QStringLiteral("From:=<") + strMailAddress + QLatin1Char('>');
        QString key;
        if (intSort == 0) {
            key = QStringLiteral("Date");
        } else if (intSort == 1) {
            key = QStringLiteral("Subject");
        } else {
            // Any other sort number empties the list and the cache and counts as success.
            m_fileList.clear();
            m_listedHeaders.clear();
            return QString();
        }
        // The cache is emptied before the read and the file list only after it succeeded. When the
        // read fails, the earlier list therefore stays, and myReadMailHeader goes to the files for
        // its entries.
        m_listedHeaders.clear();
        m_listedDir = QDir::cleanPath(strDir) + QLatin1Char('/');
        std::vector<SortedMail> mails;
        const QString failure = SortMailHeaders(strDir, key, intOption, filter, mails);
        if (!failure.isEmpty())
            return failure;
        m_fileList.clear();
        m_fileList.reserve(qsizetype(mails.size()));
        m_listedHeaders.reserve(qsizetype(mails.size()));
        for (SortedMail &m : mails) {
            m_fileList.append(m.name);
            // The key is a copy of its own, so it does not refer into the record that is moved in
            // the same call.
            const QString name = m.name;
            m_listedHeaders.insert(name, std::move(m));
        }
        return QString();
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.mySortMail()Err=") + gErrorDescription(e));
        return QStringLiteral("メールリストの取得途中で予期せぬエラーが発生しました。");
    }
}

// Reads a whole mail into the fields. On failure it logs the reason with the file name, returns
// false and leaves the fields of the previous mail in place.
bool clsMail::myReadMail(const QString &strFileName)
{
    const QVariant result = ReadMail(strFileName, QStringLiteral("subject:to:from:date:"), QString());
    // ReadMail answers with a string list on success; any other type is taken as the text of the
    // failure.
    if (result.typeId() != QMetaType::QStringList) {
        gLogDebug.Add(1, QStringLiteral("myReadMail()Fail=") + result.toString());
        gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
        return false;
    }
    const QStringList list = result.toStringList();
    // Five entries are needed: the four headers in the order asked for, then the body at index 4.
    if (list.size() - 1 < 4) {
        gLogDebug.Add(1, QStringLiteral("myReadMail()BadArray"));
        gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
        return false;
    }
    // Each mid drops the label before the value: 9 characters are the length of "Subject: ", 4 of
    // "To: ", and 6 of "From: " and of "Body: ".
    m_mailSubject = list.at(0).mid(9);
    m_mailTo = list.at(1).mid(4);
    m_mailFrom = list.at(2).mid(6);
    // The date is taken from the file's header again instead of from entry 3, so it comes out in
    // local time in the same form as in a listing. A date that fails gives "" but does not fail
    // the read.
    m_mailDate = myReadDate(strFileName);
    m_mailBody = list.at(4).mid(6);
    return true;
}

QString clsMail::myReadDate(const QString &strFileName)
{
    SortedMail mail;
    const QString failure = ReadMailHeader(strFileName, mail);
    if (!failure.isEmpty()) {
        gLogDebug.Add(1, QStringLiteral("clsMail.myReadDate()Err=") + failure);
        return QString();
    }
    return myDateText(mail);
}

QString clsMail::myDateText(const SortedMail &mail)
{
    try {
        // Thrown only to reach the handler below, so a missing date and an unreadable one are
        // logged in the same way.
        if (!mail.hasDate)
            throw KvError(QStringLiteral("Date: が見つかりません。"));
        // A date already converted is used directly. Without one the raw value is parsed here,
        // which gives either the moment or the reason for the log.
        return mail.date ? myLocalText(*mail.date) : myLocalDateText(mail.dateValue);
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.myReadDate()Err=") + gErrorDescription(e));
        return QString();
    }
}

QString clsMail::myLocalDateText(const QString &strValue)
{
    QString why;
    const auto utc = clsMailFile::ParseDate(strValue, &why);
    if (!utc)
        throw KvError(why);
    return myLocalText(*utc);
}

QString clsMail::myLocalText(const QDateTime &utc)
{
    // The system's own conversion, without a look at the zone settings per
    // call (a listing converts thousands).
    const time_t t = time_t(utc.toSecsSinceEpoch());
    struct tm local {};
    // localtime_r returns null for a moment it cannot represent; Qt's conversion then takes over
    // with the same format.
    if (!::localtime_r(&t, &local))
        return utc.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 print as 2024/01.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text);
}

// Splits the cleaned path into folder and name and looks the name up in the last listing. The
// folder is compared as text, so another spelling, such as a relative path, merely costs a read of
// the file. A cached header is not checked against the disk: a file changed since the listing
// shows its former subject and date.
bool clsMail::myReadMailHeader(const QString &strFileName)
{
    const QString path = QDir::cleanPath(strFileName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Declared outside the block that fills it, because "mail" may point to it until the end of
    // the method.
    SortedMail read;
    const SortedMail *mail = nullptr;
    if (slash >= 0 && QStringView(path).left(slash + 1) == m_listedDir) {
        const auto found = m_listedHeaders.constFind(path.mid(slash + 1));
        if (found != m_listedHeaders.cend())
            mail = &found.value();
    }
    if (!mail) {
        const QString failure = ReadMailHeader(strFileName, read);
        if (!failure.isEmpty()) {
            gLogDebug.Add(1, QStringLiteral("myReadMail()Fail=") + QStringLiteral("メールを読めません: ") + failure);
            gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
            return false;
        }
        mail = &read;
    }
    m_mailSubject = mail->subject;
    // Emptied so that the recipients, sender and body of an earlier myReadMail do not appear
    // beside this subject.
    m_mailTo.clear();
    m_mailFrom.clear();
    m_mailBody.clear();
    m_mailDate = myDateText(*mail);
    return true;
}
