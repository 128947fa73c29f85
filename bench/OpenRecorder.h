#pragma once

// Records the regular files a stretch of the process opens for reading, by
// their resolved paths, so that a benchmark's floor can read exactly the
// files the timed path reads. The process's open calls pass through the
// recorder (its OpenRecorder.cpp must be linked into the executable, which
// exports its symbols); outside a recording it only forwards them.

#include <QStringList>

namespace benchmark {
class State;
}

class OpenRecorder
{
public:
    // Starts a recording: the list of paths is emptied.
    static void Start();
    // Ends it; the paths read since Start, each once, in the order first
    // opened.
    static QStringList Stop();
    // The bytes of every file, each opened by its path, its size asked and
    // read whole: the least any reader of those files does. Returns the
    // number of bytes read.
    static qint64 ReadAll(const QStringList &paths);
    // The counters files and bytes of a floor over those paths; with
    // KV_BENCH_LIST_FILES set, the paths are listed too.
    static void Report(benchmark::State &state, const QStringList &paths, qint64 bytes);
};
