// Start-up loading of a full register: 999 borehole tilt meters of 20
// points, two logger links of 10 channels and 20 monitored values each,
// through gLoadAllSensors from "folder_list.ini", "sensor_list.ini" and the
// 999 "sensor.ini". Reports the time per sensor and the ratio to reading,
// by their paths, the files the load opened for reading (recorded in a
// first load; what any loader must at least do), as the medians of a few
// rounds (KV_BENCH_ROUNDS, 5 unless set).

#include "alarm/clsAlarmLevels.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "BenchClock.h"
#include "FullRegister.h"
#include "OpenRecorder.h"
#include "TestDataDir.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSensors = 999;

// Empties the register in memory: a sensor's removal deletes its folder,
// so the data folder points elsewhere while the sensors go.
void emptyRegister(const QString &dataDir)
{
    TestDataDir elsewhere;
    gSetDataDir(elsewhere.path());
    while (gSensors.Count() > 0)
        gSensors.Remove(gSensors.Count());
    while (gFolders.Count() > 0)
        gFolders.Remove(gFolders.Count());
    gSetDataDir(dataDir);
}

// Each round reads the files' bytes and then loads the register from a
// cold cache and an empty register; the medians of the rounds are
// compared, so that one slow round on a busy machine does not decide.
void BM_LoadAllSensors(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    gRegisterTiltPipeStrainTypes();
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    gWriteFullRegister(kSensors, 1);

    // The files the load reads.
    clsIniFile::ClearCache();
    OpenRecorder::Start();
    const bool loaded = gLoadAllSensors();
    const QStringList paths = OpenRecorder::Stop();
    if (!loaded) {
        state.SkipWithError("the register did not load");
        return;
    }

    const int rounds = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") : 5;
    for (auto _ : state) {
        std::vector<double> readMs, loadMs;
        qint64 bytes = 0;
        for (int r = 0; r < rounds; ++r) {
            emptyRegister(dir.path());
            clsIniFile::ClearCache();
            auto t0 = BenchClock::now();
            bytes = OpenRecorder::ReadAll(paths);
            readMs.push_back(gMsSince(t0));

            clsIniFile::ClearCache();
            t0 = BenchClock::now();
            const bool ok = gLoadAllSensors();
            loadMs.push_back(gMsSince(t0));
            if (!ok || gSensors.Count() != kSensors) {
                state.SkipWithError("the register did not load");
                return;
            }
        }
        const double load = gMedian(loadMs), read = gMedian(readMs);
        state.counters["per_sensor_us"] = load * 1000.0 / kSensors;
        state.counters["read_bytes_ms"] = read;
        state.counters["load_ms"] = load;
        state.counters["load_vs_read"] = read > 0 ? load / read : 0;
        OpenRecorder::Report(state, paths, bytes);
    }
}
BENCHMARK(BM_LoadAllSensors)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
