// Start-up of the main window to its first view with 999 borehole tilt
// meters in 10 folders (20 points, two logger links and 20 monitored values
// each): the load (settings, folders, sensor list and every "sensor.ini",
// alarms, events, tree) and the start-up timer's first view (the list of
// all sensors). Each round times the start-up and then its floor: reading,
// by their paths, the files that start-up opened for reading (recorded in
// a round before the timed ones). The counters: job_ms, floor_ms and their
// ratio, the medians of the rounds; files and bytes of the floor. With
// KV_BENCH_LIST_FILES set, the files are listed. KV_BENCH_SENSORS=n starts
// on n sensors instead (in up to 10 folders): with 1 it shows what the
// window costs by itself, whatever the register.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include "BenchClock.h"
#include "DataFolderCopy.h"
#include "FullRegister.h"
#include "OpenRecorder.h"
#include "ScratchUserDirs.h"
#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <cstdlib>

namespace {

// The register's size: 999 sensors in 10 folders unless KV_BENCH_SENSORS says otherwise.
int mySensors()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_SENSORS");
    return n > 0 ? n : 999;
}

int myFolders()
{
    return std::min(10, mySensors());
}

// The data folder as the first start finds it, written once.
void writeTemplate(const QString &dir)
{
    gSetDataDir(dir);
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    gAlarm.setAlarmMode(1);
    gAlarm.setIsUseAlarm(true);
    if (!gAlarm.SaveParameter())
        std::abort();
    gWriteFullRegister(mySensors(), myFolders());
    if (!gCustomGraphFolders.SaveFolderList())
        std::abort();
}

// A fresh copy of the template in the same folder every round, so that the
// paths the floor reads stay those the start-up opened.
void refresh(const QString &templ, const QString &data)
{
    QDir(data).removeRecursively();
    gCopyTree(templ, data);
    clsIniFile::ClearCache();
    if (!gWriteDataDir(data))
        std::abort();
    gLogNormal.Clear();
    gLogDebug.Clear();
}

// Start-up to the first view; the window, or none when it failed.
std::unique_ptr<frmMain> startUp()
{
    auto form = std::make_unique<frmMain>();
    if (!form->Form_Load(QString()))
        return nullptr;
    form->show();
    form->cTimerStartUp_Timer();
    QCoreApplication::processEvents();
    return form;
}

void shutDown(std::unique_ptr<frmMain> form)
{
    form->Form_Unload();
    form.reset();
    gEmptyRegisters();
}

void BM_StartUpToFirstView(benchmark::State &state)
{
    TestDataDir config, runtime, scratch, templ, work;
    gUseScratchUserDirs(config.path(), runtime.path());
    gRegisterAllSensorTypes();
    writeTemplate(templ.path());
    const QString data = work.path() + QStringLiteral("データ/");

    // A first start loads what the process keeps (plugins, fonts); the
    // second finds the files every start-up reads.
    refresh(templ.path(), data);
    auto warm = startUp();
    if (!warm) {
        state.SkipWithError("start-up failed");
        return;
    }
    shutDown(std::move(warm));
    refresh(templ.path(), data);
    OpenRecorder::Start();
    auto first = startUp();
    const QStringList paths = OpenRecorder::Stop();
    if (!first) {
        state.SkipWithError("start-up failed");
        return;
    }
    shutDown(std::move(first));

    std::vector<double> jobMs, floorMs;
    qint64 bytes = 0;
    for (auto _ : state) {
        refresh(templ.path(), data);
        auto t0 = BenchClock::now();
        auto form = startUp();
        jobMs.push_back(gMsSince(t0));
        if (!form) {
            state.SkipWithError("start-up failed");
            return;
        }
        t0 = BenchClock::now();
        bytes = OpenRecorder::ReadAll(paths);
        floorMs.push_back(gMsSince(t0));
        shutDown(std::move(form));
    }
    gSetFloorCounters(state, jobMs, floorMs);
    OpenRecorder::Report(state, paths, bytes);
}
BENCHMARK(BM_StartUpToFirstView)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv, true);
}
