/*
 * Makes the system calls behind the owning descriptor: opening, listing a folder, reading in full
 * and closing. Both openers wrap the raw result at once, so a failed call simply yields an object
 * holding -1.
 */
#include "clsFileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

clsFileDescriptor clsFileDescriptor::Open(const QByteArray &path, int flags, mode_t mode)
{
    return clsFileDescriptor(::open(path.constData(), flags | O_CLOEXEC, mode));
}

clsFileDescriptor clsFileDescriptor::OpenAt(int dirFd, const QByteArray &name, int flags, mode_t mode)
{
    return clsFileDescriptor(::openat(dirFd, name.constData(), flags | O_CLOEXEC, mode));
}

bool clsFileDescriptor::ForEachEntry(int dirFd, const std::function<void(const dirent &)> &visit)
{
    // closedir closes the descriptor its stream was given, hence a duplicate; if fdopendir fails,
    // fd still closes it.
    clsFileDescriptor fd(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!fd.IsOpen())
        return false;
    DIR *dir = ::fdopendir(fd.Fd());
    if (!dir)
        return false;
    fd.Release();   // the stream owns it now
    // A duplicate shares its position with the descriptor it was made from: start at the top.
    ::rewinddir(dir);
    while (const dirent *e = ::readdir(dir))
        visit(*e);
    ::closedir(dir);
    return true;
}

qsizetype clsFileDescriptor::ReadUpTo(char *to, qsizetype size) const
{
    qsizetype got = 0;
    while (got < size) {
        // A read may return less than asked: for 10 bytes, 4 may come first, then 6 at offset 4.
        const ssize_t n = ::read(m_fd, to + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

void clsFileDescriptor::Reset(int fd) noexcept
{
    if (m_fd >= 0 && m_fd != fd) {
        const int err = errno;
        ::close(m_fd);
        errno = err;
    }
    m_fd = fd;
}

bool clsFileDescriptor::Close()
{
    if (m_fd < 0)
        return true;
    // Released first, so even a failed close leaves -1 and the destructor can't close a reused
    // number.
    return ::close(Release()) == 0;
}
