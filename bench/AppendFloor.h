#pragma once

// The floor of an import run that appends rows: the bytes appended to each
// file the plainest way, with one flush each (plain system calls: open,
// write, fdatasync, close). Gives the milliseconds it took.

#include "BenchClock.h"

#include <QByteArray>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

inline double gAppendWithOneFlushEach(const std::vector<QByteArray> &paths, const std::vector<QByteArray> &added)
{
    const auto t0 = BenchClock::now();
    for (size_t i = 0; i < added.size() && i < paths.size(); ++i) {
        const int fd = ::open(paths[i].constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::write(fd, added[i].constData(), size_t(added[i].size())));
        ::fdatasync(fd);
        ::close(fd);
    }
    return gMsSince(t0);
}
