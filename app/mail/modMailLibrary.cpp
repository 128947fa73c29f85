/*
 * Sends mails through an SMTP session and reads back the mail files of a folder. SendMail filters
 * the recipient lists, makes the envelope from what is left and keeps the bytes of a mail that
 * went out. The listing half finds the mail files, loads their headers and sorts them; SortMail is
 * SortMailHeaders cut down to the names. Reading and listing report a failure as text, while
 * sending gives a result with a kind and a list of the recipients left out.
 */
#include "mail/modMailLibrary.h"

#include "mail/clsMailFile.h"
#include "mail/clsMailMessage.h"
#include "mail/clsSmtpTransport.h"

#include "core/clsAtomicFile.h"
#include "core/clsFileDescriptor.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modTextCheckTool.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Makes a file name not yet taken in the folder. The serial runs on from call to call and grows at
// each try, so two mails of the same millisecond still differ: 20130101-120000-000-0001.eml, then
// 20130101-120000-000-0002.eml.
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
        // Codes 0x21 to 0x7e pass. This shuts out spaces, CR, LF and other controls, which could
        // break a header line, as well as full-width text.
        if (u <= 0x20 || u >= 0x7f)
            return false;
        if (QStringLiteral("<>()[]\\,;:\"").contains(c))
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // indexOf gives -1 without an "@" and 0 when nothing stands before it, so one test covers
    // both; a different last index means a second "@".
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return false;
    const QString domain = address.mid(at + 1);
    if (domain.isEmpty())
        return false;
    // The split keeps empty parts, so a domain "b..c" or "b." fails on its empty label. A domain
    // of a single label passes.
    for (const QString &label : domain.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.startsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            // isLetterOrNumber also accepts letters beyond ASCII, but the loop over the whole
            // address has already refused those.
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-')))
                return false;
        }
    }
    return true;
}

// Both objects are copies, so the narrowing, the filtering and the filled-in date do not reach the
// caller's. The order matters: recipients and date must be settled before ToBytes, which turns the
// mail as it then stands into the bytes sent.
clsMailResult SendMail(clsSmtpTransport server, clsMailMessage mail, const QString &saveDir)
{
    using Kind = clsMailResult::Kind;
    if (!gIsSendableAddress(mail.From.address))
        return clsMailResult(Kind::BadSetting, QStringLiteral("送信者のメールアドレスが不正です: ") + mail.From.address);

    clsMailResult skipped;
    // Entries the server object still carried from its caller would otherwise get this mail too.
    server.Recipients.clear();
    for (QList<clsMailMessage::Address> *list : {&mail.To, &mail.Cc, &mail.Bcc}) {
        QList<clsMailMessage::Address> kept;
        for (clsMailMessage::Address a : *list) {
            a.address = gNarrowText(a.address).trimmed();
            if (!gIsSendableAddress(a.address)) {
                skipped.Skips.append({a.address, clsMailResult::SkipKind::BadAddress, QString()});
                continue;
            }
            // The narrowed address goes to two places that must agree: the mail's own list,
            // replaced after the loop, and the envelope for the session.
            kept.append(a);
            server.Recipients.append(a.address);
        }
        *list = kept;
    }
    // With every address left out no session is opened; the result still names each of them in
    // Skips.
    if (server.Recipients.isEmpty()) {
        skipped.kind = Kind::NoRecipient;
        return skipped;
    }

    if (!mail.Date.isValid())
        mail.Date = QDateTime::currentDateTime();
    server.EnvelopeFrom = mail.From.address;
    // Built once: the copy is the bytes the server took, with their one
    // Message-ID.
    server.Message = mail.ToBytes();
    clsMailResult result = server.Send();
    // The addresses left out here come first, then those the session itself reports.
    result.Skips = skipped.Skips + result.Skips;
    if (result.IsSent())
        mySaveCopy(saveDir, server.Message);
    return result;
}

