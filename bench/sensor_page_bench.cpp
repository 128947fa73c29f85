// Opening a sensor's page in the main window: a borehole tilt meter of 20
// points with 65000 rows in its "j_data.csv", clicked in the tree as a
// user does (the data grid loaded, and the page's first tab shown: the
// grid, or in the second case the first graph, drawn). Each round
// times the opening and then its floor: reading, by their paths, the files
// the opening read (recorded in an opening after a first one). The counters: job_ms,
// floor_ms and their ratio, the medians of the rounds; files and bytes of
// the floor.

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modSensorTabs.h"
#include "mainwindow/widgets/frmMain.h"
#include "mainwindow/widgets/modSensorTree.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include "BenchClock.h"
#include "DataFolderCopy.h"
#include "FullRegister.h"
#include "OpenRecorder.h"
#include "ScratchUserDirs.h"
#include "TestDataDir.h"
#include "TiltDataFile.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <cstdlib>

namespace {

constexpr int kRows = 65000;

void myOpenSensorPage(benchmark::State &state, bool graphTab)
{
    TestDataDir config, runtime, data;
    gUseScratchUserDirs(config.path(), runtime.path());
    gRegisterAllSensorTypes();
    gSetDataDir(data.path());
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    gWriteFullRegister(1, 1);
    if (!gCustomGraphFolders.SaveFolderList())
        std::abort();
    clsIniFile::ClearCache();
    if (!gWriteDataDir(data.path()))
        std::abort();

    auto form = std::make_unique<frmMain>();
    if (!form->Form_Load(QString())) {
        state.SkipWithError("start-up failed");
        return;
    }
    form->show();
    form->cTimerStartUp_Timer();
    QCoreApplication::processEvents();
    clsSensor *sensor = gSensors.Item(1);
    const qint64 fileBytes = gWriteTiltDataFile(sensor->FileNameData(), kRows, kFullRegisterPoints, -1000);
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("cTView"));
    QTreeWidgetItem *root = gFindTreeNode(tree, QStringLiteral("KEY_ROOT"));
    QTreeWidgetItem *page = gFindTreeNode(tree, sensor->SensorID());
    const auto open = [&] {
        form->cTView_NodeClick(page);
        QCoreApplication::processEvents();
    };
    const auto leave = [&] {
        form->cTView_NodeClick(root);
        QCoreApplication::processEvents();
        clsIniFile::ClearCache();
    };

    // The page opens on the tab it was left on: the first graph tab for the
    // graph case.
    if (graphTab) {
        bool known = false;
        const auto layout = gSensorTabLayout(*sensor, known);
        qint16 tab = -1;
        for (size_t i = 0; i < layout.size() && tab < 0; ++i)
            if (layout[i].kind == QLatin1String("G"))
                tab = qint16(i);
        if (tab < 0) {
            state.SkipWithError("no graph tab");
            return;
        }
        sensor->setLastTabIndex(tab);
    }

    // A first opening loads what stays loaded for later ones (fonts the
    // graph's texts use); the second finds the files a timed opening reads.
    leave();
    open();
    leave();
    OpenRecorder::Start();
    open();
    const QStringList paths = OpenRecorder::Stop();

    std::vector<double> jobMs, floorMs;
    qint64 bytes = 0;
    for (auto _ : state) {
        leave();
        auto t0 = BenchClock::now();
        open();
        jobMs.push_back(gMsSince(t0));
        t0 = BenchClock::now();
        bytes = OpenRecorder::ReadAll(paths);
        floorMs.push_back(gMsSince(t0));
    }
    gSetFloorCounters(state, jobMs, floorMs);
    OpenRecorder::Report(state, paths, bytes);
    state.counters["data_bytes"] = double(fileBytes);
    leave();
    form->Form_Unload();
    form.reset();
    gEmptyRegisters();
}

void BM_OpenSensorPage(benchmark::State &state)
{
    myOpenSensorPage(state, false);
}
BENCHMARK(BM_OpenSensorPage)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_OpenSensorPageOnGraph(benchmark::State &state)
{
    myOpenSensorPage(state, true);
}
BENCHMARK(BM_OpenSensorPageOnGraph)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv, true);
}
