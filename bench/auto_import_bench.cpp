// The automatic import over many sensors: 200 borehole tilt meters, each
// linked to two loggers of a block-organised collection folder that hold
// 1000 new rows at the same times (400000 rows handed in per run). Reports
// the time per row handed in against AddByNama of the same rows alone, and
// the cost of the update check of four enabled programs whose stamp did not
// change (what the main timer pays on every tick).

#include "CollectionFixture.h"
#include "TestDataDir.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modAuto.h"
#include "import/modAutoOption.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSensors = 200;
constexpr int kRows = 1000;

using Clock = std::chrono::steady_clock;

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

void BM_AutoImportRun(benchmark::State &state)
{
    Site &s = site();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        gLogNormal.Clear();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        gAutoImportExec();
        const double run = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();

        // The same rows through AddByNama alone, into one store per sensor.
        state.PauseTiming();
        std::vector<QStringList> raws;
        for (clsSensor *sensor : gSensors) {
            QStringList rows;
            for (qint32 i = 1; i <= sensor->LinkTms()->Count(); ++i) {
                const clsLinkTm *link = sensor->LinkTms()->Item(i);
                clsCsvLines file;
                file.setFileName(link->LinkFileName());
                file.LoadFromFile();
                clsCsvLine org, raw;
                for (const QString &r : file.Rows()) {
                    org.setLine(r);
                    link->ApplyLinkChsInfo(org, raw);
                    rows << raw.Line();
                }
            }
            raws.push_back(rows);
        }
        const auto t1 = Clock::now();
        qint64 handed = 0;
        int k = 0;
        for (clsSensor *sensor : gSensors) {
            auto copy = gCreateSensorOfSameType(*sensor);
            gCopySensorSettings(*sensor, *copy);
            clsCsvLines buf;
            clsCsvLine row;
            for (const QString &r : raws[size_t(k)]) {
                row.setLine(r);
                copy->AddByNama(buf, row, &gAlarm);
                ++handed;
            }
            ++k;
        }
        const double alone = std::chrono::duration<double, std::micro>(Clock::now() - t1).count();
        state.ResumeTiming();
        state.counters["rows_handed_in"] = double(handed);
        state.counters["us_per_row_run"] = run / double(handed);
        state.counters["us_per_row_AddByNama_alone"] = alone / double(handed);
        state.counters["ratio_run_to_AddByNama"] = run / alone;
    }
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
