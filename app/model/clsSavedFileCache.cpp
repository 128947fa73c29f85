/*
 * Keeps small check-summed text records in a cache folder, each in a file named by a hash of its
 * kind and key. Store and Find handle the data-file records on top of the general field functions,
 * which write, read and verify the line. Store compares the file with the caller's values before
 * recording it, and Find compares it again before handing the record out. All calls share one
 * folder setting, and while it is empty nothing is stored or found. Failures to write are silent,
 * since a missing record only means that nothing is found later.
 */
#include "model/clsSavedFileCache.h"

#include "core/clsFileDescriptor.h"
#include "core/modGlobals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One line: the format word, the record's kind and key, its fields (all
// as hex), then the check sum of everything before it. A data file's
// record (kind "", its path the key) holds its size, modification and
// change time (ns), inode, row count, last row, the marks of its rows and
// the mark of its saves that only appended (records of before end at the
// row marks).
constexpr char kFormat[] = "KVDF1";
constexpr qsizetype kMaxRecordBytes = 64 * 1024;

QString g_folder;
// Spares each store the folder creation; after SetFolder names another folder the two differ and
// the next store creates that one.
QString g_madeFolder;   // the folder last created (with its mode)

QByteArray checkOf(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

// 5 s and 20 ns become 5000000020, so two times compare as one number.
qint64 nsOf(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000LL + qint64(t.tv_nsec);
}

bool statOf(const QString &path, struct stat &st)
{
    // Anything but a regular file counts as absent, as does a path that can't be examined.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void logIgnored(const QString &dataFile, const QString &why)
{
    gLogDebug.Add(1, QStringLiteral("clsSavedFileCache.Find() RecordIgnored=") + why);
    gLogDebug.Add(1, QStringLiteral("filename=") + dataFile);
}

} // namespace

void clsSavedFileCache::SetFolder(const QString &folder)
{
    // The slash is added because record paths are made by plain concatenation; "" must stay ""
    // since it means off.
    g_folder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString clsSavedFileCache::Folder()
{
    return g_folder;
}

QString clsSavedFileCache::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/kelvara/datafiles/");
}

QString clsSavedFileCache::myRecordPath(const QString &kind, const QString &key)
{
    // Hashing gives a name of fixed length without slashes, whatever the key holds. The kind goes
    // in front so that one key used by two kinds gets two files; a data file's record hashes the
    // path alone.
    const QByteArray name = QCryptographicHash::hash((kind.isEmpty() ? key : kind + u'\n' + key).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex();
    return g_folder + QString::fromLatin1(name) + QStringLiteral(".rec");
}

void clsSavedFileCache::StoreFields(const QString &kind, const QString &key, const QList<QByteArray> &fields)
{
    if (g_folder.isEmpty() || key.isEmpty())
        return;
    if (g_madeFolder != g_folder) {
        if (!QDir().mkpath(g_folder))
            return;
        QFile::setPermissions(g_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        g_madeFolder = g_folder;
    }
    // Hex keeps blanks and line ends inside a field from splitting the line: "a b" is written as
    // 612062. An empty field leaves two separators side by side and is read back as empty.
    QByteArray text = QByteArray(kFormat) + ' ' + kind.toUtf8().toHex() + ' ' + key.toUtf8().toHex();
    for (const QByteArray &f : fields)
        text += ' ' + f.toHex();
    // The sum covers everything up to, but not including, the blank in front of it; myFindFields
    // cuts the line at that same place.
    text += ' ' + checkOf(text) + '\n';
    // Written in place (no new file, no flush): a record torn by a crash
    // fails its check sum and is ignored.
    const clsFileDescriptor fd =
        clsFileDescriptor::Open(QFile::encodeName(myRecordPath(kind, key)), O_WRONLY | O_CREAT | O_NOFOLLOW, 0600);
    if (!fd.IsOpen())
        return;
    bool ok = true;
    // A write may take only part of the text, so the loop goes on at offset done. An interrupted
    // call is repeated, and a write of 0 bytes ends the loop as a failure.
    for (qsizetype done = 0; done < text.size() && ok;) {
        const ssize_t n = ::pwrite(fd.Fd(), text.constData() + done, size_t(text.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // The old record is overwritten in place, so a shorter one must cut off the rest: 300 bytes
    // written over 340 would leave 40 old bytes behind the new line.
    if (!ok || ::ftruncate(fd.Fd(), text.size()) != 0) {
        // Emptied where it can be; where not, the torn record fails its check sum.
        if (::ftruncate(fd.Fd(), 0) != 0)
            return;
    }
}

std::optional<QList<QByteArray>> clsSavedFileCache::FindFields(const QString &kind, const QString &key, qsizetype count)
{
    return FindFields(kind, key, count, count);
}

std::optional<QList<QByteArray>> clsSavedFileCache::FindFields(const QString &kind, const QString &key,
                                                               qsizetype minCount, qsizetype count)
{
    return myFindFields(kind, key, minCount, count, false);
}

QString clsSavedFileCache::RecordFilePath(const QString &kind, const QString &key)
{
    return g_folder.isEmpty() ? QString() : myRecordPath(kind, key);
}

std::optional<QList<QByteArray>> clsSavedFileCache::myFindFields(const QString &kind, const QString &key,
                                                                 qsizetype minCount, qsizetype count, bool quiet)
{
    if (g_folder.isEmpty() || key.isEmpty())
        return std::nullopt;
    QByteArray text;
    {
        const clsFileDescriptor fd = clsFileDescriptor::Open(QFile::encodeName(myRecordPath(kind, key)), O_RDONLY | O_NOFOLLOW);
        if (!fd.IsOpen())
            return std::nullopt;   // never stored (or the cache was emptied)
        // One byte more than the limit is asked for, so an oversized record shows by its length. A
        // failed read leaves the text empty, which the next test refuses.
        text.resize(kMaxRecordBytes + 1);
        text.resize(qMax<qsizetype>(0, fd.ReadUpTo(text.data(), text.size())));
    }
    if (text.size() > kMaxRecordBytes || !text.endsWith('\n')) {
        if (!quiet)
            logIgnored(key, QStringLiteral("incomplete record"));
        return std::nullopt;
    }
    text.chop(1);
    // The sum is hex and holds no blank, so the last blank is where it begins.
    const qsizetype lastBlank = text.lastIndexOf(' ');
    if (lastBlank < 0 || checkOf(text.left(lastBlank)) != text.mid(lastBlank + 1)) {
        if (!quiet)
            logIgnored(key, QStringLiteral("check sum"));
        return std::nullopt;
    }
    QList<QByteArray> f = text.left(lastBlank).split(' ');
    // The 3 stands for format word, kind and key: a data file's record of 7 or 8 fields has 10 or
    // 11 parts. Kind and key are compared in full because the file name holds only their hash.
    if (f.size() < minCount + 3 || f.size() > count + 3 || f.at(0) != kFormat || QByteArray::fromHex(f.at(1)) != kind.toUtf8()
        || QByteArray::fromHex(f.at(2)) != key.toUtf8()) {
        if (!quiet)
            logIgnored(key, QStringLiteral("format"));
        return std::nullopt;
    }
    QList<QByteArray> out;
    out.reserve(count);
    for (qsizetype i = 3; i < f.size(); ++i)
        out.append(QByteArray::fromHex(f.at(i)));
    return out;
}

void clsSavedFileCache::Store(const QString &dataFile, qint64 size, qint64 mtimeNs, quint64 inode, qint64 rows,
                              const QByteArray &lastRow, const std::vector<Mark> &marks, const QByteArray &chain)
{
    if (g_folder.isEmpty() || dataFile.isEmpty() || rows <= 0 || lastRow.isEmpty())
        return;
    struct stat st {};
    // The file may have been changed between the caller's save and this call; recording it then
    // would tie the caller's row count to other content. The change time is taken from this same
    // look, as the caller doesn't pass one.
    if (!statOf(dataFile, st) || qint64(st.st_size) != size || nsOf(st.st_mtim) != mtimeNs
        || quint64(st.st_ino) != inode)
        return;
    QByteArray marksText;   // offset "," row "," date-time, ";" between
    // A mark at byte 120 in row 4 begins "120,4,". The key must hold no comma or semicolon, or
    // Find can't split the marks again and refuses the record.
    for (const Mark &m : marks) {
        if (!marksText.isEmpty())
            marksText += ';';
        marksText += QByteArray::number(m.offset) + ',' + QByteArray::number(m.row) + ',' + m.key.toLatin1();
    }
    StoreFields(QString(), dataFile,
                {QByteArray::number(size), QByteArray::number(mtimeNs), QByteArray::number(nsOf(st.st_ctim)),
                 QByteArray::number(inode), QByteArray::number(rows), lastRow, marksText, chain});
}

std::optional<clsSavedFileCache::Record> clsSavedFileCache::Find(const QString &dataFile, bool quiet)
{
    // A record of before has no chain.
    const std::optional<QList<QByteArray>> f = myFindFields(QString(), dataFile, 7, 8, quiet);
    if (!f)
        return std::nullopt;
    Record r;
    bool ok[5] = {};
    r.size = f->at(0).toLongLong(&ok[0]);
    r.mtimeNs = f->at(1).toLongLong(&ok[1]);
    r.ctimeNs = f->at(2).toLongLong(&ok[2]);
    r.inode = f->at(3).toULongLong(&ok[3]);
    r.rows = f->at(4).toLongLong(&ok[4]);
    r.lastRow = f->at(5);
    if (f->size() > 7)
        r.chain = f->at(7);
    bool marksOk = true;
    // With no marks the text is empty and still splits into one empty piece, which is skipped.
    for (const QByteArray &m : f->at(6).split(';')) {
        if (m.isEmpty())
            continue;
        const QList<QByteArray> parts = m.split(',');
        bool okOffset = false, okRow = false;
        Mark mark;
        // A piece without exactly three parts leaves both flags false, so the whole record is
        // refused below.
        if (parts.size() == 3) {
            mark.offset = parts.at(0).toLongLong(&okOffset);
            mark.row = parts.at(1).toLongLong(&okRow);
            mark.key = QString::fromLatin1(parts.at(2));
        }
        marksOk = marksOk && okOffset && okRow && mark.offset >= 0 && mark.row > 0 && mark.row <= r.rows;
        r.marks.push_back(mark);
    }
    if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4]) || !marksOk || r.size <= 0 || r.rows <= 0
        || !r.lastRow.endsWith("\r\n")) {
        if (!quiet)
            logIgnored(dataFile, QStringLiteral("format"));
        return std::nullopt;
    }
    struct stat st {};
    if (!statOf(dataFile, st)) {
        if (!quiet)
            logIgnored(dataFile, QStringLiteral("file gone"));
        return std::nullopt;
    }
    // The change time is compared too, because a program can set the modification time back after
    // an edit, and doing so renews the change time.
    if (qint64(st.st_size) != r.size || nsOf(st.st_mtim) != r.mtimeNs || nsOf(st.st_ctim) != r.ctimeNs
        || quint64(st.st_ino) != r.inode) {
        if (!quiet)
            logIgnored(dataFile, QStringLiteral("file changed since the last save"));
        return std::nullopt;
    }
    return r;
}

bool clsSavedFileCache::Forget(const QString &dataFile)
{
    if (g_folder.isEmpty() || dataFile.isEmpty())
        return false;
    // False means there was no record to remove. Any other failure of the removal still gives
    // true, as a record may be there, so Reject logs in that case too.
    return ::unlink(QFile::encodeName(myRecordPath(QString(), dataFile)).constData()) == 0 || errno != ENOENT;
}

bool clsSavedFileCache::Reject(const QString &dataFile, const QString &why)
{
    if (!Forget(dataFile))
        return false;
    logIgnored(dataFile, why);
    return true;
}
