#include "mail/modMailLibrary.h"

#include "mail/clsMailFile.h"
#include "mail/clsMailMessage.h"
#include "mail/clsSmtpTransport.h"

#include "core/clsAtomicFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

const QString kSaveMarker = QStringLiteral(">#save ");

QString myNewCopyName(const QString &folder)
{
    static int serial = 0;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (;;) {
        const QString name = QStringLiteral("%1-%2.eml").arg(stamp).arg(++serial, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(gPathJoin(folder, name)))
            return name;
    }
}

void mySaveCopy(const QString &folder, const QByteArray &bytes)
{
    if (folder.isEmpty())
        return;
    const QString path = gPathJoin(folder, myNewCopyName(folder));
    clsAtomicFile file(path);
    if (!file.Replace(bytes))
        gLogDebug.Add(1, QStringLiteral("SendMail()SaveErr=") + file.ErrorString() + QStringLiteral(" file=") + path);
}

} // namespace

bool gIsSendableAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > 254)
        return false;
    for (const QChar c : address) {
        const ushort u = c.unicode();
        if (u <= 0x20 || u >= 0x7f)
            return false;
        if (QStringLiteral("<>()[]\\,;:\"").contains(c))
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return false;
    const QString domain = address.mid(at + 1);
    if (domain.isEmpty())
        return false;
    for (const QString &label : domain.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.startsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-')))
                return false;
        }
    }
    return true;
}

QString SendMail(const QString &strServer, const QString &strTo, const QString &strFrom,
                 const QString &strSubject, const QString &strBody, const QString &strFile)
{
    if (!strFile.isEmpty())
        return QStringLiteral("添付ファイルの送信には対応していません。");

    clsSmtpTransport smtp;
    const qsizetype colon = strServer.lastIndexOf(QLatin1Char(':'));
    smtp.Host = (colon < 0 ? strServer : strServer.left(colon)).trimmed();
    const QString portText = colon < 0 ? QString() : strServer.mid(colon + 1).trimmed();
    if (smtp.Host.isEmpty())
        return QStringLiteral("送信（SMTP）サーバー名が設定されていません。");
    if (!portText.isEmpty()) {
        bool ok = false;
        smtp.Port = portText.toInt(&ok);
        if (!ok || smtp.Port < 1 || smtp.Port > 65535)
            return QStringLiteral("送信サーバーのポート番号が不正です: ") + portText;
    }

    // The sender and the credentials.
    const QStringList senderParts = strFrom.split(QLatin1Char('\t'));
    clsMailMessage mail;
    mail.From = clsMailMessage::ParseAddress(senderParts.value(0));
    if (!gIsSendableAddress(mail.From.address))
        return QStringLiteral("送信者のメールアドレスが不正です: ") + mail.From.address;
    if (senderParts.size() > 1) {
        const QString credentials = senderParts.at(1);
        const qsizetype sep = credentials.indexOf(QLatin1Char(':'));
        smtp.User = sep < 0 ? credentials : credentials.left(sep);
        smtp.Password = sep < 0 ? QString() : credentials.mid(sep + 1);
        smtp.AuthWay = senderParts.value(2).trimmed().toUpper();
        if (smtp.AuthWay.isEmpty())
            smtp.AuthWay = QStringLiteral("LOGIN");
        if (smtp.AuthWay != QLatin1String("LOGIN") && smtp.AuthWay != QLatin1String("PLAIN")
            && smtp.AuthWay != QLatin1String("CRAM-MD5"))
            return QStringLiteral("SMTP認証の方式が不正です: ") + smtp.AuthWay;
        if (smtp.User.isEmpty())
            return QStringLiteral("SMTP認証のユーザーIDが設定されていません。");
    }

    // The recipients.
    QString saveDir;
    QList<clsMailMessage::Address> *target = &mail.To;
    for (const QString &entry : strTo.split(QLatin1Char('\t'))) {
        if (entry.startsWith(kSaveMarker)) {
            saveDir = entry.mid(kSaveMarker.size());
            continue;
        }
        if (entry == QLatin1String("cc")) {
            target = &mail.Cc;
            continue;
        }
        if (entry == QLatin1String("bcc")) {
            target = &mail.Bcc;
            continue;
        }
        if (entry.trimmed().isEmpty())
            continue;
        const clsMailMessage::Address a = clsMailMessage::ParseAddress(entry);
        if (!gIsSendableAddress(a.address))
            return QStringLiteral("宛先のメールアドレスが不正です: ") + a.address;
        target->append(a);
        smtp.Recipients.append(a.address);
    }
    if (smtp.Recipients.isEmpty())
        return QStringLiteral("宛先が指定されていません。");

    mail.Subject = strSubject;
    mail.Body = strBody;
    mail.Date = QDateTime::currentDateTime();
    smtp.EnvelopeFrom = mail.From.address;
    smtp.Message = mail.ToBytes(false);
    const QString result = smtp.Send();
    if (!result.isEmpty())
        return result;
    mySaveCopy(saveDir, mail.ToBytes(true));
    return QString();
}

