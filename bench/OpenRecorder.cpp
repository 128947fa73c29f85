#include "OpenRecorder.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gRecording{false};
std::mutex gLock;
std::vector<std::string> &recorded()
{
    static std::vector<std::string> v;
    return v;
}

// Notes a successful read-only open of a regular file, by the path the
// descriptor resolves to.
void note(int fd, int flags)
{
    if (fd < 0 || !gRecording.load(std::memory_order_relaxed))
        return;
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & O_DIRECTORY))
        return;
    const int saved = errno;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char link[64];
        char target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0) {
            std::lock_guard<std::mutex> g(gLock);
            recorded().emplace_back(target, size_t(n));
        }
    }
    errno = saved;
}

template <class Fn>
Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

mode_t modeArg(int flags, va_list ap)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(ap, int)) : 0;
}

using OpenFn = int (*)(const char *, int, ...);
using OpenAtFn = int (*)(int, const char *, int, ...);

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    static const OpenFn real = next<OpenFn>("open");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    const int fd = real(path, flags, mode);
    note(fd, flags);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    static const OpenFn real = next<OpenFn>("open64");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    const int fd = real(path, flags, mode);
    note(fd, flags);
    return fd;
}

int openat(int dir, const char *path, int flags, ...)
{
    static const OpenAtFn real = next<OpenAtFn>("openat");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    const int fd = real(dir, path, flags, mode);
    note(fd, flags);
    return fd;
}

int openat64(int dir, const char *path, int flags, ...)
{
    static const OpenAtFn real = next<OpenAtFn>("openat64");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    const int fd = real(dir, path, flags, mode);
    note(fd, flags);
    return fd;
}

// The checked forms a fortified build calls when the flags are not known
// at compile time.
int __open_2(const char *path, int flags)
{
    using Fn = int (*)(const char *, int);
    static const Fn real = next<Fn>("__open_2");
    const int fd = real(path, flags);
    note(fd, flags);
    return fd;
}

int __open64_2(const char *path, int flags)
{
    using Fn = int (*)(const char *, int);
    static const Fn real = next<Fn>("__open64_2");
    const int fd = real(path, flags);
    note(fd, flags);
    return fd;
}

int __openat_2(int dir, const char *path, int flags)
{
    using Fn = int (*)(int, const char *, int);
    static const Fn real = next<Fn>("__openat_2");
    const int fd = real(dir, path, flags);
    note(fd, flags);
    return fd;
}

int __openat64_2(int dir, const char *path, int flags)
{
    using Fn = int (*)(int, const char *, int);
    static const Fn real = next<Fn>("__openat64_2");
    const int fd = real(dir, path, flags);
    note(fd, flags);
    return fd;
}

} // extern "C"

void OpenRecorder::Start()
{
    std::lock_guard<std::mutex> g(gLock);
    recorded().clear();
    gRecording = true;
}

QStringList OpenRecorder::Stop()
{
    gRecording = false;
    std::lock_guard<std::mutex> g(gLock);
    QStringList paths;
    QSet<QString> seen;
    for (const std::string &p : recorded()) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(p));
        if (!seen.contains(path)) {
            seen.insert(path);
            paths << path;
        }
    }
    recorded().clear();
    return paths;
}

qint64 OpenRecorder::ReadAll(const QStringList &paths)
{
    qint64 total = 0;
    QByteArray bytes;
    for (const QString &path : paths) {
        const QByteArray enc = QFile::encodeName(path);
        struct stat st;
        if (::stat(enc.constData(), &st) != 0)
            continue;
        const int fd = ::open(enc.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            got += r;
            if (got == bytes.size())
                bytes.resize(bytes.size() * 2);
        }
        ::close(fd);
        total += got;
    }
    return total;
}
