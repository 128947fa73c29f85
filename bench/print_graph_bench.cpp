// A graph page of a borehole tilt meter with 20 points over a store of
// 65000 rows (one every 10 minutes, the time window over all rows) printed
// to a PDF file on an A4 printer, against the screen redraw of the same
// page and the print preview of it at 75 %; and against the least work of
// printing the same points (ColumnFloor.h: a min/max pass per 1/300-inch
// column and a bare polyline per channel, on the same printer into another
// PDF), timed back to back in each round; medians of KV_BENCH_ROUNDS
// rounds (5). Reports the times, print/floor, the PDF's size and its
// multiple of the floor's PDF.

#include "core/modScreenUnits.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPictureSurface.h"
#include "graph/clsPrinterSurface.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "TestDataDir.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "BenchClock.h"
#include "BoreholeTiltRows.h"
#include "ColumnFloor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 65000;
constexpr int kPoints = 20;

int myRounds()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS");
    return n > 0 ? n : 5;
}

struct Fixture
{
    clsSensor_Keisya sensor;
    clsCsvLines rows;
    clsGraphFrame page;

    Fixture()
    {
        gFillBoreholeTiltRows(sensor, rows, kPoints, kRows);
        clsGraphChild *graph = page.GraphChilds().Add(&sensor, 1, false);
        graph->setDataBuf(&rows);
        graph->setTitle(QStringLiteral("孔内傾斜計"));
        for (int p = 0; p < kPoints; ++p)
            graph->GraphUseChs().Add()->setLineColor(gColorToRef(QColor::fromHsv(p * 17, 255, 200)));
        graph->setGraphTemplate(1);
        graph->setYScaleU(70);
        graph->setYScaleD(-10);
        graph->setYScaleDiv1(10);
        graph->setYScaleDiv2(5);
        page.setXTimeUnit(QStringLiteral("d"));
        page.setXTimeScale(452);
        page.setXTimeOption(1);
        page.InitXScale();
    }
};

void BM_PrintGraphPage(benchmark::State &state)
{
    Fixture f;
    TestDataDir out;
    const QString path = out.file("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const double scaleW = printer.width() * 1440.0 / printer.logicalDpiX();
    const double scaleH = printer.height() * 1440.0 / printer.logicalDpiY();
    for (auto _ : state) {
        clsPictureSurface screen(650, 800, 96, 96);
        auto t0 = BenchClock::now();
        f.page.ProtGraphs(screen, 0, 1);
        benchmark::DoNotOptimize(screen.Image().constBits());
        const double redraw = gMsSince(t0);

        clsPictureSurface preview(int(std::lround(scaleW * 0.75 / 15)), int(std::lround(scaleH * 0.75 / 15)), 96, 96);
        preview.setScaleWidth(scaleW);
        preview.setScaleHeight(scaleH);
        f.page.setCompanyName(QStringLiteral("Kelvara"));
        t0 = BenchClock::now();
        f.page.ProtGraphs(preview, 1, 0.75F);
        benchmark::DoNotOptimize(preview.Image().constBits());
        const double previewMs = gMsSince(t0);

        // the print and its floor back to back, round by round
        const QString floorPath = out.file("floor.pdf");
        clsGraphChild &graph = *f.page.GraphChilds().Item(1);
        std::vector<double> prints, floors;
        for (int r = 0; r < myRounds(); ++r) {
            f.page.setCompanyName(QStringLiteral("Kelvara"));
            t0 = BenchClock::now();
            {
                clsPrinterSurface surface(printer);
                f.page.ProtGraphs(surface, 2, 1.0F);
            }
            prints.push_back(gMsSince(t0));

            QPrinter floorPrinter(QPrinter::HighResolution);
            floorPrinter.setOutputFormat(QPrinter::PdfFormat);
            floorPrinter.setOutputFileName(floorPath);
            floorPrinter.setFullPage(true);
            floorPrinter.setPageLayout(printer.pageLayout());
            const double dpi = floorPrinter.logicalDpiX();
            t0 = BenchClock::now();
            gDrawColumnFloor(floorPrinter, graph, 0, graph.PlotPoints().Count(), dpi / 1440, dpi / 300, dpi / 72, true,
                             ColumnFloorDraw::Polylines);
            floors.push_back(gMsSince(t0));
        }
        const double print = gMedian(prints);
        const double floor = gMedian(floors);

        state.counters["screen_redraw_ms"] = redraw;
        state.counters["preview_75_ms"] = previewMs;
        state.counters["print_pdf_ms"] = print;
        state.counters["print_per_redraw"] = print / redraw;
        state.counters["floor_ms"] = floor;
        state.counters["print/floor"] = print / floor;
        state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
        state.counters["floor_pdf_kb"] = double(QFileInfo(floorPath).size()) / 1024;
        state.counters["pdf/floor_pdf"] = double(QFileInfo(path).size()) / double(QFileInfo(floorPath).size());
        // KV_BENCH_KEEP_PDF names a folder to keep both PDFs in (to look into them)
        const QString keep = qEnvironmentVariable("KV_BENCH_KEEP_PDF");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/page.pdf"));
            QFile::remove(keep + QStringLiteral("/floor.pdf"));
            QFile::copy(path, keep + QStringLiteral("/page.pdf"));
            QFile::copy(floorPath, keep + QStringLiteral("/floor.pdf"));
        }
    }
}
BENCHMARK(BM_PrintGraphPage)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
