// The alarm events at full size, over 999 borehole tilt meters of the
// register with one monitored value each and ten alert levels:
// - LoadEventList of ten program events of 999 sensors x 9 level steps
//   each (89910 items), next to its floor: reading each item's keys once
//   from the same files, building nothing;
// - the firing rule of one such event over a pass of 1000 hits (per hit).

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "events/clsEventApp.h"
#include "events/clsEvents.h"
#include "events/modEventFire.h"
#include "events/modEventKinds.h"
#include "model/clsCsvLine.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "BenchClock.h"
#include "MonitoredSensors.h"
#include "TestDataDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kSensors = 999;
constexpr int kLevels = 10;
constexpr int kEvents = 10;
constexpr int kHits = 1000;

TestDataDir &myDir()
{
    static TestDataDir dir;
    return dir;
}

// The register, the alarm settings and the ten event files, made once.
void mySetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    gSetDataDir(myDir().path());
    gRegisterTiltPipeStrainTypes();
    gRegisterEventKinds();
    gAddMonitoredSensors(kSensors, kLevels);
    for (int e = 0; e < kEvents; ++e) {
        auto *ev = static_cast<clsEventApp *>(gEvents.Add(1, QStringLiteral("ev%1").arg(1000 + e)));
        ev->Init(1, kLevels);
        for (int level = 1; level < kLevels; ++level)
            for (const clsSensor *s : gSensors)
                static_cast<clsEventAppItem *>(ev->KobetuParam().Items().Add(level, s->SensorID(), nullptr))
                    ->setPath(QStringLiteral("/usr/local/bin/notify --level %1").arg(level));
    }
    if (!gEvents.SaveEventList(1, kLevels))
        std::abort();
}

// The load and, right after it in each iteration, its floor: each file
// parsed once and each item's three keys read once (medians).
void BM_LoadEventListAgainstFloor(benchmark::State &state)
{
    mySetUp();
    const int count = kSensors * (kLevels - 1);
    gTimeAgainstFloor(
        state,
        [] {
            clsIniFile::ClearCache();
            benchmark::DoNotOptimize(gEvents.LoadEventList(1, kLevels, gSensors));
        },
        [count] {
            clsIniFile::ClearCache();
            qsizetype total = 0;
            for (int e = 0; e < kEvents; ++e) {
                clsIniFile ini(myDir().file(QStringLiteral("event_app_ev%1.ini").arg(1000 + e)));
                clsIniBatch batch(ini);
                ini.setSection(QStringLiteral("Kobetu-Items"));
                for (int i = 1; i <= count; ++i) {
                    const QString n = QString::number(i);
                    total += ini.ReadStr(n + QStringLiteral("-Level"), QString()).size();
                    total += ini.ReadStr(n + QStringLiteral("-SensorID"), QString()).size();
                    total += ini.ReadStr(n + QStringLiteral("-Path"), QString()).size();
                }
            }
            benchmark::DoNotOptimize(total);
        });
    state.counters["items"] = double(kEvents) * count;
}
BENCHMARK(BM_LoadEventListAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_FireOverHits(benchmark::State &state)
{
    mySetUp();
    if (gEvents.Count() == 0)
        gEvents.LoadEventList(1, kLevels, gSensors);
    gAlarm.AlarmItems().Clear();
    const clsCsvLine row(QStringLiteral("2024/04/01 00:00,1"));
    for (int h = 0; h < kHits; ++h) {
        clsAlarmValue *v = gSensors.Item(1 + h % kSensors)->AlarmValues()->Item(1);
        v->setLevel(1 + h % (kLevels - 1));
        gAlarm.AlarmProcAdd(row, *v, h % 10 == 0 ? 1 : 0, QStringLiteral("U"));
    }
    const auto &event = static_cast<const clsEventApp &>(*gEvents.Item(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(gEventFiredSettings(event));
    state.SetItemsProcessed(state.iterations() * kHits);
}
BENCHMARK(BM_FireOverHits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
