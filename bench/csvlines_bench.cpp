// The data file store: loading and saving "j_data.csv" against only
// reading its bytes and finding its rows, or only writing them; the sorted insert of rows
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
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Days from 1970/01/01 to a date of the Gregorian calendar.
qint64 daysFromCivil(qint64 y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

int digits2(const char *s)
{
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// The floor: what the load of a file in the saved form must do, done the
// plainest way: the file's bytes read once into one buffer, block by block,
// and each block, while it is fresh, told ASCII and each line's start and
// the calendar minute of its date-time part found (the load keeps the
// rows as those bytes and makes no row text). The buffer is kept from one
// call to the next, as the load keeps its buffer for the next file of
// about that size.
double readAndFindRowsNs(const QString &path)
{
    static std::vector<char> buffer;
    constexpr qint64 kBlock = 1 << 20;
    QElapsedTimer timer;
    timer.start();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return 0;
    if (buffer.size() < size_t(st.st_size))
        buffer.resize(size_t(st.st_size));
    const char *d = buffer.data();
    unsigned char high = 0;
    std::vector<qsizetype> starts;
    std::vector<qint64> minutes;
    qint64 got = 0;
    qint64 line = 0;   // the first line not seen yet
    for (ssize_t r; got < st.st_size
                    && (r = ::read(fd, buffer.data() + got, size_t(std::min(kBlock, qint64(st.st_size) - got)))) > 0;) {
        for (qint64 i = got; i < got + r; ++i)
            high |= static_cast<unsigned char>(d[i]);
        got += r;
        for (const char *lf; line + 16 <= got
                             && (lf = static_cast<const char *>(std::memchr(d + line, '\n', size_t(got - line))));) {
            const char *p = d + line;
            starts.push_back(qsizetype(line));
            minutes.push_back(daysFromCivil(digits2(p) * 100 + digits2(p + 2), digits2(p + 5), digits2(p + 8)) * 1440
                              + digits2(p + 11) * 60 + digits2(p + 14));
            line = lf + 1 - d;
        }
    }
    ::close(fd);
    starts.push_back(qsizetype(got));
    benchmark::DoNotOptimize(high);
    benchmark::DoNotOptimize(minutes.data());
    return double(timer.nsecsElapsed());
}

// Load and floor timed back to back in each iteration, so that a machine
// whose speed drifts during the run slows both alike: the medians load_ms
// and floor_ms, load/floor (at most 2), and the fresh memory of one load
// per file byte (at most 3), for range(0) rows of range(1) columns.
void BM_LoadAgainstFloor(benchmark::State &state)
{
    clsTextReader::setRetryWaitMs(0);
    const DataFile &file = dataFile(int(state.range(0)), int(state.range(1)));
    clsCsvLines s;
    s.setFileName(file.path);
    std::vector<double> loadMs, floorMs;
    for (auto _ : state) {
        floorMs.push_back(readAndFindRowsNs(file.path) / 1e6);
        const auto t = BenchClock::now();
        if (!s.LoadFromFile())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.Count());
        loadMs.push_back(gMsSince(t));
        s.Clear();
    }
    const qint64 fresh = freshMemory([&] { s.LoadFromFile(); });
    s.Clear();
    const double l = gMedian(loadMs), f = gMedian(floorMs);
    state.counters["load_ms"] = l;
    state.counters["floor_ms"] = f;
    state.counters["load/floor"] = f > 0 ? l / f : 0;
    state.counters["mem/byte"] = double(fresh) / double(file.bytes);
}
BENCHMARK(BM_LoadAgainstFloor)
    ->Args({6500, 30})
    ->Args({65000, 30})
    ->Args({65000, 300})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// Save of a store that changed since its last save (one row's text,
// changed back and forth, so that every save writes the whole file) against
// writing the same bytes to a temporary file with a flush and a rename
// (clsAtomicFile::Replace), back to back: save/floor (at most 1.5) and the
// fresh memory of one save per file byte (a bounded buffer: near 0), for
// 65000 rows of range(0) columns.
void BM_SaveAgainstFloor(benchmark::State &state)
{
    const DataFile &file = dataFile(65000, int(state.range(0)));
    clsCsvLines s;
    s.setFileName(file.path);
    s.LoadFromFile();
    const QString out = dataFile().dir.file(QStringLiteral("saved.csv"));
    const QString floorOut = dataFile().dir.file(QStringLiteral("floor.csv"));
    s.setFileName(out);
    // The file's bytes as loaded and with the changed row.
    constexpr qint32 kRow = 32500;
    QByteArray bytes[2];
    {
        QFile f(file.path);
        f.open(QIODevice::ReadOnly);
        bytes[0] = f.readAll();
    }
    const QString texts[2] = {s.RowText(kRow), s.RowText(kRow) + QLatin1Char('0')};
    qsizetype rowEnd = -1;
    for (qint32 r = 0; r < kRow; ++r)
        rowEnd = bytes[0].indexOf('\n', rowEnd + 1);
    bytes[1] = bytes[0];
    bytes[1].insert(rowEnd - 1, '0');
    int version = 0;
    const auto change = [&] {
        version = 1 - version;
        s.setRowText(kRow, texts[version]);
    };
    // Which of the two goes first alternates: on a busy disk the first
    // of a pair can pay for the writes of the one before.
    std::vector<double> saveMs, floorMs;
    bool floorFirst = true;
    const auto floor = [&] {
        const auto t = BenchClock::now();
        clsAtomicFile f(floorOut);
        if (!f.Replace(bytes[version]))
            state.SkipWithError("floor write failed");
        floorMs.push_back(gMsSince(t));
    };
    for (auto _ : state) {
        change();
        if (floorFirst)
            floor();
        const auto t = BenchClock::now();
        if (!s.SaveToFile(0))
            state.SkipWithError("save failed");
        saveMs.push_back(gMsSince(t));
        if (!floorFirst)
            floor();
        floorFirst = !floorFirst;
    }
    change();
    const qint64 fresh = freshMemory([&] { if (!s.SaveToFile(0)) std::abort(); });
    {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        if (f.readAll() != bytes[version])
            state.SkipWithError("saved bytes differ from the store's");
    }
    const double sv = gMedian(saveMs), fl = gMedian(floorMs);
    state.counters["save_ms"] = sv;
    state.counters["floor_ms"] = fl;
    state.counters["save/floor"] = fl > 0 ? sv / fl : 0;
    state.counters["mem/byte"] = double(fresh) / double(file.bytes);
}
BENCHMARK(BM_SaveAgainstFloor)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(9);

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