namespace {

// The names of the folder's mail files ("*.eml" in any case, no hidden
// ones; plain files or links to them), read from its entries straight:
// only an entry whose kind the folder does not tell is asked for.
QStringList myMailFileNames(const QString &strDir)
{
    QStringList names;
    const clsFileDescriptor dir = clsFileDescriptor::Open(QFile::encodeName(strDir), O_RDONLY | O_DIRECTORY);
    if (!dir.IsOpen())
        return names;
    // The entries in blocks read straight into a buffer of the stack.
    alignas(dirent64) char block[8192];
    for (;;) {
        // One call brings several entries, got bytes in all, and 0 marks the end of the folder. A
        // read broken by a signal is tried again; another error ends the reading with the names
        // found so far.
        const ssize_t got = ::getdents64(dir.Fd(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *d = reinterpret_cast<const dirent64 *>(block + at);
            // Entries differ in length, so the step is d_reclen. It is made before the tests,
            // because they leave by continue and would otherwise meet the same entry again without
            // end.
            at += d->d_reclen;
            const size_t n = std::strlen(d->d_name);
            // The length test comes before the suffix is compared, so n - 4 stays inside the name;
            // the shortest name that passes has five characters, such as "a.eml".
            if (d->d_name[0] == '.' || n < 5 || ::strcasecmp(d->d_name + n - 4, ".eml") != 0)
                continue;
            bool file = d->d_type == DT_REG;
            if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
                struct stat st {};
                // Flag 0 follows a link: one to a plain file counts, one to a folder or to nothing
                // does not.
                file = ::fstatat(dir.Fd(), d->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            if (file)
                names.append(QFile::decodeName(QByteArray(d->d_name, qsizetype(n))));
        }
    }
    return names;
}

// What a listing shows of a mail whose header is read.
SortedMail myListed(const QString &name, const clsMailFile &mail)
{
    SortedMail m{name, mail.Header(QStringLiteral("Subject")), mail.HasHeader(QStringLiteral("Date")),
                 mail.Header(QStringLiteral("Date")), std::nullopt};
    m.date = clsMailFile::ParseDate(m.dateValue);
    return m;
}

} // namespace

QString ReadMailHeader(const QString &strFileName, SortedMail &mail)
{
    clsMailFile file;
    const QString failure = file.Load(strFileName, true);
    if (!failure.isEmpty())
        return failure;
    // Written only after a good load; on a failure the caller's mail stays as it was.
    mail = myListed(QFileInfo(strFileName).fileName(), file);
    return QString();
}

QString SortMailHeaders(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                        std::vector<SortedMail> &mails)
{
    // Emptied first, so that a failure or a missing folder leaves no rows of an earlier call
    // behind.
    mails.clear();
    const bool bySubject = strKey.compare(QLatin1String("Subject"), Qt::CaseInsensitive) == 0;
    if (!bySubject && strKey.compare(QLatin1String("Date"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("並べ替えの項目が不正です: ") + strKey;
    QString filterField;
    QString filterAddress;
    if (!strFilter.isEmpty()) {
        const qsizetype eq = strFilter.indexOf(QLatin1String(":="));
        // For "From:=x" eq is 4: the field is "From" and the address starts at position 6. A
        // filter without ":=", or with nothing before it, is refused.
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
        qint64 when;
    };
    std::vector<Row> rows;
    const QStringList names = myMailFileNames(strDir);
    rows.reserve(names.size());
    clsMailFile mail;
    for (const QString &name : names) {
        // A file that cannot be loaded is left out of the listing instead of failing it as a
        // whole.
        if (!mail.Load(dir.filePath(name), true).isEmpty())
            continue;
        if (!filterField.isEmpty()
            && clsMailMessage::ParseAddress(mail.Header(filterField)).address.compare(filterAddress, Qt::CaseInsensitive)
                != 0)
            continue;
        Row r{myListed(name, mail), 0};
        // A mail without a usable date gets the smallest value, so it comes first in ascending
        // order and last in descending order.
        r.when = r.mail.date ? r.mail.date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (bySubject) {
            const int c = a.mail.subject.compare(b.mail.subject);
            if (c != 0)
                return c < 0;
        } else if (a.when != b.when) {
            return a.when < b.when;
        }
        // Names are unique within a folder, so this tie-break makes the order complete and
        // independent of the order in which the folder gives its entries.
        return a.mail.name < b.mail.name;
    });
    // The reversal turns the tie-break as well: mails of the same date are then listed by name
    // from last to first.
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
        // Only the label is reshaped, "DATE" and "date" both giving "Date"; the header is looked
        // up by the trimmed name as the caller wrote it.
        const QString label = f.left(1).toUpper() + f.mid(1).toLower();
        out.append(label + QStringLiteral(": ") + mail.Header(f));
    }
    out.append(QStringLiteral("Body: ") + mail.Body());
    return out;
}
