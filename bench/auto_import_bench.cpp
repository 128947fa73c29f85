// The automatic import over many sensors.
//
// BM_ImportAppend/rows:<rows>/program:<p>: 50 borehole tilt meters, each
// linked to one logger of a collection program's folder (p: 0 and 1 the two
// block-organised ones, 2 and 3 the two with an XML logger list; the
// program's index in the automatic-import options), whose data files start with 0,
// 6500 or 64960 rows (just under the 65000-row cap for the rounds run); each
// round adds 3 rows to every logger file (150 rows) and runs one import.
// Its floor, timed right after it: appending the very bytes the run added to
// each "j_data.csv" to a copy of that file and writing each "sensor.ini"
// as the run saved it over a copy (AppendFloor.h: plain system calls, one
// syncfs for the run, the renames, one more syncfs, as the program makes
// a run durable). Both depend on the
// file system far more than on the code: bench/on-fresh-ext4 runs this on
// an ext4 made with Debian's defaults.
// BM_ImportNothingNew/program:<p>: the same site at 6500 rows, a run that finds nothing
// new, against the least a run must do to learn that: one status call of
// each logger file by its path (its size is where the last run stopped, so
// there are no new bytes to read); files_written counts the files whose time
// changed. The runs start 150 ms after the run that took
// the rows, as a site's next run (minutes later) finds its files: within
// 100 ms of a write the settings cache checks a file's bytes, since its time
// stamp cannot yet tell a change.
//
// BM_AutoImportRun: 200 borehole tilt meters, each linked to two loggers
// that hold 1000 new rows at the same times (400000 rows handed in per run),
// into empty data files, against the least work of that run (importFloorMs);
// medians of KV_BENCH_ROUNDS rounds (9 unless set), the two in alternating
// order; beside the wall times the processor times (user and system) of
// both, the median of each round's own ratio (ratio_of_rounds) and the load
// average over the rounds. BM_AutoCheckUpdateUnchanged:
// the update check of four enabled programs whose stamp did not change
// (what the main timer pays on every tick).

#include "AppendFloor.h"
#include "BenchClock.h"
#include "CollectionFixture.h"
#include "TestDataDir.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modTextLines.h"
#include "core/modMyApp.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modAuto.h"
#include "import/modAutoOption.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSavedFileCache.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Appending runs ---------------------------------------------------------------

constexpr int kAppendSensors = 50;
constexpr int kNewRows = 3;
constexpr int kAppendRounds = 12;

