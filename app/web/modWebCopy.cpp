#include "web/modWebCopy.h"

#include "core/clsFileDescriptor.h"
#include "model/clsCsvLines.h"
#include "web/clsWebCopyRecords.h"
#include "web/clsWebFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 nsOf(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000LL + qint64(t.tv_nsec);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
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

using Records = clsWebCopyRecords;

WebCopyStepHook g_stepHook = nullptr;

void step(const char *name)
{
    if (g_stepHook)
        g_stepHook(name);
}

// Records the copy as it is now, copied from the source at `s` (chain: its
// append chain then), when the source is still so: a source that changed
// while it was copied leaves the copy without a record (written whole next).
void remember(const clsWebFolder &folder, const QByteArray &name, int copy, int src, const struct stat &s,
              const QByteArray &chain)
{
    struct stat now {}, srcNow {};
    if (::fstat(copy, &now) != 0 || ::fstat(src, &srcNow) != 0 || !S_ISREG(now.st_mode)
        || !(Records::StateOf(srcNow) == Records::StateOf(s)) || now.st_size != s.st_size) {
        Records::Drop(folder, name);
        return;
    }
    Records::Set(folder, name, Records::Record{Records::StateOf(now), Records::StateOf(s), chain});
}

// The copy is the one this program wrote, as it left it, from an earlier
// state of the same source that the source's bytes now start with: the
// data store's append chain of that state is the chain of the source now.
bool isPrefix(const Records::Record *r, const struct stat &c, const struct stat &s, const QByteArray &chain)
{
    return r && S_ISREG(c.st_mode) && c.st_nlink == 1 && c.st_uid == ::geteuid() && r->copy == Records::StateOf(c)
           && !r->chain.isEmpty() && r->chain == chain && r->source.device == quint64(s.st_dev)
           && r->source.inode == quint64(s.st_ino) && r->source.size == r->copy.size && r->copy.size > 0
           && r->copy.size < qint64(s.st_size);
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
// the copy is cut back and keeps its time (and no record: the next run
// writes it whole).
QString appendTo(const clsWebFolder &folder, const QByteArray &name, int copy, const struct stat &c, int src,
                 const struct stat &s, mode_t mode, const QByteArray &chain)
{
    int err = 0;
    Records::Drop(folder, name);
    const bool appended = copyRange(src, copy, c.st_size, s.st_size, err);
    if (appended)
        step("copy appended");
    if (appended && setTimeAndMode(copy, c.st_mode, s, mode, err)) {
        remember(folder, name, copy, src, s, chain);
        return {};
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, c.st_mtim};
    if (::ftruncate(copy, c.st_size) == 0)
        ::futimens(copy, times);
    return errnoText(err ? err : EIO);
}

// The whole source in a temporary file beside the copy, renamed over it.
QString replaceWhole(const clsWebFolder &folder, const QByteArray &name, int src, const struct stat &s, mode_t mode,
                     const QByteArray &chain)
{
    Records::Drop(folder, name);
    QByteArray temp;
    clsFileDescriptor out = clsWebFolder::CreateTemporary(folder.Fd(), name, mode, temp);
    if (!out.IsOpen())
        return errnoText(errno);
    int err = 0;
    // Made with `mode` less the process's umask: set it whole (0, as not
    // known).
    bool ok = copyRange(src, out.Fd(), 0, s.st_size, err) && setTimeAndMode(out.Fd(), 0, s, mode, err);
    if (ok)
        step("copy written");
    if (ok && ::renameat(folder.Fd(), temp.constData(), folder.Fd(), name.constData()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        out.Reset();
        ::unlinkat(folder.Fd(), temp.constData(), 0);
        return errnoText(err ? err : EIO);
    }
    step("copy renamed");
    // Still open: the file renamed is the one recorded.
    remember(folder, name, out.Fd(), src, s, chain);
    if (!out.Close()) {
        Records::Drop(folder, name);
        return errnoText(errno);
    }
    return {};
}

} // namespace

QString gWebCopyFile(clsWebFolder &folder, const QString &strSrcFile, const QByteArray &name, mode_t mode)
{
    // An unchanged source and copy cost a look at each: the files are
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
    // Up to date only when both are as they were at the last copy: a copy
    // cut by a crash, changed by anyone (its time put back or not) or not
    // known is written again, as is one of a source changed since.
    const Records::Record *r = exists ? Records::Find(folder, name) : nullptr;
    if (r && r->copy == Records::StateOf(c) && r->source == Records::StateOf(s))
        return {};
    const clsFileDescriptor src = clsFileDescriptor::Open(srcPath, O_RDONLY | O_NONBLOCK);
    if (!src.IsOpen() || ::fstat(src.Fd(), &s) != 0 || !S_ISREG(s.st_mode))
        return errno == ENOENT ? QString() : errnoText(errno);
    const QByteArray chain = clsCsvLines::AppendChain(strSrcFile, qint64(s.st_size), nsOf(s.st_mtim),
                                                      nsOf(s.st_ctim), quint64(s.st_ino));
    if (exists && isPrefix(r, c, s, chain)) {
        // The copy is taken through its own descriptor, never through a
        // link (O_NOFOLLOW), and only while it is the file looked at.
        const clsFileDescriptor copy = clsFileDescriptor::OpenAt(folder.Fd(), name, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        struct stat now {};
        if (copy.IsOpen() && ::fstat(copy.Fd(), &now) == 0 && Records::StateOf(now) == Records::StateOf(c))
            return appendTo(folder, name, copy.Fd(), now, src.Fd(), s, mode, chain);
    }
    return replaceWhole(folder, name, src.Fd(), s, mode, chain);
}

void gWebSaveCopyRecords(const clsWebFolder &folder)
{
    Records::Save(folder);
}

void gWebSetCopyStepHook(WebCopyStepHook hook)
{
    g_stepHook = hook;
}

void gWebForgetCopies()
{
    Records::Forget();
}
