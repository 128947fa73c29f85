// Start-up of the main window to its first view with 999 sensors in 10
// folders (tilt meters, pipe strain gauges, extensometers and ground tilt
// meters in turn): the load (settings, folders, sensor list and every
// "sensor.ini", alarms, tree) and the start-up timer's first view (the list
// of all sensors). Reported per sensor; the goal is a start under a second.

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include "DataFolderCopy.h"
#include "ScratchUserDirs.h"
#include "TestDataDir.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSensors = 999;
constexpr int kFolders = 10;

void BM_StartUpToFirstView(benchmark::State &state)
{
    TestDataDir config, runtime, scratch, templ;
    gUseScratchUserDirs(config.path(), runtime.path());
    gRegisterAllSensorTypes();

    gSetDataDir(scratch.path());
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    QStringList folders;
    for (int f = 0; f < kFolders; ++f) {
        clsFolder *folder = gFolders.Add(QString());
        folder->setName(QStringLiteral("フォルダ%1").arg(f + 1));
        folders << folder->FolderID();
    }
    const qint32 types[] = {1, 2, 4, 10};
    for (int i = 0; i < kSensors; ++i) {
        clsSensor *s = gSensors.Add(types[i % 4], folders.at(i % kFolders), QString());
        s->setName(QStringLiteral("センサ%1").arg(i + 1));
        s->SaveSensorParameter();
    }
    gFolders.SaveFolderList();
    gSensors.SaveSensorList();
    gCustomGraphFolders.SaveFolderList();
    // Emptying the registers deletes the sensors' folders: keep a copy.
    gCopyTree(scratch.path(), templ.path());
    gEmptyRegisters();

    double total = 0, load = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestDataDir data;
        gCopyTree(templ.path(), data.path());
        clsIniFile::ClearCache();
        gWriteDataDir(data.path());
        gLogNormal.Clear();
        gLogDebug.Clear();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        auto form = std::make_unique<frmMain>();
        if (!form->Form_Load(QString())) {
            state.SkipWithError("start-up failed");
            break;
        }
        load += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        form->show();
        form->cTimerStartUp_Timer();
        QCoreApplication::processEvents();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

        state.PauseTiming();
        form->Form_Unload();
        form.reset();
        gEmptyRegisters();
        state.ResumeTiming();
    }
    const double perRun = total / double(state.iterations());
    state.counters["start_ms"] = perRun;
    state.counters["per_sensor_us"] = 1000.0 * perRun / kSensors;
    state.counters["load_ms"] = load / double(state.iterations());
}
BENCHMARK(BM_StartUpToFirstView)->Iterations(3)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
