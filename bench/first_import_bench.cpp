// The first automatic import after a start, against a later one.
//
// BM_FirstRunAfterStart/sensors:<n>/record:<r>: a data folder of n borehole
// tilt meters, each linked to one logger of a block-organised collection
// folder, whose data files of 63000 rows were imported and saved by
// another process of this build. Each round starts a new process on that
// folder, which loads the register, appends a day of readings (144 rows)
// to every logger file and times the first import run; then another day
// and a later run of the same process (the steady state). Its floor:
// appending the bytes the later run added to each data file and writing
// each "sensor.ini" as it saved it (AppendFloor.h: plain system calls, one
// syncfs for the run, the renames, one more syncfs, as the program makes
// a run durable). ratio is first/later (the goal), first_vs_floor and
// later_vs_floor set both against the floor. With record:0 the new
// process has no cache folder, so it knows nothing of the files' last
// save (as before the cache; it loads each data file whole).
//
// The logger files hold the readings since the day before the start (a
// logger file is read whole by the first run after a start, and from
// where the last run stopped later, as before). Five rounds take the data
// files from 63000 to 64440 rows. The temporary folders are under TMPDIR
// (bench/on-fresh-ext4 runs this on an ext4 made with Debian's defaults).

#include "AppendFloor.h"
#include "BenchClock.h"
#include "CollectionFixture.h"
#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modAuto.h"
#include "import/modAutoOption.h"
#include "model/clsFolders.h"
#include "model/clsSavedFileCache.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartRows = 63000;
constexpr int kDayRows = 144;
constexpr int kRounds = 5;
constexpr qint64 kStep = 600;   // seconds between readings

std::string g_self;   // this program, for the new processes

QDateTime startTime()
{
    // Old enough that the last row of the last round is not in the future.
    const QDateTime now = QDateTime::currentDateTime().addDays(-(kStartRows + kDayRows * 2 * kRounds) / kDayRows - 30);
    return *gMakeDateTime(now.date().year(), now.date().month(), now.date().day(), 0, 0);
}

QByteArray loggerBytes(const QDateTime &from, int n, int seed)
{
    QByteArray out;
    QDateTime t = from;
    for (int r = 0; r < n; ++r, t = t.addSecs(kStep))
        out += gToCp932(gDateTimeToText(t) + QStringLiteral(",%1,%2\r\n").arg((r * 7 + seed) % 3000).arg(seed));
    return out;
}

void setUpProcess(const QString &data, const QString &apps)
{
    gSetDataDir(data);
    clsIniFile::ClearCache();
    gRegisterTiltPipeStrainTypes();
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Corvane].Dir = apps + QStringLiteral("Corvane/");
}

