// Redraw of a line graph (template 1) of a borehole tilt meter with 20
// points, one row every 10 minutes, on a picture of 1600 x 1000 pixels,
// against the least work of drawing the same points (ColumnFloor.h: one
// min/max pass per pixel column, drawn in pieces as the picture draws them:
// each column's box filled, a bare line between columns),
// both timed back to back in each round; medians of KV_BENCH_ROUNDS rounds
// (7). Reports:
// - BM_GraphRedraw: the time window over all 65000 rows; the first drawing
//   (which parses the rows) and the redraw after it, and redraw/floor.
// - BM_GraphWeekWindow: the last 7 days of a 6500- and of a 65000-row
//   store, each against its floor over the window's rows, and the 65000-row
//   redraw's multiple of the 6500-row one.
// - BM_GraphZoomToSevenDays: the main window's zoom of its time axis from
//   the whole 452 days to 7 days, as its pane does it (the page's time span
//   set, the page drawn on the pane's picture, the picture made a pixmap),
//   against the floor over the rows of the 7 days (the bare drawing alone).

#include "core/modDateText.h"
#include "core/modScreenUnits.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPictureSurface.h"
#include "graph/clsPlotPoints.h"
#include "model/clsCsvLines.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include "BenchClock.h"
#include "BoreholeTiltRows.h"
#include "ColumnFloor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 20;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

int myRounds()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS");
    return n > 0 ? n : 7;
}

struct Fixture
{
    clsSensor_Keisya sensor;
    clsCsvLines rows;
    clsGraphChild graph;
    QDateTime t0;
    QDateTime tEnd;

    explicit Fixture(int count)
    {
        t0 = gFillBoreholeTiltRows(sensor, rows, kPoints, count);
        tEnd = t0.addSecs(qint64(count - 1) * 600);
        graph.setSensor(&sensor);
        graph.setDataBuf(&rows);
        for (int p = 0; p < kPoints; ++p)
            graph.GraphUseChs().Add()->setLineColor(gColorToRef(QColor::fromHsv(p * 17, 255, 200)));
        graph.Area1().Set(0, 0, kWidth * 15 - 15, kHeight * 15 - 15);
        graph.setGraphTemplate(1);
        graph.setYScaleU(70);
        graph.setYScaleD(-10);
        graph.setYScaleDiv1(10);
        graph.setYScaleDiv2(5);
        graph.setXTimeUnit(QStringLiteral("d"));
    }
    void window(const QDateTime &l, const QDateTime &r, qint32 days)
    {
        graph.setXScaleL(l);
        graph.setXScaleR(r);
        graph.setXTimeScale(days);
    }
    // the window's rows of the last drawing
    std::pair<qint32, qint32> rowsShown() const
    {
        const clsPlotPoints &p = graph.PlotPoints();
        return {p.LowerBound(clsPlotPoints::CalendarMinute(graph.XScaleL())),
                p.UpperBound(clsPlotPoints::CalendarMinute(graph.XScaleR()))};
    }
};

// One round: the graph's redraw and its floor, back to back.
std::pair<double, double> myRound(Fixture &f, clsPictureSurface &pic, QImage &floorImage)
{
    pic.Cls();
    auto t = BenchClock::now();
    f.graph.ProtGraph(pic, 0, 1);
    benchmark::DoNotOptimize(pic.Image().constBits());
    const double redraw = gMsSince(t);
    const auto [lo, hi] = f.rowsShown();
    floorImage.fill(Qt::white);
    t = BenchClock::now();
    benchmark::DoNotOptimize(
        gDrawColumnFloor(floorImage, f.graph, lo, hi, 1.0 / 15, 1, 2, false, ColumnFloorDraw::Pieces));
    const double floor = gMsSince(t);
    return {redraw, floor};
}

