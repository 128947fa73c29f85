#include "mail/clsMail.h"

#include "mail/clsMailFile.h"
#include "mail/clsUserSecret.h"
#include "mail/modMailLibrary.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

const QString kSection = QStringLiteral("MailAccount");

const QString kNoServer = QStringLiteral("送信（SMTP）サーバー名が設定されていません。");
const QString kNotFound =
    QStringLiteral("メールサーバーが見つかりませんでした。サーバー名が間違っていないか確認してください。");
const QString kNoAnswer = QStringLiteral(
    "接続先メールサーバーから応答がありません。接続先メールサーバーに障害があるか設定が間違っています。");
const QString kBadUser = QStringLiteral("受信メールサーバーへログインするときのユーザーIDが間違っている可能性があります。");

QString myAccountFile()
{
    return gGetDataDir() + QStringLiteral("mail_account.ini");
}

} // namespace

bool clsMail::LoadMailAccount()
{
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
                            m_smtpAuthPass = clsUserSecret::Unprotect(text("SmtpAuthPass", ""));
                            m_smtpAuthWay = text("SmtpAuthWay", "LOGIN");
                            m_isDivSend = gIniTextToFlag(text("IsDivSend", "0"));
                            m_divCount = gIniTextToLong(text("DivCount", "20"));
                            m_divInterval = gIniTextToLong(text("DivInterval", "10"));
                            m_inetConnectWay = gIniTextToInt(text("InetConnectWay", "0"));
                        });
}

bool clsMail::SaveMailAccount()
{
    return gTrapIniSave(QStringLiteral("clsMail.SaveMailAccount() Err = "), myAccountFile(), kSection,
                        [this](clsIniFile &ini) {
                            // Sealed first: a key that cannot be had fails the
                            // save before anything is written.
                            const QString pass = clsUserSecret::Protect(m_smtpAuthPass);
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
    QDir().mkdir(m_mailDirSend);
}

QString clsMail::mySendMail(const QString &strTo, const QString &strSubject, const QString &strBody,
                            const QString &strFile)
{
    if (m_smtpServer.isEmpty())
        return kNoServer;
    try {
        QString sender = m_myName + QLatin1Char('<') + m_myMailAddress + QLatin1Char('>');
        if (m_isSmtpAuth)
            sender += QLatin1Char('\t') + m_smtpAuthUser + QLatin1Char(':') + m_smtpAuthPass + QLatin1Char('\t')
                + m_smtpAuthWay;
        myCreateSendDir();
        const QString result = SendMail(m_smtpServer + QLatin1Char(':') + m_smtpPort,
                                        strTo + QStringLiteral("\t>#save ") + m_mailDirSend, sender, strSubject,
                                        strBody, strFile);
        if (result.isEmpty())
            return QString();
        gLogDebug.Add(1, result);
        return myConvErrMsg(result);
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.mySendMail()Err=") + gErrorDescription(e));
        return QStringLiteral("メールの送信途中で予期せぬエラーが発生しました。");
    }
}

QString clsMail::myConvErrMsg(const QString &strMsg)
{
    QString out = strMsg;
    if (strMsg.contains(QLatin1String("11001")))
        out = kNotFound;
    if (strMsg.contains(QLatin1String("11004")))
        out = kNotFound;
    if (strMsg.contains(QLatin1String("10060")))
        out = kNoAnswer;
    if (strMsg.contains(QLatin1String("POP3 error -ERR invalid user/password"))
        || strMsg.contains(QLatin1String("POP3 error -ERR not a valid user")))
        out = kBadUser;
    return out;
}

qint32 clsMail::myGetErrNumFromMsg(const QString &strMsg) const
{
    try {
        if (strMsg == kNotFound)
            return 101;
        if (strMsg == kNoAnswer)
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
        const QString filter = strMailAddress.isEmpty()
            ? QString()
            : QStringLiteral("From:=<") + strMailAddress + QLatin1Char('>');
        QString key;
        if (intSort == 0) {
            key = QStringLiteral("Date");
        } else if (intSort == 1) {
            key = QStringLiteral("Subject");
        } else {
            m_fileList.clear();
            m_listedHeaders.clear();
            return QString();
        }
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
            const QString name = m.name;
            m_listedHeaders.insert(name, std::move(m));
        }
        return QString();
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.mySortMail()Err=") + gErrorDescription(e));
        return QStringLiteral("メールリストの取得途中で予期せぬエラーが発生しました。");
    }
}

bool clsMail::myReadMail(const QString &strFileName)
{
    const QVariant result = ReadMail(strFileName, QStringLiteral("subject:to:from:date:"), QString());
    if (result.typeId() != QMetaType::QStringList) {
        gLogDebug.Add(1, QStringLiteral("myReadMail()Fail=") + result.toString());
        gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
        return false;
    }
    const QStringList list = result.toStringList();
    if (list.size() - 1 < 4) {
        gLogDebug.Add(1, QStringLiteral("myReadMail()BadArray"));
        gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
        return false;
    }
    m_mailSubject = list.at(0).mid(9);
    m_mailTo = list.at(1).mid(4);
    m_mailFrom = list.at(2).mid(6);
    m_mailDate = myReadDate(strFileName);
    m_mailBody = list.at(4).mid(6);
    return true;
}

QString clsMail::myReadDate(const QString &strFileName)
{
    try {
        const QString text = gFromCp932(gReadFileBytes(strFileName));
        const qsizetype at = text.indexOf(QLatin1String("\r\nDate:"));
        if (at < 0)
            throw KvError(QStringLiteral("Date: が見つかりません。"));
        const qsizetype start = at + 7;
        const qsizetype end = text.indexOf(QLatin1String("\r\n"), start);
        if (end < 0)
            throw KvError(QStringLiteral("Date: の行が終わっていません。"));
        return myLocalDateText(text.mid(start, end - start));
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
    return utc->toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

bool clsMail::myReadMailHeader(const QString &strFileName)
{
    const QString path = QDir::cleanPath(strFileName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const SortedMail *listed = nullptr;
    if (slash >= 0 && QStringView(path).left(slash + 1) == m_listedDir) {
        const auto found = m_listedHeaders.constFind(path.mid(slash + 1));
        if (found != m_listedHeaders.cend())
            listed = &found.value();
    }
    clsMailFile read;
    if (!listed) {
        const QString failure = read.Load(strFileName, true);
        if (!failure.isEmpty()) {
            gLogDebug.Add(1, QStringLiteral("myReadMail()Fail=") + QStringLiteral("メールを読めません: ") + failure);
            gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
            return false;
        }
    }
    const clsMailFile &mail = listed ? listed->header : read;
    m_mailSubject = mail.Header(QStringLiteral("Subject"));
    m_mailTo = mail.Header(QStringLiteral("To"));
    m_mailFrom = mail.Header(QStringLiteral("From"));
    m_mailBody.clear();
    try {
        if (!mail.HasHeader(QStringLiteral("Date")))
            throw KvError(QStringLiteral("Date: が見つかりません。"));
        if (listed && listed->dateRead && listed->date)
            m_mailDate = listed->date->toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        else
            m_mailDate = myLocalDateText(mail.Header(QStringLiteral("Date")));
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMail.myReadDate()Err=") + gErrorDescription(e));
        m_mailDate.clear();
    }
    return true;
}