QStringList loggerFiles(const QString &apps)
{
    QFile f(apps + QStringLiteral("loggers.txt"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The site, imported and saved by this process; the loggers then keep
// their last day only.
int makeSite(const QString &data, const QString &apps, const QString &cache, int sensors)
{
    setUpProcess(data, apps);
    clsSavedFileCache::SetFolder(cache);
    gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場"));
    CollectionFixture corvane(apps + QStringLiteral("Corvane"));
    corvane.addBlock(QStringLiteral("BL0001"));
    const QDateTime start = startTime();
    QStringList loggers;
    for (int i = 0; i < sensors; ++i) {
        clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
        s->setIsAutoImport(true);
        const QString serial = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        corvane.addTerminal(QStringLiteral("BL0001"), i + 1, QString(), serial);
        const QString logger = corvane.terminalDataFile(QStringLiteral("BL0001"), i + 1, QString());
        QFile f(logger);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        f.write(loggerBytes(start, kStartRows, i));
        loggers << logger;
        clsLinkTm *link = s->LinkTms()->Add();
        link->setLinkSerialNum(serial);
        link->LinkChs().Add(1)->setLinkChNum(1);
    }
    corvane.writeLastUpdate(QDateTime::currentDateTime());
    if (!gFolders.SaveFolderList() || !gSensors.SaveSensorList())
        return 1;
    gAutoImportExec();   // the data files, saved by this process
    for (int i = 0; i < sensors; ++i) {
        QFile f(loggers[i]);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        f.write(loggerBytes(start.addSecs(kStep * (kStartRows - kDayRows)), kDayRows, i));
    }
    QFile list(apps + QStringLiteral("loggers.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write(loggers.join(QLatin1Char('\n')).toUtf8());
    return gLogDebug.Count() == 0 ? 0 : 1;
}

// One round in a new process: prints the first run's, the later run's and
// the floor's milliseconds.
int runRound(const QString &data, const QString &apps, const QString &cache, const QString &floorDir, bool useRecord)
{
    setUpProcess(data, apps);
    if (useRecord)
        clsSavedFileCache::SetFolder(cache);
    if (!gLoadAllSensors())
        return 1;
    const QStringList loggers = loggerFiles(apps);
    if (loggers.size() != gSensors.Count())
        return 1;
    // Where each logger's readings go on: after its data file's last row.
    QDateTime next;
    {
        const clsLinkTm *link = gSensors.Item(1)->LinkTms()->Item(1);
        next = link->LastImportDateTime().addSecs(kStep);
    }
    const auto addDay = [&] {
        for (qsizetype i = 0; i < loggers.size(); ++i) {
            QFile f(loggers[i]);
            if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                f.write(loggerBytes(next, kDayRows, int(i)));
        }
        next = next.addSecs(kStep * kDayRows);
    };
    addDay();
    gLogNormal.Clear();
    auto t0 = BenchClock::now();
    gAutoImportExec();
    const double first = gMsSince(t0);

    addDay();
    std::vector<qint64> before;
    for (clsSensor *s : gSensors)
        before.push_back(QFileInfo(s->FileNameData()).size());
    gLogNormal.Clear();
    t0 = BenchClock::now();
    gAutoImportExec();
    const double later = gMsSince(t0);

    FloorWrites w;
    for (qsizetype i = 0; i < gSensors.Count(); ++i) {
        const clsSensor *sensor = gSensors.Item(qint32(i + 1));
        QFile f(sensor->FileNameData());
        f.open(QIODevice::ReadOnly);
        f.seek(before[size_t(i)]);
        w.appended.push_back(f.readAll());
        w.appendPaths.push_back(QFile::encodeName(floorDir + QStringLiteral("j_data_%1.csv").arg(i)));
        w.replaced.push_back(gReadFileBytes(sensor->DataDir() + QStringLiteral("sensor.ini")));
        w.replacePaths.push_back(QFile::encodeName(floorDir + QStringLiteral("sensor_%1.ini").arg(i)));
    }
    const double floor = gWriteDurably(w);
    qint64 rows = 0;
    for (const QByteArray &a : w.appended)
        rows += a.count('\n');
    if (rows != qint64(kDayRows) * gSensors.Count())
        return 1;   // the later run did not take its day
    std::printf("%.3f %.3f %.3f\n", first, later, floor);
    return 0;
}

// Runs this program with the arguments; its output, "" when it failed.
std::string runSelf(const std::vector<std::string> &args)
{
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFd[1], 1);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        std::vector<char *> argv{const_cast<char *>(g_self.c_str())};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(g_self.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (out.empty() ? std::string(" ") : out) : std::string();
}

std::string utf8(const QString &s)
{
    return s.toStdString();
}

void BM_FirstRunAfterStart(benchmark::State &state)
{
    const int sensors = int(state.range(0));
    const bool useRecord = state.range(1) != 0;
    for (auto _ : state) {
        TestDataDir data, apps, cache;
        if (runSelf({"--make-site", utf8(data.path()), utf8(apps.path()), utf8(cache.path()), std::to_string(sensors)})
                .empty()) {
            state.SkipWithError("the site could not be made");
            return;
        }
        std::vector<double> first, later, floor;
        for (int round = 0; round < kRounds; ++round) {
            TestDataDir floorDir;
            const std::string out = runSelf({"--run", utf8(data.path()), utf8(apps.path()), utf8(cache.path()),
                                             utf8(floorDir.path()), useRecord ? "1" : "0"});
            double f = 0, l = 0, fl = 0;
            if (std::sscanf(out.c_str(), "%lf %lf %lf", &f, &l, &fl) != 3) {
                state.SkipWithError("a round failed");
                return;
            }
            first.push_back(f);
            later.push_back(l);
            floor.push_back(fl);
        }
        const double f = gMedian(first), l = gMedian(later), fl = gMedian(floor);
        state.counters["first_ms"] = f;
        state.counters["later_ms"] = l;
        state.counters["floor_ms"] = fl;
        state.counters["ratio"] = l > 0 ? f / l : 0;
        state.counters["first_vs_floor"] = fl > 0 ? f / fl : 0;
        state.counters["later_vs_floor"] = fl > 0 ? l / fl : 0;
    }
}
BENCHMARK(BM_FirstRunAfterStart)
    ->ArgNames({"sensors", "record"})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Args({200, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    g_self = "/proc/self/exe";
    char resolved[4096];
    const ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n > 0)
        g_self.assign(resolved, size_t(n));
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (argc == 6 && std::string(argv[1]) == "--make-site")
        return makeSite(arg(2), arg(3), arg(4), arg(5).toInt());
    if (argc == 7 && std::string(argv[1]) == "--run")
        return runRound(arg(2), arg(3), arg(4), arg(5), arg(6) == QLatin1String("1"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
