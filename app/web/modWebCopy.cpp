#include "web/modWebCopy.h"

#include "core/clsFileDescriptor.h"
#include "web/clsWebFolder.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy as this process left it, and the file it was copied from.
struct CopyRecord
{
    ino_t inode = 0;
    off_t size = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    dev_t srcDevice = 0;
    ino_t srcInode = 0;
};

QHash<QByteArray, CopyRecord> &records()
{
    static QHash<QByteArray, CopyRecord> r;
    return r;
}

QByteArray recordKey(const clsWebFolder &folder, const QByteArray &name)
{
    return QByteArray::number(quint64(folder.Device())) + ':' + QByteArray::number(quint64(folder.Inode())) + '/'
           + name;
}

qint64 msOf(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool readAt(int fd, char *buf, size_t n, off_t at)
{
    while (n > 0) {
        const ssize_t got = ::pread(fd, buf, n, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buf += got;
        n -= size_t(got);
        at += got;
    }
    return true;
}

// The source's bytes [from, to) written to `out` at the same places.
bool copyRange(int in, int out, off_t from, off_t to, int &err)
{
    static constexpr size_t kBlock = 1 << 16;
    off_t inAt = from, outAt = from;
    // Whole files in the kernel; a few new rows by two plain calls.
    while (to - inAt > off_t(kBlock)) {
        const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, size_t(to - inAt), 0);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
            break;
        err = errno;
        return false;
    }
    QByteArray buf;
    while (inAt < to) {
        buf.resize(qsizetype(qMin<off_t>(kBlock, to - inAt)));
        const ssize_t n = ::pread(in, buf.data(), size_t(buf.size()), inAt);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(out, buf.constData() + done, size_t(n - done), outAt + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                err = w < 0 ? errno : ENOSPC;
                return false;
            }
            done += w;
        }
        inAt += n;
        outAt += n;
    }
    return true;
}

// The copy's last row (from after the line end before it to its end) is
// the source's at the same place.
bool lastRowMatches(int copy, int src, off_t size)
{
    for (const off_t span : {off_t(4096), off_t(1) << 20}) {
        const off_t from = qMax<off_t>(0, size - span);
        QByteArray a(qsizetype(size - from), Qt::Uninitialized);
        if (!readAt(copy, a.data(), size_t(a.size()), from) || !a.endsWith('\n'))
            return false;
        const qsizetype start = a.lastIndexOf('\n', a.size() - 2) + 1;
        if (start == 0 && from > 0)
            continue;   // the row starts further back
        QByteArray b(a.size() - start, Qt::Uninitialized);
        return readAt(src, b.data(), size_t(b.size()), from + start)
               && std::memcmp(a.constData() + start, b.constData(), size_t(b.size())) == 0;
    }
    return false;
}

bool isPrefix(const clsWebFolder &folder, const QByteArray &name, int copy, const struct stat &c, int src,
              const struct stat &s)
{
    if (!S_ISREG(c.st_mode) || c.st_uid != ::geteuid() || c.st_nlink != 1 || c.st_size <= 0 || c.st_size >= s.st_size)
        return false;
    const auto it = records().constFind(recordKey(folder, name));
    if (it != records().constEnd()) {
        if (it->inode != c.st_ino || it->size != c.st_size || !sameTime(it->mtime, c.st_mtim)
            || !sameTime(it->ctime, c.st_ctim) || it->srcDevice != s.st_dev || it->srcInode != s.st_ino)
            return false;
    } else if (sameTime(c.st_mtim, c.st_ctim)) {
        return false;   // written since its time was set
    }
    return lastRowMatches(copy, src, c.st_size);
}

void remember(const clsWebFolder &folder, const QByteArray &name, const struct stat &copy, const struct stat &src)
{
    CopyRecord r;
    r.inode = copy.st_ino;
    r.size = copy.st_size;
    r.mtime = copy.st_mtim;
    r.ctime = copy.st_ctim;
    r.srcDevice = src.st_dev;
    r.srcInode = src.st_ino;
    records().insert(recordKey(folder, name), r);
}

