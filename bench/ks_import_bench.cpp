// Import of raw rows into a borehole tilt meter: 65000 rows of 20 raw
// counts, one every 10 minutes, through AddByNama into an empty store, as an
// automatic import hands them over. Reports the time per row over the first
// and the last 1000 rows (it must not grow with the store) and the share of
// a row's time that the two movement-speed searches take at the end.

#include "core/modConvert.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/modMoveSpeedColumns.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kRows = 65000;
constexpr int kPoints = 20;
constexpr int kBlock = 1000;

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

QStringList myRawRows()
{
    QStringList rows;
    rows.reserve(kRows);
    QDateTime t = *gMakeDateTime(2023, 1, 1, 0, 0);
    for (int r = 0; r < kRows; ++r, t = t.addSecs(600)) {
        QString line = gDateTimeToText(t);
        for (int p = 1; p <= kPoints; ++p)
            line += QLatin1Char(',') + QString::number((r / 50 + p * 37) % 4000 - 2000);
        rows.append(line);
    }
    return rows;
}

void mySetUp(clsSensor_Keisya &s)
{
    s.SetSensorCount(kPoints);
    for (clsSensorPart *p : *s.Parts()) {
        p->setDepth(p->Index() * 0.5);
        p->setCoefficient(0.005);
        p->setParam1(0.5);
        p->setZero(10);
    }
}

void BM_KeisyaImport(benchmark::State &state)
{
    const QStringList raw = myRawRows();
    for (auto _ : state) {
        clsSensor_Keisya sensor;
        mySetUp(sensor);
        clsCsvLines buf;
        clsCsvLine row;
        double firstBlock = 0, lastBlock = 0;
        const auto all = Clock::now();
        auto block = Clock::now();
        for (int r = 0; r < kRows; ++r) {
            row.setLine(raw.at(r));
            sensor.AddByNama(buf, row, nullptr);
            if (r + 1 == kBlock)
                firstBlock = microsSince(block);
            if (r + 1 == kRows - kBlock)
                block = Clock::now();
        }
        lastBlock = microsSince(block);
        const double total = microsSince(all);

        // The two base-row searches of a row, over the full store, for the
        // last rows of the import.
        clsCsvLine probe, base;
        const qint32 w1 = sensor.MoveSpeed1()->GetValueByMinute();
        const qint32 w2 = sensor.MoveSpeed2()->GetValueByMinute();
        const auto s0 = Clock::now();
        for (int r = kRows - kBlock; r < kRows; ++r) {
            probe.setLine(buf.RowText(r + 1));
            const qint32 d = qint32(gDateDiff(QStringLiteral("n"), sensor.BaseTime(), probe.DateTime()));
            benchmark::DoNotOptimize(gFindMoveSpeedBaseRow(w1, d, probe, base, &buf, nullptr));
            benchmark::DoNotOptimize(gFindMoveSpeedBaseRow(w2, d, probe, base, &buf, nullptr));
        }
        const double searches = microsSince(s0);

        state.counters["rows"] = buf.Count();
        state.counters["us_per_row_first1000"] = firstBlock / kBlock;
        state.counters["us_per_row_last1000"] = lastBlock / kBlock;
        state.counters["us_per_row_all"] = total / kRows;
        state.counters["search_us_per_row_last1000"] = searches / kBlock;
        state.counters["search_share_last1000_pct"] = 100.0 * searches / lastBlock;
    }
}
BENCHMARK(BM_KeisyaImport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
