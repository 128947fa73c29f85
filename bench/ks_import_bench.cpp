// Import of raw rows into a borehole tilt meter: 65000 rows of 20 raw
// counts, one every 10 minutes, through AddByNama into an empty store (see
// modImportBench.h for what is reported).

#include "modImportBench.h"

#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kPoints = 20;

// A tilt meter of kPoints points 0.5 m apart, 0.005 degrees a count from
// a zero of 10, on a 0.5 m gauge length.
std::unique_ptr<clsSensor_Keisya> makeKeisya()
{
    auto s = std::make_unique<clsSensor_Keisya>();
    s->SetSensorCount(kPoints);
    for (clsSensorPart *p : *s->Parts()) {
        p->setDepth(p->Index() * 0.5);
        p->setCoefficient(0.005);
        p->setParam1(0.5);
        p->setZero(10);
    }
    return s;
}

void BM_KeisyaImport(benchmark::State &state)
{
    const QStringList raw = importbench::countRows(65000, kPoints);
    importbench::run(state, raw, makeKeisya);
}
BENCHMARK(BM_KeisyaImport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same import against the least any import of these rows does: each
// raw row split into its cells, every count parsed and converted, and the
// three values a point stores (tilt, displacement, its sum) formatted as
// fixed decimals into one row text, appended to a store. Both timed in one
// run:
// import_us_per_row, floor_us_per_row and import/floor (at most 2).
void BM_KeisyaImportAgainstFloor(benchmark::State &state)
{
    const QStringList raw = importbench::countRows(65000, kPoints);
    const int rows = int(raw.size());
    double importUs = 0, floorUs = 0;
    for (auto _ : state) {
        auto s = makeKeisya();
        clsCsvLines buf;
        clsCsvLine row;
        auto t0 = importbench::Clock::now();
        for (int r = 0; r < rows; ++r) {
            row.setLine(raw.at(r));
            s->AddByNama(buf, row, nullptr);
        }
        importUs += importbench::microsSince(t0);

        clsCsvLines out;
        t0 = importbench::Clock::now();
        for (int r = 0; r < rows; ++r) {
            row.setLine(raw.at(r));
            QString line = row.DateTimeByText();
            double sum = 0;
            for (int p = 1; p <= kPoints; ++p) {
                const double count = row.ItemView(p).toDouble();
                const double tilt = (count - 10) * 0.005;
                const double disp = 500.0 * std::sin(tilt * M_PI / 180.0);
                sum += disp;
                line += QLatin1Char(',') + gFormatFixed(tilt, 4);
                line += QLatin1Char(',') + gFormatFixed(disp, 2);
                line += QLatin1Char(',') + gFormatFixed(sum, 2);
            }
            out.AddLine2(line);
        }
        floorUs += importbench::microsSince(t0);
        benchmark::DoNotOptimize(out.Count());
    }
    const double n = double(state.iterations()) * rows;
    state.counters["import_us_per_row"] = importUs / n;
    state.counters["floor_us_per_row"] = floorUs / n;
    state.counters["import/floor"] = floorUs > 0 ? importUs / floorUs : 0;
}
BENCHMARK(BM_KeisyaImportAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
