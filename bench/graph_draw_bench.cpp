// Redraw of a line graph (template 1) of a borehole tilt meter with 20
// points over a store of 65000 rows, one every 10 minutes, the time window
// over all rows, on a picture of the screen's size. The displacements start
// together at the start values and move apart, the upper points more, with
// a daily swing and reading noise, as such a borehole shows them. Reports
// the redraw with its lines thinned to the pixel columns and without,
// against a plain QPainter polyline per channel through the same points,
// and the share of the redraw that the sensor's CalcValue takes.

#include "core/modConvert.h"
#include "graph/clsGraphChild.h"
#include "graph/clsPictureSurface.h"
#include "graph/clsPlotPaths.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include "BenchClock.h"
#include "BoreholeTiltRows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 65000;
constexpr int kPoints = 20;

struct Fixture
{
    clsSensor_Keisya sensor;
    clsCsvLines rows;
    clsGraphChild graph;

    Fixture()
    {
        const QDateTime t0 = gFillBoreholeTiltRows(sensor, rows, kPoints, kRows);
        graph.setSensor(&sensor);
        graph.setDataBuf(&rows);
        for (int p = 0; p < kPoints; ++p)
            graph.GraphUseChs().Add()->setLineColor(gColorToRef(QColor::fromHsv(p * 17, 255, 200)));
        graph.Area1().Set(400, 400, 8950, 11200);   // a graph filling a page of 650 x 800 pixels
        graph.setGraphTemplate(1);
        graph.setYScaleU(70);
        graph.setYScaleD(-10);
        graph.setYScaleDiv1(10);
        graph.setYScaleDiv2(5);
        graph.setXTimeUnit(QStringLiteral("d"));
        graph.setXTimeScale(452);
        graph.setXScaleL(t0);
        graph.setXScaleR(gDateAdd(QStringLiteral("d"), 452, t0));
    }
};

void BM_GraphRedraw(benchmark::State &state)
{
    Fixture f;
    clsPictureSurface pic(650, 800, 96, 96);
    for (auto _ : state) {
        clsPlotPaths::setThinningEnabled(true);
        pic.Cls();
        auto t0 = BenchClock::now();
        f.graph.ProtGraph(pic, 0, 1);
        benchmark::DoNotOptimize(pic.Image().constBits());
        const double thinned = gMsSince(t0);

        clsPlotPaths::setThinningEnabled(false);
        pic.Cls();
        t0 = BenchClock::now();
        f.graph.ProtGraph(pic, 0, 1);
        benchmark::DoNotOptimize(pic.Image().constBits());
        const double full = gMsSince(t0);
        clsPlotPaths::setThinningEnabled(true);

        // the same points as plain polylines, one per channel
        std::vector<QPolygonF> lines(kPoints);
        clsCsvLine row;
        const clsArea &plot = f.graph.PlotArea();
        const double tpm = f.graph.TwipsPerMinute();
        const double tpv = f.graph.TwipsPerValue();
        qint32 r = 0;
        for (const QString &text : f.rows) {
            row.setLine(text);
            f.sensor.CalcValue(row);
            const double x = (plot.X + tpm * 10 * r++) / 15;
            for (int p = 0; p < kPoints; ++p) {
                gDataJitu.AnalyzeText(row.ItemView(p + 1));
                lines[size_t(p)].append(QPointF(x, (plot.Y + (f.graph.YScaleU() - gDataJitu.Value()) * tpv) / 15));
            }
        }
        QImage image(650, 800, QImage::Format_RGB32);
        image.fill(Qt::white);
        t0 = BenchClock::now();
        {
            QPainter painter(&image);
            painter.setClipRect(QRectF(plot.X / 15, plot.Y / 15, plot.W / 15, plot.H / 15));
            for (int p = 0; p < kPoints; ++p) {
                QPen pen(QColor::fromHsv(p * 17, 255, 200));
                pen.setWidth(2);
                painter.setPen(pen);
                painter.drawPolyline(lines[size_t(p)]);
            }
        }
        const double polyline = gMsSince(t0);

        // the sensor's conversion of every row alone
        t0 = BenchClock::now();
        f.sensor.setIsUseStartValue(f.graph.IsUseStartValue());
        f.sensor.setIsUseRuiseki(f.graph.IsUseRuiseki());
        f.sensor.setIsUseAltitude(f.graph.IsUseAltitude());
        for (const QString &text : f.rows) {
            row.setLine(text);
            f.sensor.CalcValue(row);
        }
        const double calc = gMsSince(t0);

        if (qEnvironmentVariableIsSet("KV_BENCH_IMAGE")) pic.Image().save(qEnvironmentVariable("KV_BENCH_IMAGE"));
        state.counters["redraw_ms"] = thinned;
        state.counters["redraw_unthinned_ms"] = full;
        state.counters["polyline_ms"] = polyline;
        state.counters["redraw_per_polyline"] = thinned / polyline;
        state.counters["calcvalue_ms"] = calc;
        state.counters["calcvalue_share_pct"] = 100.0 * calc / thinned;
    }
}
BENCHMARK(BM_GraphRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);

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
