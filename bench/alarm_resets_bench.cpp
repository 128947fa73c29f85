// The Alarm menu's level lowering with the movement-speed restart over 999
// borehole tilt meters (every sensor's level lowered and its base time set
// from its newest row, one settings save each), next to its floor: one
// SaveSensorParameter per sensor alone.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "mainwindow/modAlarmResets.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSensors = 999;

// 999 tilt meters, each with a newest row and one monitored value.
class Register
{
public:
    Register()
    {
        gSetDataDir(m_dir.path());
        clsIniFile::ClearCache();
        gRegisterTiltPipeStrainTypes();
        for (int i = 0; i < kSensors; ++i) {
            clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
            s->SetLastLine(QStringLiteral("2024/04/01 %1:00,12.5,0.1,0.2").arg(i % 24, 2, 10, QLatin1Char('0')));
            s->AlarmValues()->Add(1, 1)->SyncToAlarmLevels(3);
        }
    }
    ~Register()
    {
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
    }
    static void raise()
    {
        for (clsSensor *s : gSensors)
            s->AlarmValues()->Item(1)->setLevel(3);
        gAlarm.AlarmStatus().setZentaiLevel(3);
    }

private:
    TestDataDir m_dir;
};

std::unique_ptr<Register> g_register;

Register &myRegister()
{
    if (!g_register)
        g_register = std::make_unique<Register>();
    return *g_register;
}

void BM_LowerAlarmLevelsWithSpeedReset(benchmark::State &state)
{
    myRegister();
    for (auto _ : state) {
        state.PauseTiming();
        Register::raise();
        state.ResumeTiming();
        if (!gLowerAlarmLevels(1, true).isEmpty())
            state.SkipWithError("a sensor was not saved");
    }
    if (gSensors.Item(1)->AlarmValues()->Item(1)->Level() != 1)
        state.SkipWithError("not lowered");
}
BENCHMARK(BM_LowerAlarmLevelsWithSpeedReset)->Unit(benchmark::kMillisecond);

void BM_SaveSensorParameterAlone(benchmark::State &state)
{
    myRegister();
    for (auto _ : state) {
        for (clsSensor *s : gSensors)
            s->SaveSensorParameter();
    }
}
BENCHMARK(BM_SaveSensorParameterAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_register.reset();
    benchmark::Shutdown();
    return 0;
}