qint64 mtimeNs(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

QByteArray loggerBytes(const QDateTime &from, int n, int seed)
{
    QByteArray out;
    QDateTime t = from;
    for (int r = 0; r < n; ++r, t = t.addSecs(600))
        out += gToCp932(gDateTimeToText(t) + QStringLiteral(",%1,%2\r\n").arg((r * 7 + seed) % 3000).arg(seed));
    return out;
}

// The data folder, the collection folder and the floor's copies; the
// sensors leave the register with it.
struct AppendSite
{
    TestDataDir data;
    TestDataDir apps;
    TestDataDir floorDir;
    TestDataDir cache;   // the records of the saves, as the program keeps them
    std::size_t program;
    std::unique_ptr<CollectionFixture> collection;
    std::vector<QString> loggers;
    std::vector<clsSensor *> sensors;
    QDateTime next;

    // program: which collection program's folder holds the loggers (an
    // index of AutoImportOption::Programs).
    AppendSite(int rows, int program)
        : program(std::size_t(program))
    {
        gSetDataDir(data.path());
        clsIniFile::ClearCache();
        clsSavedFileCache::SetFolder(cache.path());
        gRegisterTiltPipeStrainTypes();
        if (!gFolders.Item(QStringLiteral("DIR0001")))
            gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場"));
        const bool xml = this->program == AutoImportOption::Cvn2 || this->program == AutoImportOption::Pmr;
        collection = std::make_unique<CollectionFixture>(apps.file(QStringLiteral("Collection")));
        if (!xml)
            collection->addBlock(QStringLiteral("BL0001"));
        const QDateTime start = *gMakeDateTime(2020, 1, 1, 0, 0);
        for (int i = 0; i < kAppendSensors; ++i) {
            clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
            s->setIsAutoImport(true);
            const QString serial = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            QString logger;
            if (xml) {
                collection->addLogger(serial, QString());
                logger = collection->loggerDataFile(serial, QString());
                QDir().mkpath(QFileInfo(logger).path());
            } else {
                collection->addTerminal(QStringLiteral("BL0001"), i + 1, QString(), serial);
                logger = collection->terminalDataFile(QStringLiteral("BL0001"), i + 1, QString());
            }
            QFile f(logger);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(loggerBytes(start, rows, i));
            loggers.push_back(logger);
            clsLinkTm *link = s->LinkTms()->Add();
            link->setLinkSerialNum(serial);
            link->LinkChs().Add(1)->setLinkChNum(1);
            sensors.push_back(s);
        }
        if (this->program == AutoImportOption::Cvn2)
            collection->writeCorvane2List();
        else if (this->program == AutoImportOption::Pmr)
            collection->writePemroseList();
        collection->writeLastUpdate(*gMakeDateTime(2024, 1, 8, 0, 0));
        gAutoImportOption.Programs[this->program].Use = true;
        gAutoImportOption.Programs[this->program].Dir = collection->dir();
        next = start.addSecs(600LL * rows);
        if (rows > 0)
            gAutoImportExec();      // the data files of `rows` rows
        for (size_t i = 0; i < sensors.size(); ++i)
            QFile::copy(sensors[i]->FileNameData(), floorFile(i));
    }
    ~AppendSite()
    {
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        gAutoImportOption.Programs[program].Use = false;
        clsSavedFileCache::SetFolder(QString());
    }
    QString floorFile(size_t i) const { return floorDir.file(QStringLiteral("j_data_%1.csv").arg(i)); }
    QString floorSettingsFile(size_t i) const { return floorDir.file(QStringLiteral("sensor_%1.ini").arg(i)); }

    // Three new rows at the end of every logger file.
    void addNewRows()
    {
        for (size_t i = 0; i < loggers.size(); ++i) {
            QFile f(loggers[i]);
            if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                f.write(loggerBytes(next, kNewRows, int(i)));
        }
        next = next.addSecs(600LL * kNewRows);
    }
};

void BM_ImportAppend(benchmark::State &state)
{
    AppendSite site(int(state.range(0)), int(state.range(1)));
    std::vector<double> jobMs;
    std::vector<double> floorMs;
    int rounds = 0;
    for (auto _ : state) {
        for (int round = 0; round < kAppendRounds; ++round) {
            site.addNewRows();
            std::vector<qint64> before;
            for (clsSensor *s : site.sensors)
                before.push_back(QFileInfo(s->FileNameData()).size());
            gLogNormal.Clear();
            auto t0 = BenchClock::now();
            gAutoImportExec();
            jobMs.push_back(gMsSince(t0));

            // The bytes the run added to each data file, appended the
            // plainest way, and each sensor's settings file as the run
            // saved it, made durable together.
            std::vector<QByteArray> added;
            for (size_t i = 0; i < site.sensors.size(); ++i) {
                QFile f(site.sensors[i]->FileNameData());
                f.open(QIODevice::ReadOnly);
                f.seek(std::max<qint64>(0, before[i]));
                added.push_back(f.readAll());
            }
            FloorWrites w;
            w.appended = std::move(added);
            for (size_t i = 0; i < site.sensors.size(); ++i) {
                w.appendPaths.push_back(QFile::encodeName(site.floorFile(i)));
                w.replacePaths.push_back(QFile::encodeName(site.floorSettingsFile(i)));
                w.replaced.push_back(gReadFileBytes(site.sensors[i]->DataDir() + QStringLiteral("sensor.ini")));
            }
            floorMs.push_back(gWriteDurably(w));
            ++rounds;
        }
    }
    gSetFloorCounters(state, jobMs, floorMs);
    state.counters["rounds"] = rounds;
    state.counters["new_rows"] = kAppendSensors * kNewRows;
}
BENCHMARK(BM_ImportAppend)
    ->ArgNames({"rows", "program"})
    ->Args({0, 0})
    ->Args({6500, 0})
    ->Args({64960, 0})
    ->Args({6500, 1})
    ->Args({6500, 2})
    ->Args({6500, 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ImportNothingNew(benchmark::State &state)
{
    AppendSite site(6500, int(state.range(0)));
    site.addNewRows();
    gAutoImportExec();          // takes the rows, so that the next runs find nothing
    QStringList files;
    for (clsSensor *s : site.sensors) {
        files << s->FileNameData() << s->DataDir() + QStringLiteral("sensor.ini");
    }
    std::vector<qint64> times;
    for (const QString &f : files)
        times.push_back(mtimeNs(f));
    // The floor asks each logger file's status by its path: a size that is
    // where the last run stopped means no new bytes.
    std::vector<QByteArray> loggerPaths;
    for (const QString &logger : site.loggers)
        loggerPaths.push_back(QFile::encodeName(logger));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    gTimeAgainstFloor(
        state,
        [] {
            gLogNormal.Clear();
            gAutoImportExec();
        },
        [&] {
            for (const QByteArray &path : loggerPaths) {
                struct stat st {};
                benchmark::DoNotOptimize(::stat(path.constData(), &st));
                benchmark::DoNotOptimize(st.st_size);
            }
        });
    int written = 0;
    for (qsizetype i = 0; i < files.size(); ++i)
        written += mtimeNs(files[i]) != times[size_t(i)] ? 1 : 0;
    state.counters["files_written"] = written;
}
BENCHMARK(BM_ImportNothingNew)->ArgName("program")->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- Many rows per run --------------------------------------------------------------

constexpr int kSensors = 200;
constexpr int kRows = 1000;


QStringList loggerRows(int seed)
{
    QStringList rows;
    QDateTime t = *gMakeDateTime(2024, 1, 1, 0, 0);
    for (int r = 0; r < kRows; ++r, t = t.addSecs(600))
        rows << gDateTimeToText(t) + QStringLiteral(",%1,%2").arg((r + seed) % 3000).arg(seed);
    return rows;
}

// The data folder and the collection folder, built once.
struct Site
{
    TestDataDir data;
    TestDataDir apps;
    std::unique_ptr<CollectionFixture> corvane;

    Site()
    {
        gSetDataDir(data.path());
        clsIniFile::ClearCache();
        gRegisterTiltPipeStrainTypes();
        if (!gFolders.Item(QStringLiteral("DIR0001")))   // the append benchmark's, when it ran first
            gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場"));
        corvane = std::make_unique<CollectionFixture>(apps.file(QStringLiteral("Corvane")));
        corvane->addBlock(QStringLiteral("BL0001"));
        for (int i = 0; i < kSensors; ++i) {
            clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
            s->setIsAutoImport(true);
            for (int k = 0; k < 2; ++k) {
                const int tm = 2 * i + k + 1;
                const QString serial = QStringLiteral("%1").arg(tm, 6, 10, QLatin1Char('0'));
                corvane->addTerminal(QStringLiteral("BL0001"), tm, QString(), serial, loggerRows(tm));
                clsLinkTm *link = s->LinkTms()->Add();
                link->setLinkSerialNum(serial);
                link->LinkChs().Add(1)->setLinkChNum(1 + k);
            }
        }
        corvane->writeLastUpdate(*gMakeDateTime(2024, 1, 8, 0, 0));
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
        gAutoImportOption.Programs[AutoImportOption::Corvane].Dir = corvane->dir();
    }
    // Every sensor as before its first import.
    void reset()
    {
        for (clsSensor *s : gSensors) {
            QFile::remove(s->FileNameData());
            for (qint32 i = 1; i <= s->LinkTms()->Count(); ++i)
                s->LinkTms()->Item(i)->setLastImportDateTime(gZeroDate());
        }
    }
};

Site &site()
{
    static Site s;
    return s;
}

// Nine unless set: on a shared machine a stretch of a few seconds at half
// speed takes in one or two rounds, which the median of nine leaves out.
int rounds()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS");
    return n > 0 ? n : 9;
}

// The least work of the run, timed right after it: every logger file's
// bytes read, decoded and split into rows; each row made the sensor's raw
// row and handed to AddByNama of a copy of the sensor with a store of its
// own (the value pipeline the run must go through, here without files);
// then the bytes the run wrote, each sensor's data file and settings file,
// written as temporary files and renamed over copies of them, made durable
// as the program makes a run durable (AppendFloor.h).
// Not inlined, so that callgrind can count it apart (--toggle-collect).
[[gnu::noinline]] double importFloorMs(const std::vector<std::unique_ptr<clsSensor>> &copies,
                                       const std::vector<QByteArray> &written,
                                       const std::vector<QString> &floorTargets, double &pipelineMs,
                                       qint64 &handed)
{
    const auto t0 = BenchClock::now();
    size_t k = 0;
    handed = 0;
    for (clsSensor *sensor : gSensors) {
        clsSensor &copy = *copies[k++];
        clsCsvLines buf;
        clsCsvLine org, raw, row;
        for (qint32 i = 1; i <= sensor->LinkTms()->Count(); ++i) {
            const clsLinkTm *link = sensor->LinkTms()->Item(i);
            for (const QString &line : gSplitLines(gFromCp932(gReadFileBytes(link->LinkFileName())))) {
                if (line.isEmpty())
                    continue;
                org.setLine(line);
                link->ApplyLinkChsInfo(org, raw);
                copy.AddByNama(buf, raw, &gAlarm);
                ++handed;
            }
        }
    }
    pipelineMs = gMsSince(t0);
    FloorWrites w;
    w.replaced = written;
    for (const QString &target : floorTargets)
        w.replacePaths.push_back(QFile::encodeName(target));
    gWriteDurably(w);
    return gMsSince(t0);
}

void BM_AutoImportRun(benchmark::State &state)
{
    Site &s = site();
    TestDataDir floorDir;
    std::vector<double> jobMs, floorMs, pipelineMs, writeMs, jobCpuMs, floorCpuMs, loads;
    qint64 handed = 0;
    // What a run wrote, the floor's bytes: the same in every round, as
    // every round starts from the same empty data files.
    std::vector<QByteArray> written;
    std::vector<QString> targets;
    const auto runJob = [&] {
        s.reset();
        gLogNormal.Clear();
        const double cpu0 = gCpuMsNow();
        const auto t0 = BenchClock::now();
        gAutoImportExec();
        jobMs.push_back(gMsSince(t0));
        jobCpuMs.push_back(gCpuMsNow() - cpu0);
        written.clear();
        targets.clear();
        int k = 0;
        for (clsSensor *sensor : gSensors) {
            for (const QString &path : {sensor->FileNameData(), sensor->DataDir() + QStringLiteral("sensor.ini")}) {
                written.push_back(gReadFileBytes(path));
                targets.push_back(floorDir.file(QStringLiteral("%1_%2").arg(k++).arg(QFileInfo(path).fileName())));
            }
        }
    };
    const auto runFloor = [&] {
        // Fresh copies of the sensors, as a run finds them.
        std::vector<std::unique_ptr<clsSensor>> copies;
        for (clsSensor *sensor : gSensors) {
            auto copy = gCreateSensorOfSameType(*sensor);
            gCopySensorSettings(*sensor, *copy);
            copies.push_back(std::move(copy));
        }
        double pipeline = 0;
        const double cpu0 = gCpuMsNow();
        const double ms = importFloorMs(copies, written, targets, pipeline, handed);
        floorCpuMs.push_back(gCpuMsNow() - cpu0);
        floorMs.push_back(ms);
        pipelineMs.push_back(pipeline);
        writeMs.push_back(ms - pipeline);
    };
    for (auto _ : state) {
        // Which goes first alternates, so that neither always finds the
        // other's writes still in the disk's queue; the first round's job
        // gives the floor its bytes.
        for (int round = 0; round < rounds(); ++round) {
            if (round % 2 == 0) {
                runJob();
                runFloor();
            } else {
                runFloor();
                runJob();
            }
            loads.push_back(gLoadAverage());
        }
    }
    gSetFloorCounters(state, jobMs, floorMs);
    const double rows = double(std::max<qint64>(handed, 1));
    state.counters["rows_handed_in"] = double(handed);
    state.counters["us_per_row_run"] = gMedian(jobMs) * 1e3 / rows;
    state.counters["us_per_row_pipeline"] = gMedian(pipelineMs) * 1e3 / rows;
    state.counters["floor_write_ms"] = gMedian(writeMs);
    state.counters["job_cpu_ms"] = gMedian(jobCpuMs);
    state.counters["floor_cpu_ms"] = gMedian(floorCpuMs);
    state.counters["cpu_ratio"] = gMedian(floorCpuMs) > 0 ? gMedian(jobCpuMs) / gMedian(floorCpuMs) : 0;
    // Each round's two side by side, the median over the rounds: what a
    // machine whose speed drifts from round to round moves least.
    std::vector<double> roundRatios;
    for (size_t i = 0; i < jobMs.size() && i < floorMs.size(); ++i)
        roundRatios.push_back(floorMs[i] > 0 ? jobMs[i] / floorMs[i] : 0);
    state.counters["ratio_of_rounds"] = gMedian(roundRatios);
    state.counters["load_1min"] = gMedian(loads);
}
BENCHMARK(BM_AutoImportRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoCheckUpdateUnchanged(benchmark::State &state)
{
    Site &s = site();
    TestDataDir more;
    CollectionFixture halvix(more.file(QStringLiteral("Halvix")));
    CollectionFixture cvn2(more.file(QStringLiteral("Corvane2")));
    CollectionFixture pmr(more.file(QStringLiteral("Pemrose")));
    const QDateTime stamp = *gMakeDateTime(2024, 1, 8, 0, 0);
    for (CollectionFixture *f : {&halvix, &cvn2, &pmr})
        f->writeLastUpdate(stamp);
    gAutoImportOption.Programs[AutoImportOption::Halvix].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Pmr].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Halvix].Dir = halvix.dir();
    gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir = cvn2.dir();
    gAutoImportOption.Programs[AutoImportOption::Pmr].Dir = pmr.dir();
    gAutoCheckUpdate(true);   // takes the stamps over
    (void)s;
    for (auto _ : state)
        benchmark::DoNotOptimize(gAutoCheckUpdate(true));
    gAutoImportOption.Programs[AutoImportOption::Halvix].Use = false;
    gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = false;
    gAutoImportOption.Programs[AutoImportOption::Pmr].Use = false;
}
BENCHMARK(BM_AutoCheckUpdateUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
