// Editing the data grid of a borehole tilt meter with 20 points and 65000
// rows: recalculating the derived columns of every row, and the time per
// row over the first and the last 1000 rows (the rows before each one are
// found by halving, so the last rows must cost no more than the first);
// deleting a block of 30000 rows and the empty rows of a grid where every
// other row is empty, each against one pass over the rows.

#include "model/clsSensorParts.h"
#include "model/widgets/clsDataGrid.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "TestDataDir.h"
#include "core/modDateText.h"
#include "core/modMyApp.h"

#include <QApplication>
#include <QFile>
#include <QTableView>

#include "WidgetBenchMain.h"

#include "TiltDataFile.h"
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 65000;
constexpr int kPoints = 20;

struct Fixture
{
    TestDataDir dir;
    clsSensor_Keisya sensor;

    Fixture()
    {
        gSetDataDir(dir.path());
        sensor.setSensorID(QStringLiteral("KS0001"));
        sensor.SetSensorCount(kPoints);
        sensor.CreateDataDir();
        gWriteTiltDataFile(sensor.FileNameData(), kRows, kPoints, -1000);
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
        grid.LoadFromSensorDataFile(fixture().sensor);
    }
    void select(qint32 first, qint32 last)
    {
        grid.setRow(first);
        grid.setCol(1);
        grid.setRowSel(last);
        grid.setColSel(grid.DataCols());
    }
};

void myReCalc(benchmark::State &state, qint32 first, qint32 last)
{
    Fixture &f = fixture();
    BoundGrid g;
    const QDateTime kept = f.sensor.BaseTime();
    f.sensor.setBaseTime(*gTextToDateTime(g.grid.DateTimeText(first)));
    for (auto _ : state)
        for (qint32 row = first; row <= last; ++row)
            f.sensor.GridReCalcLine(g.grid.Model(), row);
    f.sensor.setBaseTime(kept);
    state.counters["row_us"] = benchmark::Counter(
        double(last - first + 1) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReCalcFirst1000(benchmark::State &state) { myReCalc(state, 1, 1000); }
BENCHMARK(BM_ReCalcFirst1000)->Unit(benchmark::kMillisecond);

void BM_ReCalcLast1000(benchmark::State &state) { myReCalc(state, kRows - 999, kRows); }
BENCHMARK(BM_ReCalcLast1000)->Unit(benchmark::kMillisecond);

void BM_ReCalcAll(benchmark::State &state) { myReCalc(state, 1, kRows); }
BENCHMARK(BM_ReCalcAll)->Unit(benchmark::kMillisecond)->Iterations(2);

// The reference: one pass over every row's text.
void BM_OnePassOverTheRows(benchmark::State &state)
{
    BoundGrid g;
    for (auto _ : state) {
        qint64 n = 0;
        for (qint32 row = 1; row <= g.grid.DataRows(); ++row)
            n += g.grid.CsvLine(row).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OnePassOverTheRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveBlockOf30000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BoundGrid>();
        g->select(20001, 50000);
        state.ResumeTiming();
        g->grid.RemoveSelectedRow();
        state.PauseTiming();
        if (g->grid.DataRows() != kRows - 30000)
            state.SkipWithError("wrong row count");
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveBlockOf30000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveEveryOtherEmptyRow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BoundGrid>();
        for (qint32 row = 2; row <= kRows; row += 2)
            for (qint32 c = 1; c <= g->grid.DataCols(); ++c)
                g->grid.setTextMatrix(row, c, QString());
        g->select(1, kRows);
        state.ResumeTiming();
        g->grid.RemoveSelectedEmptyRow();
        state.PauseTiming();
        if (g->grid.DataRows() != kRows / 2)
            state.SkipWithError("wrong row count");
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveEveryOtherEmptyRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
