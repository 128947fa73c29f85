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

// One line: the format word, the file's size, modification and change
// time (ns), inode and row count, its last row and its path (both as hex),
// then the check sum of everything before it.
constexpr char kFormat[] = "KVDF1";
constexpr qsizetype kMaxRecordBytes = 64 * 1024;

QString g_folder;
QString g_madeFolder;   // the folder last created (with its mode)

QByteArray checkOf(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

qint64 nsOf(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000LL + qint64(t.tv_nsec);
}

bool statOf(const QString &path, struct stat &st)
{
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

QString clsSavedFileCache::myRecordPath(const QString &dataFile)
{
    const QByteArray name = QCryptographicHash::hash(dataFile.toUtf8(), QCryptographicHash::Sha1).toHex();
    return g_folder + QString::fromLatin1(name) + QStringLiteral(".rec");
}

void clsSavedFileCache::Store(const QString &dataFile, qint64 size, qint64 mtimeNs, quint64 inode, qint64 rows,
                              const QByteArray &lastRow)
{
    if (g_folder.isEmpty() || dataFile.isEmpty() || rows <= 0 || lastRow.isEmpty())
        return;
    struct stat st {};
    if (!statOf(dataFile, st) || qint64(st.st_size) != size || nsOf(st.st_mtim) != mtimeNs
        || quint64(st.st_ino) != inode)
        return;
    if (g_madeFolder != g_folder) {
        if (!QDir().mkpath(g_folder))
            return;
        QFile::setPermissions(g_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        g_madeFolder = g_folder;
    }
    QByteArray text = QByteArray(kFormat) + ' ' + QByteArray::number(size) + ' ' + QByteArray::number(mtimeNs) + ' '
        + QByteArray::number(nsOf(st.st_ctim)) + ' ' + QByteArray::number(inode) + ' ' + QByteArray::number(rows) + ' '
        + lastRow.toHex() + ' ' + dataFile.toUtf8().toHex();
    text += ' ' + checkOf(text) + '\n';
    // Written in place (no new file, no flush): a record torn by a crash
    // fails its check sum and is ignored.
    const clsFileDescriptor fd =
        clsFileDescriptor::Open(QFile::encodeName(myRecordPath(dataFile)), O_WRONLY | O_CREAT | O_NOFOLLOW, 0600);
    if (!fd.IsOpen())
        return;
    bool ok = true;
    for (qsizetype done = 0; done < text.size() && ok;) {
        const ssize_t n = ::pwrite(fd.Fd(), text.constData() + done, size_t(text.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    if (!ok || ::ftruncate(fd.Fd(), text.size()) != 0)
        (void)::ftruncate(fd.Fd(), 0);
}

std::optional<clsSavedFileCache::Record> clsSavedFileCache::Find(const QString &dataFile)
{
    if (g_folder.isEmpty() || dataFile.isEmpty())
        return std::nullopt;
    QByteArray text;
    {
        const clsFileDescriptor fd = clsFileDescriptor::Open(QFile::encodeName(myRecordPath(dataFile)), O_RDONLY | O_NOFOLLOW);
        if (!fd.IsOpen())
            return std::nullopt;   // never saved by the program (or the cache was emptied)
        text.resize(kMaxRecordBytes + 1);
        qsizetype got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd.Fd(), text.data() + got, size_t(text.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        text.resize(got);
    }
    if (text.size() > kMaxRecordBytes || !text.endsWith('\n')) {
        logIgnored(dataFile, QStringLiteral("incomplete record"));
        return std::nullopt;
    }
    text.chop(1);
    const qsizetype lastBlank = text.lastIndexOf(' ');
    if (lastBlank < 0 || checkOf(text.left(lastBlank)) != text.mid(lastBlank + 1)) {
        logIgnored(dataFile, QStringLiteral("check sum"));
        return std::nullopt;
    }
    const QList<QByteArray> f = text.left(lastBlank).split(' ');
    if (f.size() != 8 || f.at(0) != kFormat) {
        logIgnored(dataFile, QStringLiteral("format"));
        return std::nullopt;
    }
    Record r;
    bool ok[5] = {};
    r.size = f.at(1).toLongLong(&ok[0]);
    r.mtimeNs = f.at(2).toLongLong(&ok[1]);
    r.ctimeNs = f.at(3).toLongLong(&ok[2]);
    r.inode = f.at(4).toULongLong(&ok[3]);
    r.rows = f.at(5).toLongLong(&ok[4]);
    r.lastRow = QByteArray::fromHex(f.at(6));
    const QString path = QString::fromUtf8(QByteArray::fromHex(f.at(7)));
    if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4]) || r.size <= 0 || r.rows <= 0 || !r.lastRow.endsWith("\r\n")
        || path != dataFile) {
        logIgnored(dataFile, QStringLiteral("format"));
        return std::nullopt;
    }
    struct stat st {};
    if (!statOf(dataFile, st)) {
        logIgnored(dataFile, QStringLiteral("file gone"));
        return std::nullopt;
    }
    if (qint64(st.st_size) != r.size || nsOf(st.st_mtim) != r.mtimeNs || nsOf(st.st_ctim) != r.ctimeNs
        || quint64(st.st_ino) != r.inode) {
        logIgnored(dataFile, QStringLiteral("file changed since the last save"));
        return std::nullopt;
    }
    return r;
}

void clsSavedFileCache::Reject(const QString &dataFile, const QString &why)
{
    logIgnored(dataFile, why);
}
