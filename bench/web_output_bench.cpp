// Web output runs against writing the bytes they change.
//
// BM_WebOutputRun: one run over 999 published borehole tilt meters (four
// graph types each, ten points) whose data files are unchanged since the
// last run: the three XML files, 3996 graph files, 999 copy checks and the
// time stamp. Also counts how often a data file was opened during the run
// (the graph pages load no data, and an unchanged copy is only compared by
// its time).
//
// BM_WebOutputAppendedRows: one run over 200 published tilt meters of
// twenty points whose data files of 65000 rows (about 24 MB each) have
// each taken one new row since the last run, as after an automatic import
// in web-service mode (appended by the data store, as an import appends
// them): the viewer files as above and 200 data copies that take their new
// row. In rounds of their own it also times the copies
// alone (copies_ms) against appending the new row to each floor copy
// (copies_floor_ms).
//
// The floor of both: the same bytes written the way the run must write
// them, with plain system calls relative to a folder opened beforehand and
// no flush. A viewer file is replaced whole, as a reader must see it: its
// bytes are written in place over its spare from the round before (in a
// sub-folder), which then swaps names with it in one renameat2 exchange,
// the one step that puts a whole new version under the name (a new file
// renamed over it would also make and free an inode). The new rows are
// appended to files of the copies' size (sparse, so that they cost no
// disk). floor_in_place_ms and ratio_in_place give the same without the
// exchange: the bytes written over the viewer files themselves, which a
// reader could see half done. Job and floors are timed back to back in
// each round; the counters are the medians of a few rounds
// (KV_BENCH_ROUNDS, 5 unless set). The folders are under TMPDIR
// (bench/on-fresh-ext4 runs this on a fresh ext4; the 65000-row site needs
// about 10 GB there: KV_FS_IMAGE_SIZE=16G).

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsLogs.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSavedFileCache.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "web/clsWebFolder.h"
#include "web/modWebAsp.h"
#include "web/modWebSetting.h"

#include "BenchClock.h"
#include "TestDataDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace {

int rounds()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS");
    return n > 0 ? n : 5;
}

// One tilt-meter row of `cols` values at time t.
QByteArray tiltRow(const QDateTime &t, int cols, int r)
{
    QByteArray row = gDateTimeToText(t).toLatin1();
    for (int c = 1; c <= cols; ++c) {
        row += ',';
        row += QByteArray::number(((r * 31 + c * 7) % 2000) * 0.01, 'f', 2);
    }
    return row + "\r\n";
}

// `sensors` published tilt meters of `points` points in DIR0001, each data
// file holding `bytes`.
void makeRegister(int sensors, int points, const QByteArray &bytes)
{
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("斜面"));
    qint32 next = 0;
    gSetNewIdClock([&next] { return next++; });
    for (int i = 0; i < sensors; ++i) {
        auto *s = static_cast<clsSensor_Keisya *>(gSensors.Add(2, QStringLiteral("DIR0001"), QString()));
        s->setName(QStringLiteral("B-%1 <孔>").arg(i));
        s->SetSensorCount(points);
        QFile f(s->FileNameData());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    gSetNewIdClock({});
}

void setUpSite(const TestDataDir &data, const TestDataDir &web)
{
    while (gSensors.Count() > 0)
        gSensors.Remove(gSensors.Count());
    while (gFolders.Count() > 0)
        gFolders.Remove(gFolders.Count());
    gLogDebug.Clear();
    gSetDataDir(data.path());
    gLogNormal.setMaxRows(100000);
    gRegisterTiltPipeStrainTypes();
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    gSetWebDir(web.path());
}

