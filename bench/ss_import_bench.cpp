// Import of raw rows into an extensometer: 65000 raw counts, one every 10
// minutes, through AddByNama into an empty store (see modImportBench.h for
// what is reported).

#include "modImportBench.h"

#include "model/clsSensorParts.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

#include <memory>

namespace {

void BM_SinsyukuImport(benchmark::State &state)
{
    const QStringList raw = importbench::rawRows(
        65000, [](int r) { return QLatin1Char(',') + QString::number((r / 7) % 6000 - 3000); });
    importbench::run(state, raw, [] {
        auto s = std::make_unique<clsSensor_Sinsyuku>();
        s->Parts()->Item(1)->setParam1(0.5);
        return s;
    });
}
BENCHMARK(BM_SinsyukuImport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
