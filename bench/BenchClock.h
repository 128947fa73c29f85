#pragma once

// The clock of benchmarks that time parts of one run themselves.

#include <chrono>

using BenchClock = std::chrono::steady_clock;

// Milliseconds from t0 to now.
inline double gMsSince(BenchClock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count();
}
