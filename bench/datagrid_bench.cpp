// The data grid on a 65000-row x 300-column "j_data.csv" (a borehole tilt
// meter of 100 points, start values shown): loading it into the grid against
// the data file store's load of the same file, painting one screenful of
// rows that were not shown before, an unedited save against writing the
// same bytes durably, and the memory each holds after its load (resident
// set growth).

#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/widgets/clsDataGrid.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "BenchClock.h"
#include "TestDataDir.h"
#include "core/clsAtomicFile.h"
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

// An unedited save writes the grid's text of the file whole, against the
// least work of that: writing the same bytes to a temporary file with a
// flush and a rename (clsAtomicFile::Replace), back to back in each
// iteration (medians).
void BM_GridSaveUneditedAgainstFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    BoundGrid g;
    g.grid.LoadFromSensorDataFile(f.sensor);
    QByteArray bytes;
    {
        QFile file(f.sensor.FileNameData());
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }
    const QString floorPath = f.dir.file(QStringLiteral("floor.csv"));
    gTimeAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(g.grid.SaveToSensorDataFile(f.sensor)); },
        [&] {
            clsAtomicFile file(floorPath);
            benchmark::DoNotOptimize(file.Replace(bytes));
        });
}
BENCHMARK(BM_GridSaveUneditedAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// The grid's load against the data file store's load of the same file,
// back to back in each iteration (medians).
void BM_GridLoadAgainstStoreLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    std::unique_ptr<BoundGrid> g;
    std::unique_ptr<clsCsvLines> store;
    gTimeAgainstFloor(
        state,
        [&] {
            g = std::make_unique<BoundGrid>();
            benchmark::DoNotOptimize(g->grid.LoadFromSensorDataFile(f.sensor));
            g.reset();
        },
        [&] {
            store = std::make_unique<clsCsvLines>();
            store->setFileName(f.sensor.FileNameData());
            benchmark::DoNotOptimize(store->LoadFromFile());
            store.reset();
        });
}
BENCHMARK(BM_GridLoadAgainstStoreLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
