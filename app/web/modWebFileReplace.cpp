#include "web/modWebFileReplace.h"

#include "core/clsAtomicFile.h"
#include "core/clsFileDescriptor.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

bool myWriteAll(int fd, const QByteArray &bytes)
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
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (st.st_size > bytes.size() && ::ftruncate(fd, bytes.size()) != 0)
        return false;
    return (st.st_mode & 07777) == kFileMode || ::fchmod(fd, kFileMode) == 0;
}

// The spare written over in place, when no one else has it open: a write
// lease is granted only then, and while it is held an open by another
// process waits for its release. The lease's notice goes to SIGURG, which
// is ignored unless handled (the default SIGIO would end the process).
bool myWriteOverSpare(const QByteArray &spare, const QByteArray &bytes)
{
    clsFileDescriptor fd = clsFileDescriptor::Open(spare, O_WRONLY | O_NOFOLLOW);
    if (!fd.IsOpen())
        return false;
    bool ok = ::fcntl(fd.Fd(), F_SETSIG, SIGURG) == 0 && ::fcntl(fd.Fd(), F_SETLEASE, F_WRLCK) == 0;
    if (ok) {
        ok = myWriteAll(fd.Fd(), bytes);
        ::fcntl(fd.Fd(), F_SETLEASE, F_UNLCK);
    }
    return fd.Close() && ok;
}

// A new spare: a temporary file beside it, renamed over it (a reader of
// the old spare keeps reading that one).
bool myWriteNewSpare(const QByteArray &spare, const QByteArray &bytes)
{
    const QByteArray temp = spare + '.' + QByteArray::number(qint64(::getpid()) % 100000).rightJustified(5, '0') + 'w';
    clsFileDescriptor fd = clsFileDescriptor::Open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, kFileMode);
    if (!fd.IsOpen())
        return false;
    bool ok = myWriteAll(fd.Fd(), bytes);
    ok = fd.Close() && ok;
    if (ok && ::rename(temp.constData(), spare.constData()) == 0)
        return true;
    ::unlink(temp.constData());
    return false;
}

// The spares' folder of a web folder, made (mode 0700) once per folder.
bool mySpareFolder(const QByteArray &folder)
{
    static QByteArray made;
    if (made == folder)
        return true;
    struct stat st {};
    if (::mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != S_IRWXU && ::chmod(folder.constData(), S_IRWXU) != 0)
        return false;
    // Temporary files left by a run that was killed.
    const QDir dir(QFile::decodeName(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (clsAtomicFile::IsTemporaryFileName(name) && clsAtomicFile::HasGeneratedTail(name))
            QFile::remove(dir.filePath(name));
    }
    made = folder;
    return true;
}

} // namespace

bool gWebReplaceFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0 || slash + 1 >= target.size())
        return false;
    const QByteArray folder = target.left(slash + 1) + ".kelvara-spares";
    const QByteArray spare = folder + '/' + target.mid(slash + 1);
    // A folder in the file's place is no file to replace.
    struct stat st {};
    const bool exists = ::lstat(target.constData(), &st) == 0;
    if ((exists && S_ISDIR(st.st_mode)) || (!exists && errno != ENOENT))
        return false;
    if (!mySpareFolder(folder))
        return false;
    if (!myWriteOverSpare(spare, bytes) && !myWriteNewSpare(spare, bytes))
        return false;
    if (!exists)
        return ::rename(spare.constData(), target.constData()) == 0;
    // The new bytes take the file's name, the old ones the spare's.
    return ::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0;
}