// `current`: the file's permissions as they are.
bool setTimeAndMode(int fd, mode_t current, const struct stat &src, mode_t mode, int &err)
{
    if ((current & 07777) != mode && ::fchmod(fd, mode) != 0) {
        err = errno;
        return false;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, src.st_mtim};
    if (::futimens(fd, times) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// The source's new bytes after the copy's, written in place; on a failure
// the copy is cut back and keeps its time.
QString appendTo(const clsWebFolder &folder, const QByteArray &name, int copy, const struct stat &c, int src,
                 const struct stat &s, mode_t mode)
{
    int err = 0;
    if (copyRange(src, copy, c.st_size, s.st_size, err) && setTimeAndMode(copy, c.st_mode, s, mode, err)) {
        struct stat now {};
        if (::fstat(copy, &now) == 0)
            remember(folder, name, now, s);
        return {};
    }
    records().remove(recordKey(folder, name));
    const struct timespec times[2] = {{0, UTIME_OMIT}, c.st_mtim};
    if (::ftruncate(copy, c.st_size) == 0)
        ::futimens(copy, times);
    return errnoText(err ? err : EIO);
}

// The whole source in a temporary file beside the copy, renamed over it.
QString replaceWhole(const clsWebFolder &folder, const QByteArray &name, int src, const struct stat &s, mode_t mode)
{
    records().remove(recordKey(folder, name));
    QByteArray temp;
    clsFileDescriptor out = clsWebFolder::CreateTemporary(folder.Fd(), name, mode, temp);
    if (!out.IsOpen())
        return errnoText(errno);
    int err = 0;
    // Made with `mode` less the process's umask: set it whole (0, as not
    // known).
    bool ok = copyRange(src, out.Fd(), 0, s.st_size, err) && setTimeAndMode(out.Fd(), 0, s, mode, err);
    if (ok && !out.Close()) {
        err = errno;
        ok = false;
    }
    if (ok && ::renameat(folder.Fd(), temp.constData(), folder.Fd(), name.constData()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlinkat(folder.Fd(), temp.constData(), 0);
        return errnoText(err ? err : EIO);
    }
    struct stat now {};
    if (::fstatat(folder.Fd(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode)
        && now.st_size == s.st_size)
        remember(folder, name, now, s);
    return {};
}

} // namespace

QString gWebCopyFile(clsWebFolder &folder, const QString &strSrcFile, const QByteArray &name, mode_t mode)
{
    // An unchanged source costs a look at each file's time: the files are
    // opened only to be copied.
    const QByteArray srcPath = QFile::encodeName(strSrcFile);
    struct stat s {};
    if (::stat(srcPath.constData(), &s) != 0)
        return errno == ENOENT || errno == ENOTDIR ? QString() : errnoText(errno);
    if (!S_ISREG(s.st_mode))
        return {};
    if (!folder.IsOpen())
        return errnoText(ENOENT);
    struct stat c {};
    const bool exists = ::fstatat(folder.Fd(), name.constData(), &c, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return errnoText(errno);
    // Both times to the millisecond, as the copy rule compares them.
    if (exists && msOf(s.st_mtim) <= msOf(c.st_mtim))
        return {};
    const clsFileDescriptor src = clsFileDescriptor::Open(srcPath, O_RDONLY | O_NONBLOCK);
    if (!src.IsOpen() || ::fstat(src.Fd(), &s) != 0 || !S_ISREG(s.st_mode))
        return errno == ENOENT ? QString() : errnoText(errno);
    if (exists && S_ISREG(c.st_mode)) {
        // The copy is taken through its own descriptor, never through a
        // link (O_NOFOLLOW), and only while it is the file looked at.
        const clsFileDescriptor copy = clsFileDescriptor::OpenAt(folder.Fd(), name, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        struct stat now {};
        if (copy.IsOpen() && ::fstat(copy.Fd(), &now) == 0 && now.st_ino == c.st_ino && now.st_dev == c.st_dev
            && isPrefix(folder, name, copy.Fd(), now, src.Fd(), s))
            return appendTo(folder, name, copy.Fd(), now, src.Fd(), s, mode);
    }
    return replaceWhole(folder, name, src.Fd(), s, mode);
}

void gWebForgetCopies()
{
    records().clear();
}
