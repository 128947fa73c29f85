// The data file store: loading and saving "j_data.csv" against only
// reading and decoding its bytes, or only writing them; the sorted insert of rows
// newer than the last (its cost per row must not grow with the store) and
// of rows that land inside the store; the month move at the size cap.

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"

#include "BenchClock.h"
#include "TestDataDir.h"
#include "core/clsTextReader.h"
#include "core/modCp932.h"
#include "core/modDateText.h"

#include "core/clsAtomicFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <malloc.h>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <cstdlib>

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

// A data file of `rows` minute rows of `cols` columns, written as bytes
// (CP932, CR LF) into a folder with a Japanese name.
struct DataFile
{
    TestDataDir dir;
    QString path;
    qint64 bytes = 0;
    DataFile(int rows, int cols)
    {
        QDir(dir.path()).mkdir(QStringLiteral("観測データ"));
        path = dir.file(QStringLiteral("観測データ/j_data.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QDateTime t0 = start();
        QByteArray line;
        for (int r = 0; r < rows; ++r) {
            line = gDateTimeToText(t0.addSecs(60LL * r)).toLatin1();
            for (int c = 1; c <= cols; ++c) {
                line += ',';
                line += QByteArray::number(((r * 31 + c * 7) % 1000 - 500) * 0.137, 'f', 3);
            }
            line += "\r\n";
            f.write(line);
        }
        f.close();
        bytes = QFileInfo(path).size();
    }
};

DataFile &dataFile(int rows, int cols)
{
    static std::map<std::pair<int, int>, std::unique_ptr<DataFile>> files;
    auto &f = files[{rows, cols}];
    if (!f)
        f = std::make_unique<DataFile>(rows, cols);
    return *f;
}

DataFile &dataFile()
{
    return dataFile(65000, kCols);
}

qint64 procStatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The memory a call takes on top of what the process holds before it: the
// peak resident size during the call (its high-water mark reset first)
// less the resident size before, in bytes.
qint64 freshMemory(const std::function<void()> &body)
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
        clear.close();
    }
    const qint64 before = procStatusKb("VmRSS:");
    body();
    return (procStatusKb("VmHWM:") - before) * 1024;
}

// The floor: the file's bytes read and decoded from CP932 once.
double readAndDecodeNs(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QString text = gFromCp932(f.readAll());
    benchmark::DoNotOptimize(text.size());
    return double(timer.nsecsElapsed());
}

// Load and floor timed back to back in each iteration, so that a machine
// whose speed drifts during the run slows both alike: load_ms and floor_ms
// per iteration, load/floor (at most 2), and the fresh memory of one load
// per file byte (at most 3), for range(0) rows of range(1) columns.
void BM_LoadAgainstFloor(benchmark::State &state)
{
    clsTextReader::setRetryWaitMs(0);
    const DataFile &file = dataFile(int(state.range(0)), int(state.range(1)));
    clsCsvLines s;
    s.setFileName(file.path);
    double loadNs = 0;
    double floorNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        floorNs += readAndDecodeNs(file.path);
        timer.start();
        if (!s.LoadFromFile())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.Count());
        loadNs += double(timer.nsecsElapsed());
        s.Clear();
    }
    const qint64 fresh = freshMemory([&] { s.LoadFromFile(); });
    s.Clear();
    const double n = double(state.iterations());
    state.counters["load_ms"] = loadNs / n / 1e6;
    state.counters["floor_ms"] = floorNs / n / 1e6;
    state.counters["load/floor"] = floorNs > 0 ? loadNs / floorNs : 0;
    state.counters["mem/byte"] = double(fresh) / double(file.bytes);
}
BENCHMARK(BM_LoadAgainstFloor)
    ->Args({6500, 30})
    ->Args({65000, 30})
    ->Args({65000, 300})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Save against writing the same bytes to a temporary file with a flush
