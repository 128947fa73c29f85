/*
 * Defines the process's own open and openat, with their 64-bit and checked variants, which pass
 * each call on to the next definition of the same name and, while a recording runs, keep the
 * resolved path of what was opened. Start empties the shared list and sets the flag; Stop clears
 * the flag and hands the paths back without repeats. ReadAll can then read those files whole, and
 * Report puts their number and bytes into a benchmark's counters. One mutex guards the list; the
 * flag is an atomic read before it, so a call outside a recording takes no lock.
 */
#include "OpenRecorder.h"

#include <benchmark/benchmark.h>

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
// Built on first use, so it does not depend on the order in which static objects are initialised.
// Callers hold gLock for as long as they use the reference.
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
    // O_RDONLY is 0 and cannot be tested as a bit, so the access mode is masked out and compared:
    // O_RDWR | O_CLOEXEC leaves O_RDWR and is passed over.
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & O_DIRECTORY))
        return;
    // fstat and readlink may change errno; restoring it leaves the caller with what the real open
    // set.
    const int saved = errno;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char link[64];
        char target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        // The link gives an absolute path with symbolic links resolved, so a file opened by a
        // relative name and by a full one yields the same text. readlink writes no terminating
        // zero, hence the explicit length below.
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0) {
            // gLock is not recursive. Nothing done while it is held here may open a file, or note
            // would wait for its own lock.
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

int noted(int fd, int flags)
{
    note(fd, flags);
    return fd;
}

// Reading an argument that was not passed is undefined, so the mode is fetched only for flags that
// require one. O_TMPFILE contains the O_DIRECTORY bit and must be compared whole: a plain
// O_DIRECTORY open would otherwise seem to carry a mode. After this call the caller may only
// va_end its list.
mode_t modeArg(int flags, va_list ap)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(ap, int)) : 0;
}

using OpenFn = int (*)(const char *, int, ...);
using OpenAtFn = int (*)(int, const char *, int, ...);

} // namespace

// Each stand-in forwards to the next definition of its name and notes what
// it opened. The variadic forms take the mode only where the flags say one
// was passed; the checked forms a fortified build calls when the flags are
// not known at compile time have none.
#define KV_OPEN_FORWARD(name)                                                                                          \
    int name(const char *path, int flags, ...)                                                                         \
    {                                                                                                                  \
        static const OpenFn real = next<OpenFn>(#name);                                                                \
        va_list ap;                                                                                                    \
        va_start(ap, flags);                                                                                           \
        const mode_t mode = modeArg(flags, ap);                                                                        \
        va_end(ap);                                                                                                    \
        return noted(real(path, flags, mode), flags);                                                                  \
    }
// A relative path here counts from dir, but dir need not reach noted: the path is taken from the
// resulting descriptor.
#define KV_OPENAT_FORWARD(name)                                                                                        \
    int name(int dir, const char *path, int flags, ...)                                                                \
    {                                                                                                                  \
        static const OpenAtFn real = next<OpenAtFn>(#name);                                                            \
        va_list ap;                                                                                                    \
        va_start(ap, flags);                                                                                           \
        const mode_t mode = modeArg(flags, ap);                                                                        \
        va_end(ap);                                                                                                    \
        return noted(real(dir, path, flags, mode), flags);                                                             \
    }
#define KV_OPEN_CHECKED_FORWARD(name)                                                                                  \
    int name(const char *path, int flags)                                                                              \
    {                                                                                                                  \
        using Fn = int (*)(const char *, int);                                                                         \
        static const Fn real = next<Fn>(#name);                                                                        \
        return noted(real(path, flags), flags);                                                                        \
    }
#define KV_OPENAT_CHECKED_FORWARD(name)                                                                                \
    int name(int dir, const char *path, int flags)                                                                     \
    {                                                                                                                  \
        using Fn = int (*)(int, const char *, int);                                                                    \
        static const Fn real = next<Fn>(#name);                                                                        \
        return noted(real(dir, path, flags), flags);                                                                   \
    }

extern "C" {

// C linkage keeps these names unmangled, so that other objects' calls can bind to them, and #name
// gives dlsym the same spelling. A call under a name not listed here does not reach note.
KV_OPEN_FORWARD(open)
KV_OPEN_FORWARD(open64)
KV_OPENAT_FORWARD(openat)
KV_OPENAT_FORWARD(openat64)
KV_OPEN_CHECKED_FORWARD(__open_2)
KV_OPEN_CHECKED_FORWARD(__open64_2)
KV_OPENAT_CHECKED_FORWARD(__openat_2)
KV_OPENAT_CHECKED_FORWARD(__openat64_2)

} // extern "C"

void OpenRecorder::Start()
{
    // An open that passed the flag check just before Stop can still append after Stop has emptied
    // the list; clearing again drops such a leftover. The flag is set last, once the list is
    // empty.
    std::lock_guard<std::mutex> g(gLock);
    recorded().clear();
    gRecording = true;
}

QStringList OpenRecorder::Stop()
{
    // Cleared before the lock is taken: should the conversions below open a file on this thread,
    // note returns at the flag and does not try to lock gLock a second time.
    gRecording = false;
    std::lock_guard<std::mutex> g(gLock);
    QStringList paths;
    // The set answers whether a path was seen, the list keeps the order: a, b, a gives a, b.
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
        // The extra byte lets the end of the file be seen without growing the buffer: 100 bytes
        // get a buffer of 101, the first read can take all 100, and the next has one byte of room
        // and returns 0. It also keeps the buffer of an empty file above zero, so doubling works
        // if the file has grown since stat.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (r < 0 && errno == EINTR)
                continue;
            // Zero is the end of the file. An error other than an interrupted call ends the loop
            // too, and the bytes read until then still count.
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

void OpenRecorder::Report(benchmark::State &state, const QStringList &paths, qint64 bytes)
{
    // Counts the paths given, including any that ReadAll skipped.
    state.counters["files"] = double(paths.size());
    state.counters["bytes"] = double(bytes);
    if (qEnvironmentVariableIsSet("KV_BENCH_LIST_FILES"))
        for (const QString &p : paths)
            qInfo("%s", qPrintable(p));
}
