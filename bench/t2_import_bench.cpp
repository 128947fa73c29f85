// Import of raw rows into a borehole thermometer: 65000 rows of 100 raw
// counts, one every 10 minutes, through AddByNama into an empty store (see
// modImportBench.h for what is reported).

#include "modImportBench.h"

#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include <memory>

namespace {

constexpr int kPoints = 100;

void BM_Temp2Import(benchmark::State &state)
{
    const QStringList raw = importbench::countRows(65000, kPoints);
    importbench::run(state, raw, [] {
        auto s = std::make_unique<clsSensor_Temp2>();
        s->SetSensorCount(kPoints);
        for (clsSensorPart *p : *s->Parts()) {
            p->setDepth(p->Index() * 0.5);
            p->setCoefficient(0.01);
            p->setZero(100);
        }
        return s;
    });
}
BENCHMARK(BM_Temp2Import)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