QString SortMailHeaders(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                        std::vector<SortedMail> &mails)
{
    mails.clear();
    const bool bySubject = strKey.compare(QLatin1String("Subject"), Qt::CaseInsensitive) == 0;
    if (!bySubject && strKey.compare(QLatin1String("Date"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("並べ替えの項目が不正です: ") + strKey;
    QString filterField;
    QString filterAddress;
    if (!strFilter.isEmpty()) {
        const qsizetype eq = strFilter.indexOf(QLatin1String(":="));
        if (eq <= 0)
            return QStringLiteral("絞り込みの条件が不正です: ") + strFilter;
        filterField = strFilter.left(eq);
        filterAddress = clsMailMessage::ParseAddress(strFilter.mid(eq + 2)).address;
    }
    const QFileInfo dirInfo(strDir);
    if (!dirInfo.exists())
        return QString();
    if (!dirInfo.isDir())
        return QStringLiteral("メールのフォルダーではありません: ") + strDir;
    QDir dir(strDir);
    if (!dir.isReadable())
        return QStringLiteral("メールのフォルダーを読めません: ") + strDir;

    struct Row
    {
        SortedMail mail;
        QString subject;
        qint64 when;
    };
    std::vector<Row> rows;
    const QStringList names = dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    rows.reserve(names.size());
    clsMailFile mail;
    for (const QString &name : names) {
        if (!mail.Load(dir.filePath(name), true).isEmpty())
            continue;
        if (!filterField.isEmpty()
            && clsMailMessage::ParseAddress(mail.Header(filterField)).address.compare(filterAddress, Qt::CaseInsensitive)
                != 0)
            continue;
        Row r{SortedMail{name, mail}, QString(), 0};
        if (bySubject) {
            r.subject = mail.Header(QStringLiteral("Subject"));
        } else {
            const auto when = clsMailFile::ParseDate(mail.Header(QStringLiteral("Date")));
            r.when = when ? when->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            r.mail.dateRead = true;
            r.mail.date = when;
        }
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (bySubject) {
            const int c = a.subject.compare(b.subject);
            if (c != 0)
                return c < 0;
        } else if (a.when != b.when) {
            return a.when < b.when;
        }
        return a.mail.name < b.mail.name;
    });
    if (intOption != 0)
        std::reverse(rows.begin(), rows.end());
    mails.reserve(rows.size());
    for (Row &r : rows)
        mails.push_back(std::move(r.mail));
    return QString();
}

QVariant SortMail(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                  qint32 reserved)
{
    Q_UNUSED(reserved);
    std::vector<SortedMail> mails;
    const QString failure = SortMailHeaders(strDir, strKey, intOption, strFilter, mails);
    if (!failure.isEmpty())
        return failure;
    QStringList out;
    out.reserve(qsizetype(mails.size()));
    for (const SortedMail &m : mails)
        out.append(m.name);
    return out;
}

QVariant ReadMail(const QString &strFileName, const QString &strFields, const QString &reserved)
{
    Q_UNUSED(reserved);
    clsMailFile mail;
    const QString failure = mail.Load(strFileName, false);
    if (!failure.isEmpty())
        return QStringLiteral("メールを読めません: ") + failure;
    QStringList out;
    for (const QString &field : strFields.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString f = field.trimmed();
        const QString label = f.left(1).toUpper() + f.mid(1).toLower();
        out.append(label + QStringLiteral(": ") + mail.Header(f));
    }
    out.append(QStringLiteral("Body: ") + mail.Body());
    return out;
}
