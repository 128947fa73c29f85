#pragma once

// The mail account ("mail_account.ini" in the data folder) and the only
// caller of the mail library: sends one mail, lists and reads the sent
// copies, turns the library's failures into messages for the user and
// converts a mail's "Date:" into local time. Every user makes its own
// object; nothing is shared.
//
// The SMTP password is held in clear only in memory: the file holds it
// sealed for the user (see clsUserSecret), a plain value of an earlier
// version is read as it is and sealed by the next save, and it is never
// logged.

#include "mail/clsMailMessage.h"
#include "mail/clsMailResult.h"
#include "mail/modMailLibrary.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class clsMail
{
public:
    bool LoadMailAccount();
    // Every key of the account; a second "SmtpAuthPass" line (of an older
    // file) is removed, so that no copy of the password stays in clear.
    [[nodiscard]] bool SaveMailAccount();
    // The account file: the data folder followed by "mail_account.ini".
    static QString AccountFileName();

    QString MyName() const { return m_myName; }
    void setMyName(const QString &v) { m_myName = v; }
    QString MyMailAddress() const { return m_myMailAddress; }
    void setMyMailAddress(const QString &v) { m_myMailAddress = v; }
    // The folder (ending in "/") of the sent copies; never stored.
    QString MailDirSend() const { return m_mailDirSend; }
    void setMailDirSend(const QString &v) { m_mailDirSend = v; }
    QString SmtpServer() const { return m_smtpServer; }
    void setSmtpServer(const QString &v) { m_smtpServer = v; }
    QString SmtpPort() const { return m_smtpPort; }
    void setSmtpPort(const QString &v) { m_smtpPort = v; }
    bool IsSmtpAuth() const { return m_isSmtpAuth; }
    void setIsSmtpAuth(bool v) { m_isSmtpAuth = v; }
    QString SmtpAuthUser() const { return m_smtpAuthUser; }
    void setSmtpAuthUser(const QString &v) { m_smtpAuthUser = v; }
    QString SmtpAuthPass() const { return m_smtpAuthPass; }
    void setSmtpAuthPass(const QString &v) { m_smtpAuthPass = v; }
    QString SmtpAuthWay() const { return m_smtpAuthWay; }
    void setSmtpAuthWay(const QString &v) { m_smtpAuthWay = v; }
    bool IsDivSend() const { return m_isDivSend; }
    void setIsDivSend(bool v) { m_isDivSend = v; }
    qint32 DivCount() const { return m_divCount; }
    void setDivCount(qint32 v) { m_divCount = v; }
    qint32 DivInterval() const { return m_divInterval; }
    void setDivInterval(qint32 v) { m_divInterval = v; }
    qint16 InetConnectWay() const { return m_inetConnectWay; }
    void setInetConnectWay(qint16 v) { m_inetConnectWay = v; }

    // The fields of the mail read last by myReadMail.
    QString MailSubject() const { return m_mailSubject; }
    QString MailTo() const { return m_mailTo; }
    QString MailFrom() const { return m_mailFrom; }
    QString MailDate() const { return m_mailDate; }
    QString MailBody() const { return m_mailBody; }

    // Sends one mail from the account's sender through its server (one
    // session; a recipient that cannot be sent or that the server refuses
    // costs only its own mail) and keeps the copy in MailDirSend. Every
    // failure is also written to the debug log, never the password.
    clsMailResult SendMessage(clsMailMessage mail);
    // The same for a recipient text of clsMailItems::GetTabList: "" when
    // the mail went to every recipient, else the messages for the user.
    QString mySendMail(const QString &strTo, const QString &strSubject, const QString &strBody,
                       const QString &strFile);
    bool myReadMail(const QString &strFileName);
    // The same for the fields a listing shows, the subject and the date
    // (the recipients, the sender and the body stay ""), from the header
    // alone: as the last mySortMail read it when it listed the file, else
    // read from the file.
    bool myReadMailHeader(const QString &strFileName);
    // Fills the file list with the mail files of strDir: intSort 0 by date,
    // 1 by subject; intOption 0 ascending, else descending; strMailAddress
    // not "" keeps the mails from that sender. "" on success.
    QString mySortMail(const QString &strDir, const QString &strMailAddress, qint32 intSort, qint32 intOption);
    QStringList &myRetList() { return m_fileList; }
    qint32 myGetErrNumFromMsg(const QString &strMsg) const;

    // The file list, for range-for.
    QStringList::const_iterator begin() const { return m_fileList.cbegin(); }
    QStringList::const_iterator end() const { return m_fileList.cend(); }

    // The "Date:" of a mail file in local time, "yyyy/mm/dd hh:nn:ss"; ""
    // when there is none or it does not convert. Read from the header as a
    // listing reads it (the first "Date:" field, any case, any line end).
    static QString myReadDate(const QString &strFileName);

private:
    void myCreateSendDir() const;
    // A "Date:" value in local time, "yyyy/mm/dd hh:nn:ss"; KvError with the
    // reason when it does not convert.
    static QString myLocalDateText(const QString &strValue);
    // The date of a mail as read from its header, in local time; "" (with
    // its debug line) when it has none or it does not convert.
    static QString myDateText(const SortedMail &mail);
    clsMailResult mySend(clsMailMessage mail) const;
    // A moment in local time, "yyyy/mm/dd hh:nn:ss".
    static QString myLocalText(const QDateTime &utc);

    QString m_myName;
    QString m_myMailAddress;
    QString m_mailDirSend;
    QString m_smtpServer;
    QString m_smtpPort = QStringLiteral("25");
    bool m_isSmtpAuth = false;
    QString m_smtpAuthUser;
    QString m_smtpAuthPass;
    QString m_smtpAuthWay = QStringLiteral("LOGIN");
    bool m_isDivSend = false;
    qint32 m_divCount = 0;
    qint32 m_divInterval = 0;
    qint16 m_inetConnectWay = 0;
    QString m_mailSubject;
    QString m_mailTo;
    QString m_mailFrom;
    QString m_mailDate;
    QString m_mailBody;
    // The headers of the mails the last mySortMail listed, by file name.
    QString m_listedDir;   // cleaned, ending in "/"
    QHash<QString, SortedMail> m_listedHeaders;
    QStringList m_fileList;
};
