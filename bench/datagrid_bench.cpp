// The data grid on a 65000-row x 300-column "j_data.csv" (a borehole tilt
// meter of 100 points, start values shown): loading it into the grid against
// the data file store's load of the same file, painting one screenful of
// rows that were not shown before, an unedited save against the store's
// save, and the memory each holds after its load (resident set growth).

#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/widgets/clsDataGrid.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "TestDataDir.h"
#include "core/modMyApp.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTableView>

#include "WidgetBenchMain.h"

#include "TiltDataFile.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

constexpr int kRows = 65000;
constexpr int kPoints = 100;

double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// One data folder with the sensor and its file for the whole run.
struct Fixture
{
    TestDataDir dir;
    clsSensor_Keisya sensor;
    qint64 fileBytes = 0;

    Fixture()
    {
        gSetDataDir(dir.path());
        sensor.setSensorID(QStringLiteral("KS0001"));
        sensor.SetSensorCount(kPoints);
        for (clsSensorPart *p : *sensor.Parts())
            p->setStartJitu(p->Index() * 0.25);
        sensor.setIsUseStartValue(true);
        sensor.CreateDataDir();
        fileBytes = gWriteTiltDataFile(sensor.FileNameData(), kRows, kPoints, -1000);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

struct BoundGrid
{
    QTableView view;
    clsDataGrid grid;
    BoundGrid()
    {
        view.resize(1280, 800);
        grid.SetControl(&view);
    }
};

void BM_GridLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BoundGrid>();
        const double before = residentMB();
        state.ResumeTiming();
        benchmark::DoNotOptimize(g->grid.LoadFromSensorDataFile(f.sensor));
        state.PauseTiming();
        held = residentMB() - before;
        g.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held;
    state.counters["file_MB"] = double(f.fileBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridLoadNoView(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        clsDataGrid grid;
        benchmark::DoNotOptimize(grid.LoadFromSensorDataFile(f.sensor));
    }
}
BENCHMARK(BM_GridLoadNoView)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<clsCsvLines>();
        store->setFileName(f.sensor.FileNameData());
        const double before = residentMB();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->LoadFromFile());
        state.PauseTiming();
        held = residentMB() - before;
        store.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held;
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each paint shows rows that were never shown: their display form is made
// then.
void BM_GridPaintScreenful(benchmark::State &state)
{
    Fixture &f = fixture();
    BoundGrid g;
    g.view.show();
    g.grid.LoadFromSensorDataFile(f.sensor);
    QImage image(g.view.viewport()->size(), QImage::Format_ARGB32);
    qint32 top = 1;
    for (auto _ : state) {
        top = (top + 997) % (kRows - 100) + 1;
        g.grid.setTopRow(top);
        g.view.viewport()->render(&image);
    }
}
BENCHMARK(BM_GridPaintScreenful)->Unit(benchmark::kMillisecond);

// The same screenful again: drawing alone, the display forms kept.
void BM_GridRepaintScreenful(benchmark::State &state)
{
    Fixture &f = fixture();
    BoundGrid g;
    g.view.show();
    g.grid.LoadFromSensorDataFile(f.sensor);
    g.grid.setTopRow(30000);
    QImage image(g.view.viewport()->size(), QImage::Format_ARGB32);
    for (auto _ : state)
        g.view.viewport()->render(&image);
}
BENCHMARK(BM_GridRepaintScreenful)->Unit(benchmark::kMillisecond);

void BM_GridSaveUnedited(benchmark::State &state)
{
    Fixture &f = fixture();
    BoundGrid g;
    g.grid.LoadFromSensorDataFile(f.sensor);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.grid.SaveToSensorDataFile(f.sensor));
}
BENCHMARK(BM_GridSaveUnedited)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreSave(benchmark::State &state)
{
    Fixture &f = fixture();
    clsCsvLines store;
    store.setFileName(f.sensor.FileNameData());
    store.LoadFromFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SaveToFile(0));
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
