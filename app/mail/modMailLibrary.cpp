#include "mail/modMailLibrary.h"

#include "mail/clsMailFile.h"
#include "mail/clsMailMessage.h"
#include "mail/clsSmtpTransport.h"

#include "core/clsAtomicFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modTextCheckTool.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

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

clsMailResult SendMail(clsSmtpTransport server, clsMailMessage mail, const QString &saveDir)
{
    using Kind = clsMailResult::Kind;
    if (!gIsSendableAddress(mail.From.address))
        return clsMailResult(Kind::BadSetting, QStringLiteral("送信者のメールアドレスが不正です: ") + mail.From.address);

    clsMailResult skipped;
    server.Recipients.clear();
    for (QList<clsMailMessage::Address> *list : {&mail.To, &mail.Cc, &mail.Bcc}) {
        QList<clsMailMessage::Address> kept;
        for (clsMailMessage::Address a : *list) {
            a.address = gNarrowText(a.address).trimmed();
            if (!gIsSendableAddress(a.address)) {
                skipped.Skips.append({a.address, clsMailResult::SkipKind::BadAddress, QString()});
                continue;
            }
            kept.append(a);
            server.Recipients.append(a.address);
        }
        *list = kept;
    }
    if (server.Recipients.isEmpty()) {
        skipped.kind = Kind::NoRecipient;
        return skipped;
    }

    if (!mail.Date.isValid())
        mail.Date = QDateTime::currentDateTime();
    server.EnvelopeFrom = mail.From.address;
    server.Message = mail.ToBytes(false);
    clsMailResult result = server.Send();
    result.Skips = skipped.Skips + result.Skips;
    if (result.IsSent())
        mySaveCopy(saveDir, mail.ToBytes(true));
    return result;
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