// and a rename (clsAtomicFile::Replace), back to back: save/floor (at most
// 1.5) and the fresh memory of one save per file byte (a bounded buffer:
// near 0), for 65000 rows of range(0) columns.
void BM_SaveAgainstFloor(benchmark::State &state)
{
    const DataFile &file = dataFile(65000, int(state.range(0)));
    clsCsvLines s;
    s.setFileName(file.path);
    s.LoadFromFile();
    const QString out = dataFile().dir.file(QStringLiteral("saved.csv"));
    const QString floorOut = dataFile().dir.file(QStringLiteral("floor.csv"));
    s.setFileName(out);
    QByteArray bytes;
    {
        QFile f(file.path);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    double saveNs = 0;
    double floorNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        clsAtomicFile f(floorOut);
        if (!f.Replace(bytes))
            state.SkipWithError("floor write failed");
        floorNs += double(timer.nsecsElapsed());
        timer.start();
        if (!s.SaveToFile(0))
            state.SkipWithError("save failed");
        saveNs += double(timer.nsecsElapsed());
    }
    const qint64 fresh = freshMemory([&] { if (!s.SaveToFile(0)) std::abort(); });
    {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        if (f.readAll() != bytes)
            state.SkipWithError("saved bytes differ from the file loaded");
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = saveNs / n / 1e6;
    state.counters["floor_ms"] = floorNs / n / 1e6;
    state.counters["save/floor"] = floorNs > 0 ? saveNs / floorNs : 0;
    state.counters["mem/byte"] = double(fresh) / double(file.bytes);
}
BENCHMARK(BM_SaveAgainstFloor)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// A store of n rows of every second minute and a backfill of `count` rows
// that land between stored ones, spread over the whole store.
void makeBackfill(int n, int count, QStringList &rows, QList<clsCsvLine> &batch)
{
    const QDateTime t0 = start();
    for (int r = 0; r < n; ++r)
        rows.append(rowText(t0.addSecs(120LL * r), r));
    for (int i = 0; i < count; ++i) {
        const qint64 slot = (static_cast<qint64>(i) * 7919) % (n - 1);
        batch.append(clsCsvLine(rowText(t0.addSecs(120LL * slot + 60), i)));
    }
}

// A backfill: 999 rows that land between stored rows, inserted by AddSort
// and then read (Rows()), into stores of 1000 and 65000 rows of every
// second minute, timed alternately in each iteration: us_per_row at each
// size and their ratio 65000/1000 (at most 3: the cost per row must not
// grow with the store).
void BM_AddSortOlderRatio(benchmark::State &state)
{
    constexpr int kBatch = 999;
    struct Size
    {
        int n;
        QStringList rows;
        QList<clsCsvLine> batch;
        double ns = 0;
        double ins = 0;
    };
    Size sizes[] = {{1000, {}, {}}, {65000, {}, {}}};
    for (Size &z : sizes)
        makeBackfill(z.n, kBatch, z.rows, z.batch);
    clsCsvLines s;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (Size &z : sizes) {
            fill(s, z.rows);
            QList<clsCsvLine> batch = z.batch;
            timer.start();
            for (clsCsvLine &row : batch)
                s.AddSort(row);
            z.ins += double(timer.nsecsElapsed());
            benchmark::DoNotOptimize(s.Rows().size());
            z.ns += double(timer.nsecsElapsed());
            if (s.Count() != z.n + kBatch)
                state.SkipWithError("rows lost");
        }
    }
    const double it = double(state.iterations()) * kBatch;
    state.counters["us_per_row_1000"] = sizes[0].ns / it / 1e3;
    state.counters["us_per_row_65000"] = sizes[1].ns / it / 1e3;
    state.counters["insert_only_us_per_row_1000"] = sizes[0].ins / it / 1e3;
    state.counters["insert_only_us_per_row_65000"] = sizes[1].ins / it / 1e3;
    state.counters["65000/1000"] = sizes[0].ns > 0 ? sizes[1].ns / sizes[0].ns : 0;
}
BENCHMARK(BM_AddSortOlderRatio)->Unit(benchmark::kMillisecond);

// The same backfill as the import does it: after each AddSort, the reads of
// a sensor's row handling (the newest row, and the row an hour before the
// new one found by halving, as the move-speed columns do). Each round times
// the 1000-row store and then the 65000-row one back to back; ratio is the
// median time per row at 65000 over that at 1000 (at most 3).
void BM_AddSortOlderWithReads(benchmark::State &state)
{
    constexpr int kBatch = 999;
    struct Size
    {
        int n;
        QStringList rows;
        QList<clsCsvLine> batch;
        std::vector<double> ms;
    };
    Size sizes[] = {{1000, {}, {}, {}}, {65000, {}, {}, {}}};
    for (Size &z : sizes)
        makeBackfill(z.n, kBatch, z.rows, z.batch);
    clsCsvLines s;
    clsCsvSearch search;
    for (auto _ : state) {
        for (Size &z : sizes) {
            fill(s, z.rows);
            QList<clsCsvLine> batch = z.batch;
            const auto t = BenchClock::now();
            for (clsCsvLine &row : batch) {
                s.AddSort(row);
                benchmark::DoNotOptimize(s.RowText(s.Count()));
                search.SearchBeforeTime(s, row.DateTimeByText(), 60);
                if (search.IsFind())
                    benchmark::DoNotOptimize(search.FindCsvLine().ChCount());
            }
            z.ms.push_back(gMsSince(t));
            if (s.Count() != z.n + kBatch)
                state.SkipWithError("rows lost");
        }
    }
    const double a = gMedian(sizes[0].ms), b = gMedian(sizes[1].ms);
    state.counters["us_per_row_1000"] = a * 1e3 / kBatch;
    state.counters["us_per_row_65000"] = b * 1e3 / kBatch;
    state.counters["ratio"] = a > 0 ? b / a : 0;
}
BENCHMARK(BM_AddSortOlderWithReads)->Iterations(9)->Unit(benchmark::kMillisecond);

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
