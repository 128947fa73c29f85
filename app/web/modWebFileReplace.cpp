#include "web/modWebFileReplace.h"

#include "core/clsFileDescriptor.h"
#include "web/clsWebFolder.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

// `st`: the file as it was opened.
bool myWriteAll(int fd, const QByteArray &bytes, const struct stat &st)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // A cut or a mode change only where needed: either marks the file
    // changed once more, and a cut starts its write-out at once.
    if (st.st_size > bytes.size() && ::ftruncate(fd, bytes.size()) != 0)
        return false;
    return (st.st_mode & 07777) == kFileMode || ::fchmod(fd, kFileMode) == 0;
}

// The spare written over in place, when it is a plain file of this user's
// that no one else has open: a write lease is granted only then, and while
// it is held an open by another process waits for its release. The
// lease's notice goes to SIGURG, which is ignored unless handled (the
// default SIGIO would end the process). The close releases the lease.
bool myWriteOverSpare(int sparesFd, const QByteArray &name, const QByteArray &bytes)
{
    clsFileDescriptor fd = clsFileDescriptor::OpenAt(sparesFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
    if (!fd.IsOpen())
        return false;
    struct stat st {};
    if (::fstat(fd.Fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
        return false;
    bool ok = ::fcntl(fd.Fd(), F_SETSIG, SIGURG) == 0 && ::fcntl(fd.Fd(), F_SETLEASE, F_WRLCK) == 0;
    ok = ok && myWriteAll(fd.Fd(), bytes, st);
    return fd.Close() && ok;
}

// The bytes in a new temporary file of the folder, renamed to `name` there
// (a reader of the file it replaces keeps reading that one).
bool myWriteNew(int dirFd, const QByteArray &name, const QByteArray &bytes)
{
    QByteArray temp;
    clsFileDescriptor fd = clsWebFolder::CreateTemporary(dirFd, name, kFileMode, temp);
    if (!fd.IsOpen())
        return false;
    struct stat st {};
    st.st_mode = 0;   // made less the umask: the mode is set whole
    bool ok = myWriteAll(fd.Fd(), bytes, st);
    ok = fd.Close() && ok;
    if (ok && ::renameat(dirFd, temp.constData(), dirFd, name.constData()) == 0)
        return true;
    ::unlinkat(dirFd, temp.constData(), 0);
    return false;
}

} // namespace

bool gWebReplaceFile(const QString &path, const QByteArray &bytes)
{
    std::optional<clsWebFolder> own;
    QByteArray name;
    const clsWebFolder &folder = clsWebFolder::For(path, own, name);
    if (!folder.IsOpen() || name.isEmpty())
        return false;
    const int dirFd = folder.Fd();
    // A folder in the file's place is no file to replace.
    struct stat st {};
    const bool exists = ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if ((exists && S_ISDIR(st.st_mode)) || (!exists && errno != ENOENT))
        return false;
    const int sparesFd = folder.SparesFd();
    if (sparesFd >= 0
        && (myWriteOverSpare(sparesFd, name, bytes) || myWriteNew(sparesFd, name, bytes))) {
        // The new bytes take the file's name, the old ones the spare's.
        if (!exists && ::renameat(sparesFd, name.constData(), dirFd, name.constData()) == 0)
            return true;
        if (exists && ::renameat2(sparesFd, name.constData(), dirFd, name.constData(), RENAME_EXCHANGE) == 0)
            return true;
    }
    return myWriteNew(dirFd, name, bytes);
}
