// Import of raw rows into a soil-moisture meter: 65000 raw counts, one every
// 10 minutes, through AddByNama into an empty store, each row checked
// against an upper limit (see modImportBench.h for what is reported). Per
// row: one parse, the polynomial, one format, one sorted insert and one
// alarm check.

#include "modImportBench.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

#include <memory>

namespace {

void BM_SoilMoistImport(benchmark::State &state)
{
    // Counts 0..999: moisture from -7.1 to 69.0 %, below the limit.
    const QStringList raw =
        importbench::rawRows(65000, [](int r) { return QLatin1Char(',') + QString::number((r / 7) % 1000); });
    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    importbench::run(
        state, raw,
        [] {
            auto s = std::make_unique<clsSensor_SoilMoist>();
            s->AlarmValues()->Add(1, 1)->setUpper(1, 90);
            return s;
        },
        &alarm);
    state.counters["alarms"] = alarm.AlarmItems().Count();
}
BENCHMARK(BM_SoilMoistImport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
