// Import of one-minute rain counts into a rain gauge: raw rows through
// AddByNama into an empty store, reporting the time per row over the first
// and the last 1000 rows. With the running sums the time must not grow
// with the store; the scanning run (every row scans its 24 hours back, and
// back to the last effective value) is there to compare, on fewer rows.

#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kBlock = 1000;
using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// One row a minute from 2023/06/01 00:00: showers of a few hours with dry
// spells between them.
QStringList rainRows(int count)
{
    QStringList rows;
    rows.reserve(count);
    QDateTime t = *gMakeDateTime(2023, 6, 1);
    for (int r = 0; r < count; ++r, t = t.addSecs(60)) {
        const bool shower = (r / 180) % 3 == 0;
        rows.append(gDateTimeToText(t) + QLatin1Char(',') + QString::number(shower ? (r % 4) : 0));
    }
    return rows;
}

void run(benchmark::State &state, bool running)
{
    const QStringList raw = rainRows(int(state.range(0)));
    const int rows = int(raw.size());
    for (auto _ : state) {
        clsSensor_Rain sensor;
        sensor.setIsUseRunningSums(running);
        clsCsvLines buf;
        clsCsvLine row;
        double firstBlock = 0;
        const auto all = Clock::now();
        auto block = Clock::now();
        for (int r = 0; r < rows; ++r) {
            row.setLine(raw.at(r));
            sensor.AddByNama(buf, row, nullptr);
            if (r + 1 == kBlock)
                firstBlock = microsSince(block);
            if (r + 1 == rows - kBlock)
                block = Clock::now();
        }
        state.counters["rows"] = buf.Count();
        state.counters["us_per_row_first1000"] = firstBlock / kBlock;
        state.counters["us_per_row_last1000"] = microsSince(block) / kBlock;
        state.counters["us_per_row_all"] = microsSince(all) / rows;
    }
}

void BM_RainImportRunning(benchmark::State &state)
{
    run(state, true);
}
BENCHMARK(BM_RainImportRunning)->Arg(65000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RainImportScanning(benchmark::State &state)
{
    run(state, false);
}
BENCHMARK(BM_RainImportScanning)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
