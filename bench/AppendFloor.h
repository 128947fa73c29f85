#pragma once

// The floor of an import run that appends rows: the bytes appended to each
// file the plainest way (open, write, close), then made durable together
// as the program makes a run durable, with one syncfs of the file system
// that holds them. Gives the milliseconds it took.

#include "BenchClock.h"

#include <QByteArray>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

inline double gAppendWithOneSyncfs(const std::vector<QByteArray> &paths, const std::vector<QByteArray> &added)
{
    const auto t0 = BenchClock::now();
    for (size_t i = 0; i < added.size() && i < paths.size(); ++i) {
        const int fd = ::open(paths[i].constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::write(fd, added[i].constData(), size_t(added[i].size())));
        ::close(fd);
    }
    if (!paths.empty()) {
        const int fd = ::open(paths.front().constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    return gMsSince(t0);
}
