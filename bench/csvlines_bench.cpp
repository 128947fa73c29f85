// The data file store: loading a 65000-row x 30-column "j_data.csv"
// against only reading and decoding its bytes; the sorted insert of rows
// newer than the last (its cost per row must not grow with the store) and
// of rows that land inside the store; the month move at the size cap.

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include "TestDataDir.h"
#include "core/clsTextReader.h"
#include "core/modConvert.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCols = 30;

QString rowText(const QDateTime &t, int r)
{
    QString line = gDateTimeToText(t);
    for (int c = 1; c <= kCols; ++c) {
        line += QLatin1Char(',');
        line += QString::number(((r * 31 + c * 7) % 1000 - 500) * 0.137, 'f', 3);
    }
    return line;
}

QDateTime start()
{
    return *gMakeDateTime(2024, 1, 1);
}

// Minute rows from 2024/01/01 00:00.
QStringList minuteRows(int n)
{
    QStringList rows;
    rows.reserve(n);
    const QDateTime t0 = start();
    for (int r = 0; r < n; ++r)
        rows.append(rowText(t0.addSecs(60LL * r), r));
    return rows;
}

void fill(clsCsvLines &s, const QStringList &rows)
{
    s.Clear();
    for (const QString &r : rows)
        s.AddLine2(r);
}

struct DataFile
{
    TestDataDir dir;
    QString path;
    DataFile()
    {
        path = dir.file("j_data.csv");
        QString text;
        for (const QString &r : minuteRows(65000)) {
            text += r;
            text += QStringLiteral("\r\n");
        }
        dir.write("j_data.csv", gToCp932(text));
    }
};

DataFile &dataFile()
{
    static DataFile f;
    return f;
}

void BM_LoadFromFile(benchmark::State &state)
{
    clsTextReader::setRetryWaitMs(0);
    clsCsvLines s;
    s.setFileName(dataFile().path);
    for (auto _ : state) {
        if (!s.LoadFromFile())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.Count());
    }
    state.SetItemsProcessed(state.iterations() * 65000);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes read, decoded from CP932 and split into lines.
void BM_ReadAndDecodeOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(dataFile().path);
        f.open(QIODevice::ReadOnly);
        const QStringList lines = gSplitLines(gFromCp932(f.readAll()));
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetItemsProcessed(state.iterations() * 65000);
}
BENCHMARK(BM_ReadAndDecodeOnly)->Unit(benchmark::kMillisecond);

// Load and floor timed back to back in each iteration, so that a machine
// whose speed drifts during the run slows both alike: load_ms and floor_ms
// per iteration, and load/floor.
void BM_LoadAgainstFloor(benchmark::State &state)
{
    clsTextReader::setRetryWaitMs(0);
    clsCsvLines s;
    s.setFileName(dataFile().path);
    double loadNs = 0;
    double floorNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        {
            QFile f(dataFile().path);
            f.open(QIODevice::ReadOnly);
            const QStringList lines = gSplitLines(gFromCp932(f.readAll()));
            benchmark::DoNotOptimize(lines.size());
        }
        floorNs += double(timer.nsecsElapsed());
        s.Clear();
        timer.start();
        if (!s.LoadFromFile())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.Count());
        loadNs += double(timer.nsecsElapsed());
        s.Clear();
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = loadNs / n / 1e6;
    state.counters["floor_ms"] = floorNs / n / 1e6;
    state.counters["load/floor"] = floorNs > 0 ? loadNs / floorNs : 0;
}
BENCHMARK(BM_LoadAgainstFloor)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State &state)
{
    clsCsvLines s;
    s.setFileName(dataFile().dir.file("saved.csv"));
    fill(s, minuteRows(65000));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.SaveToFile(0));
    state.SetItemsProcessed(state.iterations() * 65000);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

// Rows newer than the last, in batches of 1000 into a store of range(0)
// rows (no cap); the batch is taken off again between timings.
void BM_AddSortNewer(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int kBatch = 1000;
    clsCsvLines s;
    fill(s, minuteRows(n));
    QList<clsCsvLine> batch;
    const QDateTime t0 = start();
    for (int i = 0; i < kBatch; ++i)
        batch.append(clsCsvLine(rowText(t0.addSecs(60LL * (n + i)), i)));
    for (auto _ : state) {
        for (clsCsvLine &row : batch)
            s.AddSort(row);
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i)
            s.RemoveRow(s.Count());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_AddSortNewer)->Arg(10000)->Arg(65000)->Unit(benchmark::kMicrosecond);

// Rows that land between stored rows (found by halving, inserted by
// position), in batches of 1000 into a store of range(0) rows of every
// second minute.
void BM_AddSortInside(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int kBatch = 1000;
    QStringList rows;
    const QDateTime t0 = start();
    for (int r = 0; r < n; ++r)
        rows.append(rowText(t0.addSecs(120LL * r), r));
    clsCsvLines s;
    QList<clsCsvLine> batch;
    for (int i = 0; i < kBatch; ++i) {
        const qint64 slot = (static_cast<qint64>(i) * 7919) % (n - 1);
        batch.append(clsCsvLine(rowText(t0.addSecs(120LL * slot + 60), i)));
    }
    for (auto _ : state) {
        state.PauseTiming();
        fill(s, rows);
        state.ResumeTiming();
        for (clsCsvLine &row : batch)
            s.AddSort(row);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_AddSortInside)->Arg(10000)->Arg(65000)->Unit(benchmark::kMicrosecond);

// The insert of the 65001st row: January 2024 (44640 rows) moves into a
// backup file and leaves the store in one range erase.
void BM_MonthMoveAtCap(benchmark::State &state)
{
    const QStringList rows = minuteRows(65000);
    clsCsvLine next(rowText(start().addSecs(60LL * 65000), 65000));
    TestDataDir dir;
    clsCsvLines s;
    s.setBackupDir(dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        fill(s, rows);
        QFile::remove(dir.file("backup-2024年01月-01.csv"));
        s.setIsBackupExec(false);
        state.ResumeTiming();
        s.AddSort(next);
        if (!s.IsBackupExec() || s.Count() != 65001 - 44640)
            state.SkipWithError("month not moved");
    }
}
BENCHMARK(BM_MonthMoveAtCap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
