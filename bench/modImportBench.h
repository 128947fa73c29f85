#pragma once

// The timing of a raw import benchmark: every raw row through AddByNama
// into an empty store, as an automatic import hands them over. Reports the
// time per row over the first and the last 1000 rows (it must not grow with
// the store) and, for a type with move speeds, the share of a row's time
// that the two movement-speed searches take at the end.

#include "alarm/clsAlarm.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/modMoveSpeedColumns.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>

namespace importbench {

constexpr int kBlock = 1000;

using Clock = std::chrono::steady_clock;

inline double microsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Raw rows one every 10 minutes from 2023/01/01 00:00, with the cells that
// cells(row index) gives after the date-time.
template <class Cells>
QStringList rawRows(int count, Cells cells)
{
    QStringList rows;
    rows.reserve(count);
    QDateTime t = *gMakeDateTime(2023, 1, 1, 0, 0);
    for (int r = 0; r < count; ++r, t = t.addSecs(600))
        rows.append(gDateTimeToText(t) + cells(r));
    return rows;
}

// The raw rows of a multi-point sensor: `points` counts a row between
// -2000 and 1999 that drift slowly, each point apart from its neighbours.
inline QStringList countRows(int count, int points)
{
    return rawRows(count, [points](int r) {
        QString cells;
        for (int p = 1; p <= points; ++p)
            cells += QLatin1Char(',') + QString::number((r / 50 + p * 37) % 4000 - 2000);
        return cells;
    });
}

// Imports `raw` into a new sensor made by makeSensor(), each row checked
// against the alarm limits of `alarm` when one is given.
template <class MakeSensor>
void run(benchmark::State &state, const QStringList &raw, MakeSensor makeSensor, clsAlarm *alarm = nullptr)
{
    const int rows = int(raw.size());
    for (auto _ : state) {
        auto sensor = makeSensor();
        clsCsvLines buf;
        clsCsvLine row;
        double firstBlock = 0;
        const auto all = Clock::now();
        auto block = Clock::now();
        for (int r = 0; r < rows; ++r) {
            row.setLine(raw.at(r));
            sensor->AddByNama(buf, row, alarm);
            if (r + 1 == kBlock)
                firstBlock = microsSince(block);
            if (r + 1 == rows - kBlock)
                block = Clock::now();
        }
        const double lastBlock = microsSince(block);
        const double total = microsSince(all);

        // The two base-row searches of a row, over the full store, for the
        // last rows of the import (types with move speeds).
        double searches = 0;
        if (sensor->MoveSpeed1() && sensor->MoveSpeed2()) {
            clsCsvLine probe, base;
            const qint32 w1 = sensor->MoveSpeed1()->GetValueByMinute();
            const qint32 w2 = sensor->MoveSpeed2()->GetValueByMinute();
            const auto s0 = Clock::now();
            for (int r = rows - kBlock; r < rows; ++r) {
                probe.setLine(buf.RowText(r + 1));
                const qint32 d = qint32(gDateDiff(QStringLiteral("n"), sensor->BaseTime(), probe.DateTime()));
                benchmark::DoNotOptimize(gFindMoveSpeedBaseRow(w1, d, probe, base, &buf, nullptr));
                benchmark::DoNotOptimize(gFindMoveSpeedBaseRow(w2, d, probe, base, &buf, nullptr));
            }
            searches = microsSince(s0);
        }

        state.counters["rows"] = buf.Count();
        state.counters["us_per_row_first1000"] = firstBlock / kBlock;
        state.counters["us_per_row_last1000"] = lastBlock / kBlock;
        state.counters["us_per_row_all"] = total / rows;
        if (searches > 0) {
            state.counters["search_us_per_row_last1000"] = searches / kBlock;
            state.counters["search_share_last1000_pct"] = 100.0 * searches / lastBlock;
        }
    }
}

} // namespace importbench
