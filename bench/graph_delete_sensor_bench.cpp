// Deleting a sensor from the saved custom graphs: 999 custom graphs of six
// graphs each (six borehole tilt meters, one graph of each per page); a
// temporary register loads the list and every page without data, takes one
// sensor's graphs out of all of them and saves the pages it changed.
// Reports the time per custom graph and the ratio to reading the bytes of
// those files once, as medians over the rounds (KV_BENCH_ROUNDS, 5 unless
// set; each round deletes another sensor, so every round rewrites every
// page).

#include "BenchClock.h"
#include "TestDataDir.h"

#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphFrameCollection.h"
#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <cstdlib>

namespace {

constexpr int kGraphs = 999;
constexpr int kChildren = 6;

qint64 readAllBytes(const QString &dir)
{
    qint64 total = 0;
    QDirIterator it(dir, {QStringLiteral("graphitem_*.ini")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().size();
    }
    return total;
}

void BM_DeleteSensorFromCustomGraphs(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    gRegisterTiltPipeStrainTypes();
    std::vector<clsSensor *> sensors;
    for (int i = 0; i < kChildren; ++i)
        sensors.push_back(gSensors.Add(2, QStringLiteral("DIR0001"), QStringLiteral("KS%1").arg(i + 1, 4, 10, QLatin1Char('0'))));
    qint32 next = 0;
    gSetNewIdClock([&next] { return next++; });
    {
        clsGraphItems reg;
        for (int g = 0; g < kGraphs; ++g) {
            clsGraphItem *item = reg.Add(QStringLiteral("DIR0001"), QString());
            item->setName(QStringLiteral("G%1").arg(g));
            clsGraphFrame page;
            for (clsSensor *s : sensors) {
                clsGraphChild *c = page.GraphChilds().Add(s, 1, false);
                s->LoadGraphDefault(*c, 1);
            }
            if (!item->SaveGraphItemParameter())
                std::abort();
            if (!item->SaveGraphFrame(page))
                std::abort();
        }
        if (!reg.SaveGraphItemList())
            std::abort();
    }
    gSetNewIdClock({});

    const int rounds = std::min(kChildren, qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") > 0
                                               ? qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") : 5);
    for (auto _ : state) {
        std::vector<double> readMs, trioMs, loadMs;
        qint64 bytes = 0;
        for (int r = 0; r < rounds; ++r) {
            clsIniFile::ClearCache();
            auto t0 = BenchClock::now();
            bytes = readAllBytes(dir.path());
            readMs.push_back(gMsSince(t0));

            clsIniFile::ClearCache();
            t0 = BenchClock::now();
            clsGraphItems temp;
            clsGraphFrameCollection col;
            bool ok = temp.LoadGraphItemList();
            temp.LoadGraphFrameCollection(col, gSensors);
            clsGraphItems::DeleteSensorFromGraphFrameCollection(col, sensors[size_t(r)]->SensorID());
            loadMs.push_back(gMsSince(t0));
            ok = temp.SaveGraphFrameCollection(col) && ok;
            trioMs.push_back(gMsSince(t0));
            if (!ok || col.Count() != kGraphs || col.Item(1)->GraphChilds().Count() != kChildren - r - 1) {
                state.SkipWithError("the custom graphs did not load or save");
                return;
            }
        }
        const double trio = gMedian(trioMs), read = gMedian(readMs);
        state.counters["per_graph_us"] = trio * 1000.0 / kGraphs;
        state.counters["read_bytes_ms"] = read;
        state.counters["trio_ms"] = trio;
        // The load and the removals; the rest is the 999 atomic writes,
        // each flushed to disk.
        state.counters["load_delete_ms"] = gMedian(loadMs);
        state.counters["trio_vs_read"] = read > 0 ? trio / read : 0;
        state.counters["bytes"] = double(bytes);
    }
}
BENCHMARK(BM_DeleteSensorFromCustomGraphs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