// Opens of "j_data.csv" in the sensors' folders while it is alive.
class DataFileOpens
{
public:
    DataFileOpens() : m_fd(inotify_init1(IN_NONBLOCK))
    {
        for (const clsSensor *s : gSensors)
            inotify_add_watch(m_fd, QFile::encodeName(s->DataDir()).constData(), IN_OPEN);
    }
    ~DataFileOpens() { ::close(m_fd); }
    int count()
    {
        int n = 0;
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t len = ::read(m_fd, buf, sizeof buf);
            if (len <= 0)
                return n;
            for (ssize_t at = 0; at < len;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->len > 0 && qstrcmp(e->name, "j_data.csv") == 0)
                    ++n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
};

// What one run wrote: the bytes of every viewer file and what each data
// copy gained since `copySizes` (which it then holds the new sizes of).
struct RunOutput
{
    std::vector<std::pair<QByteArray, QByteArray>> files;    // name, bytes
    std::vector<std::pair<QByteArray, QByteArray>> appended;  // name, bytes
    qint64 bytes = 0;
};

RunOutput runOutput(const QString &webDir, std::map<QString, qint64> &copySizes)
{
    RunOutput out;
    for (const QFileInfo &fi : QDir(webDir).entryInfoList(QDir::Files)) {
        QFile f(fi.filePath());
        f.open(QIODevice::ReadOnly);
        const QByteArray name = QFile::encodeName(fi.fileName());
        if (!fi.fileName().startsWith(QLatin1String("data_"))) {
            out.files.emplace_back(name, f.readAll());
            out.bytes += out.files.back().second.size();
            continue;
        }
        qint64 &known = copySizes[fi.fileName()];
        if (fi.size() > known) {
            f.seek(known);
            out.appended.emplace_back(name, f.readAll());
            out.bytes += out.appended.back().second.size();
        }
        known = fi.size();
    }
    return out;
}

// A floor folder, opened once: the files in it, and the spares of the
// viewer files in its sub-folder ".spares".
struct FloorDir
{
    explicit FloorDir(const QString &path)
        : dir(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        ::mkdirat(dir, ".spares", 0700);
        spares = ::openat(dir, ".spares", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~FloorDir()
    {
        ::close(spares);
        ::close(dir);
    }
    FloorDir(const FloorDir &) = delete;
    FloorDir &operator=(const FloorDir &) = delete;
    int dir;
    int spares;
};

// The floor files as the run leaves its own: the viewer files and their
// spares there with some bytes, the copies at their size (sparse).
void prepareFloor(const QString &webDir, const FloorDir &floor)
{
    for (const QFileInfo &fi : QDir(webDir).entryInfoList(QDir::Files)) {
        const QByteArray name = QFile::encodeName(fi.fileName());
        const bool copy = fi.fileName().startsWith(QLatin1String("data_"));
        for (const int dir : {floor.dir, floor.spares}) {
            if (copy && dir == floor.spares)
                continue;
            const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                continue;
            if (copy)
                benchmark::DoNotOptimize(::ftruncate(fd, fi.size()));
            else
                benchmark::DoNotOptimize(::write(fd, "x\r\n", 3));
            ::close(fd);
        }
    }
}

// Writes `bytes` over the file `name` of `dir` from its start, cut where it
// was longer.
void writeInPlace(int dir, const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    benchmark::DoNotOptimize(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > bytes.size())
        benchmark::DoNotOptimize(::ftruncate(fd, bytes.size()));
    ::close(fd);
}

// The viewer files replaced whole, as a reader must see them: each one's
// bytes written in place over its spare, which then swaps names with it
// (atomic); or, the figure without that step, written in place over the
// file itself. Then the new rows appended to the copies. Gives the
// milliseconds.
double writeFloor(const RunOutput &out, const FloorDir &floor, bool atomic)
{
    const auto t0 = BenchClock::now();
    for (const auto &[name, bytes] : out.files) {
        if (!atomic) {
            writeInPlace(floor.dir, name, bytes);
            continue;
        }
        writeInPlace(floor.spares, name, bytes);
        benchmark::DoNotOptimize(
            ::renameat2(floor.spares, name.constData(), floor.dir, name.constData(), RENAME_EXCHANGE));
    }
    for (const auto &[name, bytes] : out.appended) {
        const int fd = ::openat(floor.dir, name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
        ::close(fd);
    }
    return gMsSince(t0);
}

template <class BeforeRun>
void timeRuns(benchmark::State &state, const TestDataDir &web, const TestDataDir &plain, BeforeRun &&beforeRun)
{
    std::map<QString, qint64> copySizes;
    static_cast<void>(runOutput(web.path(), copySizes));
    const TestDataDir swapped;
    const FloorDir atomicFloor(swapped.path()), inPlaceFloor(plain.path());
    prepareFloor(web.path(), atomicFloor);
    prepareFloor(web.path(), inPlaceFloor);
    for (auto _ : state) {
        std::vector<double> runMs, floorMs, inPlaceMs;
        int opens = 0;
        qint64 bytes = 0;
        for (int r = 0; r < rounds(); ++r) {
            beforeRun();
            DataFileOpens watch;
            const auto t0 = BenchClock::now();
            gExecWebOutput();
            runMs.push_back(gMsSince(t0));
            opens += watch.count();
            const RunOutput out = runOutput(web.path(), copySizes);
            bytes = out.bytes;
            floorMs.push_back(writeFloor(out, atomicFloor, true));
            inPlaceMs.push_back(writeFloor(out, inPlaceFloor, false));
        }
        if (gLogDebug.Count() > 0) {
            state.SkipWithError(gLogDebug.Line(1).toStdString().c_str());
            return;
        }
        gSetFloorCounters(state, runMs, floorMs);
        const double inPlace = gMedian(inPlaceMs);
        state.counters["floor_in_place_ms"] = inPlace;
        state.counters["ratio_in_place"] = inPlace > 0 ? gMedian(runMs) / inPlace : 0;
        state.counters["per_sensor_us"] = gMedian(runMs) * 1000.0 / gSensors.Count();
        state.counters["bytes"] = double(bytes);
        state.counters["data_file_opens"] = opens;
    }
}

void BM_WebOutputRun(benchmark::State &state)
{
    TestDataDir data, web, plain;
    setUpSite(data, web);
    QByteArray rows;
    QDateTime t = *gMakeDateTime(2026, 12, 1);
    for (int h = 0; h < 24; ++h, t = t.addSecs(3600))
        rows += tiltRow(t, 10 * 3, h);
    makeRegister(999, 10, rows);
    gExecWebOutput();   // the copies exist from here on
    timeRuns(state, web, plain, [] {});
}
BENCHMARK(BM_WebOutputRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WebOutputAppendedRows(benchmark::State &state)
{
    constexpr int kSensors = 200, kPoints = 20, kRows = 65000;
    TestDataDir data, web, plain;
    setUpSite(data, web);
    const int cols = kPoints * 3;
    QByteArray rows;
    rows.reserve(qsizetype(kRows) * (18 + cols * 6));
    QDateTime t = *gMakeDateTime(2025, 1, 1);
    for (int r = 0; r < kRows; ++r, t = t.addSecs(600))
        rows += tiltRow(t, cols, r);
    makeRegister(kSensors, kPoints, rows);
    // The data files as the store's saves leave them, with the records
    // those saves keep (written here instead of 200 saves of 24 MB), so
    // that the new rows go in as an import appends them.
    const TestDataDir cache;
    clsSavedFileCache::SetFolder(cache.path());
    const QByteArray lastRow = rows.mid(rows.lastIndexOf('\n', rows.size() - 3) + 1);
    for (const clsSensor *s : gSensors) {
        struct stat st {};
        ::stat(QFile::encodeName(s->FileNameData()).constData(), &st);
        clsSavedFileCache::Store(s->FileNameData(), st.st_size,
                                 qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, st.st_ino, kRows,
                                 lastRow, {}, QByteArray::number(quint64(st.st_ino), 16));
    }
    rows.clear();
    rows.squeeze();
    gExecWebOutput();   // the copies exist from here on
    int r = kRows;
    const auto addRow = [&] {
        const QByteArray row = tiltRow(t, cols, r++);
        t = t.addSecs(600);
        for (const clsSensor *s : gSensors) {
            clsCsvLines store;
            store.setFileName(s->FileNameData());
            clsCsvLine line(QString::fromLatin1(row.chopped(2)));
            if (!store.LoadTailFromFile() || (store.AddSort(line), !store.SaveToFile(0)))
                gLogDebug.Add(1, QStringLiteral("bench: the row could not be appended to ") + s->FileNameData());
        }
        return row;
    };
    timeRuns(state, web, plain, addRow);
    // The copies alone, in rounds of their own: each copy's part of the run
    // against appending its new row.
    std::vector<double> copyMs, appendMs;
    std::vector<QByteArray> floorCopies;
    for (const QFileInfo &fi : QDir(web.path()).entryInfoList({QStringLiteral("data_*")}, QDir::Files))
        floorCopies.push_back(QFile::encodeName(plain.file(fi.fileName())));
    for (int round = 0; round < rounds(); ++round) {
        const QByteArray row = addRow();
        const clsWebFolder folder(web.path());
        auto t0 = BenchClock::now();
        for (const clsSensor *s : gSensors)
            myCopyFile(s->FileNameData(), web.file(QStringLiteral("data_") + s->SensorID().toLower() + ".csv"));
        copyMs.push_back(gMsSince(t0));
        t0 = BenchClock::now();
        for (const QByteArray &path : floorCopies) {
            const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            benchmark::DoNotOptimize(::write(fd, row.constData(), size_t(row.size())));
            ::close(fd);
        }
        appendMs.push_back(gMsSince(t0));
    }
    const double copies = gMedian(copyMs), appends = gMedian(appendMs);
    state.counters["copies_ms"] = copies;
    state.counters["copies_floor_ms"] = appends;
    state.counters["copies_ratio"] = appends > 0 ? copies / appends : 0;
    state.counters["data_file_mb"] = QFileInfo(gSensors.Item(1)->FileNameData()).size() / 1e6;
    if (gLogDebug.Count() > 0)
        state.SkipWithError(gLogDebug.Line(1).toStdString().c_str());
    clsSavedFileCache::SetFolder(QString());
}
BENCHMARK(BM_WebOutputAppendedRows)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