void BM_GraphRedraw(benchmark::State &state)
{
    Fixture f(65000);
    f.window(f.t0, gDateAdd(QStringLiteral("d"), 452, f.t0), 452);
    clsPictureSurface pic(kWidth, kHeight, 96, 96);
    QImage floorImage(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        auto t = BenchClock::now();
        f.graph.ProtGraph(pic, 0, 1);
        const double firstDraw = gMsSince(t);
        std::vector<double> redraw, floor, ratio;
        for (int r = 0; r < myRounds(); ++r) {
            const auto [a, b] = myRound(f, pic, floorImage);
            redraw.push_back(a);
            floor.push_back(b);
            ratio.push_back(a / b);
        }
        if (qEnvironmentVariableIsSet("KV_BENCH_IMAGE"))
            pic.Image().save(qEnvironmentVariable("KV_BENCH_IMAGE"));
        if (qEnvironmentVariableIsSet("KV_BENCH_FLOOR_IMAGE"))
            floorImage.save(qEnvironmentVariable("KV_BENCH_FLOOR_IMAGE"));
        state.counters["first_draw_ms"] = firstDraw;
        state.counters["redraw_ms"] = gMedian(redraw);
        state.counters["floor_ms"] = gMedian(floor);
        state.counters["redraw/floor"] = gMedian(ratio);
    }
}
BENCHMARK(BM_GraphRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GraphWeekWindow(benchmark::State &state)
{
    std::unique_ptr<Fixture> small = std::make_unique<Fixture>(6500);
    std::unique_ptr<Fixture> large = std::make_unique<Fixture>(65000);
    clsPictureSurface pic(kWidth, kHeight, 96, 96);
    QImage floorImage(kWidth, kHeight, QImage::Format_RGB32);
    for (Fixture *f : {small.get(), large.get()}) {
        const QDateTime r = f->tEnd.addSecs(600);
        f->window(r.addDays(-7), r, 7);
        f->graph.ProtGraph(pic, 0, 1);   // parses the rows
    }
    for (auto _ : state) {
        std::vector<double> rs, fs, rl, fl, rsf, rlf, scale;
        for (int i = 0; i < myRounds(); ++i) {
            const auto [a, b] = myRound(*small, pic, floorImage);
            const auto [c, d] = myRound(*large, pic, floorImage);
            rs.push_back(a);
            fs.push_back(b);
            rl.push_back(c);
            fl.push_back(d);
            rsf.push_back(a / b);
            rlf.push_back(c / d);
            scale.push_back(c / a);
        }
        const auto [lo, hi] = large->rowsShown();
        state.counters["window_rows"] = hi - lo;
        state.counters["redraw_6500_ms"] = gMedian(rs);
        state.counters["floor_6500_ms"] = gMedian(fs);
        state.counters["6500_redraw/floor"] = gMedian(rsf);
        state.counters["redraw_65000_ms"] = gMedian(rl);
        state.counters["floor_65000_ms"] = gMedian(fl);
        state.counters["65000_redraw/floor"] = gMedian(rlf);
        state.counters["65000/6500"] = gMedian(scale);
    }
}
BENCHMARK(BM_GraphWeekWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GraphZoomToSevenDays(benchmark::State &state)
{
    clsSensor_Keisya sensor;
    clsCsvLines rows;
    clsGraphFrame page;
    gFillBoreholeTiltRows(sensor, rows, kPoints, 65000);
    clsGraphChild &graph = *page.GraphChilds().Add(&sensor, 1, false);
    graph.setDataBuf(&rows);
    for (int p = 0; p < kPoints; ++p)
        graph.GraphUseChs().Add()->setLineColor(gColorToRef(QColor::fromHsv(p * 17, 255, 200)));
    graph.setGraphTemplate(1);
    graph.setYScaleU(70);
    graph.setYScaleD(-10);
    graph.setYScaleDiv1(10);
    graph.setYScaleDiv2(5);
    page.setDisplaySizeW(kWidth);
    page.setDisplaySizeH(kHeight);
    page.setXTimeUnit(QStringLiteral("d"));
    page.setXTimeScale(452);
    page.setXTimeOption(1);
    page.InitXScale();
    clsPictureSurface pic(kWidth, kHeight, 96, 96);
    QImage floorImage(kWidth, kHeight, QImage::Format_RGB32);
    page.ProtGraphs(pic, 0, 1);   // parses the rows
    qint32 shown = 0;
    std::vector<double> zoom, floor;
    for (auto _ : state) {
        for (int r = 0; r < myRounds(); ++r) {
            page.setXTimeScale(452);
            page.ProtGraphs(pic, 0, 1);
            auto t = BenchClock::now();
            page.setXTimeUnit(QStringLiteral("d"));
            page.setXTimeScale(7);
            page.ProtGraphs(pic, 0, 1);
            const QPixmap shownPixmap = QPixmap::fromImage(pic.Image());
            benchmark::DoNotOptimize(shownPixmap.cacheKey());
            zoom.push_back(gMsSince(t));
            const clsPlotPoints &p = graph.PlotPoints();
            const qint32 lo = p.LowerBound(clsPlotPoints::CalendarMinute(graph.XScaleL()));
            const qint32 hi = p.UpperBound(clsPlotPoints::CalendarMinute(graph.XScaleR()));
            shown = hi - lo;
            floorImage.fill(Qt::white);
            t = BenchClock::now();
            benchmark::DoNotOptimize(
                gDrawColumnFloor(floorImage, graph, lo, hi, 1.0 / 15, 1, 2, false, ColumnFloorDraw::Pieces));
            floor.push_back(gMsSince(t));
        }
    }
    const double z = gMedian(zoom), f = gMedian(floor);
    state.counters["window_rows"] = shown;
    state.counters["zoom_ms"] = z;
    state.counters["floor_ms"] = f;
    state.counters["zoom/floor"] = f > 0 ? z / f : 0;
}
BENCHMARK(BM_GraphZoomToSevenDays)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
