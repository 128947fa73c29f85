// The web settings over a large register: 999 borehole tilt meters and 100
// custom graphs.
//   - OK with nothing changed (every sensor, every custom graph, both
//     folder lists and the settings file saved), timed back to back with
//     SaveSensorParameter of every sensor alone (medians; ratio =
//     job/floor);
//   - the access-rights grid rebuilt (page 4 shown again), per grid row.

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "web/widgets/frmWebOption.h"

#include "BenchClock.h"
#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSensors = 999;
constexpr int kGraphs = 100;

struct Site
{
    TestDataDir dir;
    Site()
    {
        gSetDataDir(dir.path());
        gIniFile.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("kelvara.ini")));
        gRegisterTiltPipeStrainTypes();
        gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
        gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
        gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場"));
        gCustomGraphFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("比較"));
        for (int n = 0; n < kSensors; ++n)
            gSensors.Add(2, QStringLiteral("DIR0001"), QStringLiteral("KS%1").arg(n + 1, 4, 10, QLatin1Char('0')))
                ->setName(QStringLiteral("孔%1").arg(n + 1));
        for (int n = 0; n < kGraphs; ++n)
            gCustomGraphs.Add(QStringLiteral("DIR0001"), QStringLiteral("g%1").arg(n + 1, 4, 10, QLatin1Char('0')));
    }
};

Site &site()
{
    static Site s;
    return s;
}

void BM_WebOptionOk(benchmark::State &state)
{
    site();
    gTimeAgainstFloor(
        state,
        [] {
            frmWebOption dlg;
            // The bare settings file holds no delay notice, which OK refuses.
            dlg.findChild<QLineEdit *>(QStringLiteral("txtDelayNoticeTime"))->setText(QStringLiteral("90"));
            dlg.cmdOK_Click();
            benchmark::DoNotOptimize(dlg.IsCancel());
        },
        [] {
            for (clsSensor *s : gSensors)
                s->SaveSensorParameter();
        });
    state.counters["sensors"] = kSensors;
}
BENCHMARK(BM_WebOptionOk)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PermissionGridRebuild(benchmark::State &state)
{
    site();
    frmWebOption dlg;
    auto *page0 = dlg.findChild<QPushButton *>(QStringLiteral("optTab0"));
    auto *page4 = dlg.findChild<QPushButton *>(QStringLiteral("optTab4"));
    for (auto _ : state) {
        page0->click();
        page4->click();
    }
    const int rows = dlg.findChild<QTableWidget *>(QStringLiteral("cGridPermission"))->rowCount();
    state.counters["rows"] = rows;
    state.counters["us_per_row"] = benchmark::Counter(double(state.iterations()) * rows / 1e6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PermissionGridRebuild)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
