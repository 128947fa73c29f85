#pragma once

// The clock of benchmarks that time parts of one run themselves, and the
// side-by-side timing of a job against its floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

using BenchClock = std::chrono::steady_clock;

// Milliseconds from t0 to now.
inline double gMsSince(BenchClock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count();
}

// The process's processor time so far (user and system), in milliseconds:
// what a job costs when the disk's and the other programs' waits are left
// out.
inline double gCpuMsNow()
{
    rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

// The machine's load average over the last minute (/proc/loadavg), -1 when
// it cannot be read.
inline double gLoadAverage()
{
    double load = -1;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// The median of the values (0 for none).
inline double gMedian(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The medians of a job's and its floor's times go to the counters job_ms
// and floor_ms, their quotient to ratio.
inline void gSetFloorCounters(benchmark::State &state, const std::vector<double> &jobMs,
                              const std::vector<double> &floorMs)
{
    const double j = gMedian(jobMs), f = gMedian(floorMs);
    state.counters["job_ms"] = j;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = f > 0 ? j / f : 0;
}

// Each round times the job and then its floor, back to back (counters as
// gSetFloorCounters sets them).
template <class Job, class Floor>
void gTimeAgainstFloor(benchmark::State &state, Job &&job, Floor &&floor)
{
    std::vector<double> jobMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        job();
        jobMs.push_back(gMsSince(t0));
        t0 = BenchClock::now();
        floor();
        floorMs.push_back(gMsSince(t0));
    }
    gSetFloorCounters(state, jobMs, floorMs);
}
