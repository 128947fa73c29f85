#pragma once

// The floor of an import run's writes, made durable as the program makes a
// run durable: the bytes appended to each data file the plainest way
// (open, write, close), each replaced file's bytes written to a temporary
// file beside it, then one syncfs of the file system that holds them; when
// files are replaced, the renames over them and one more syncfs so that
// the renames stand too. Gives the milliseconds it took.

#include "BenchClock.h"

#include <QByteArray>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

struct FloorWrites
{
    std::vector<QByteArray> appendPaths;   // encoded paths
    std::vector<QByteArray> appended;      // the bytes appended to each
    std::vector<QByteArray> replacePaths;  // encoded paths
    std::vector<QByteArray> replaced;      // each one's new bytes
};

inline double gWriteDurably(const FloorWrites &w)
{
    const auto t0 = BenchClock::now();
    const auto writeFile = [](const QByteArray &path, const QByteArray &bytes, int flags) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
        if (fd < 0)
            return;
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
        ::close(fd);
    };
    const auto syncfsOf = [](const QByteArray &path) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    };
    for (size_t i = 0; i < w.appended.size() && i < w.appendPaths.size(); ++i)
        writeFile(w.appendPaths[i], w.appended[i], O_APPEND);
    std::vector<QByteArray> temps;
    for (size_t i = 0; i < w.replaced.size() && i < w.replacePaths.size(); ++i) {
        temps.push_back(w.replacePaths[i] + ".tmp");
        writeFile(temps.back(), w.replaced[i], O_TRUNC);
    }
    if (!w.appendPaths.empty())
        syncfsOf(w.appendPaths.front());
    else if (!temps.empty())
        syncfsOf(temps.front());
    for (size_t i = 0; i < temps.size(); ++i)
        ::rename(temps[i].constData(), w.replacePaths[i].constData());
    if (!temps.empty())
        syncfsOf(w.replacePaths.front());
    return gMsSince(t0);
}
