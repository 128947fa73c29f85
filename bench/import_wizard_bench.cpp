// The raw-value import wizard on a file of 65000 lines of 20 channels into
// a 20-point tilt meter with an empty data file, driven offscreen:
// - BM_AddByNamaAlone: the same rows through AddByNama into an empty store,
//   the floor the wizard's steps are measured against;
// - BM_WizardAnalyse: listing, reading and checking the file into the raw
//   grid;
// - BM_WizardPreviewImport: the preview on the sensor's copy, then the
//   import with its single save.
// Each reports microseconds per line and, for the wizard, the ratio to
// AddByNama alone, the number of times the user interface was serviced and
// the longest stretch without a service (it should stay near 50 ms).

#include "TestDataDir.h"

#include "core/clsDlgArgs.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "import/widgets/frmImportCsvNama.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <cstdlib>

namespace {

constexpr int kLines = 65000;
constexpr int kChannels = 20;

double g_addByNamaUsPerLine = 0;

QStringList rawLines()
{
    QStringList lines;
    lines.reserve(kLines);
    QDateTime t = *gMakeDateTime(2023, 1, 1, 0, 0);
    for (int r = 0; r < kLines; ++r, t = t.addSecs(600)) {
        QString line = gDateTimeToText(t);
        for (int c = 1; c <= kChannels; ++c)
            line += QLatin1Char(',') + QString::number((r / 50 + c * 37) % 4000 - 2000);
        lines.append(line);
    }
    return lines;
}

void setUpPoints(clsSensor_Keisya &s)
{
    s.SetSensorCount(kChannels);
    for (clsSensorPart *p : *s.Parts()) {
        p->setDepth(p->Index() * 0.5);
        p->setCoefficient(0.005);
        p->setParam1(0.5);
        p->setZero(10);
    }
}

// A data folder with the sensor, its link and the CSV file.
struct Setup
{
    Setup()
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gIniFile.setFileName(dir.file("kelvara.ini"));
        gRegisterTiltPipeStrainTypes();
        sensor = dynamic_cast<clsSensor_Keisya *>(gSensors.Add(clsSensor_Keisya::kSensorType, QString(), "KS0001"));
        setUpPoints(*sensor);
        clsLinkTm *tm = sensor->LinkTms()->Add();
        tm->setLinkSerialNum("1");
        for (int c = 1; c <= kChannels; ++c)
            tm->LinkChs().Add(c)->setLinkChNum(c);
        QDir().mkpath(dir.file("csv"));
        dir.writeCp932("csv/raw.csv", rawLines().join("\r\n") + "\r\n");
        if (!gWriteLastDir(dir.file("csv/")))
            std::abort();
        gDlgArgs.Arg1 = "KS0001";
        gDlgArgs.Arg2 = "ANY";
    }
    ~Setup()
    {
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        gIniFile.setFileName(QString());
        gSetDataDir(QString());
        clsIniFile::ClearCache();
    }
    TestDataDir dir;
    clsSensor_Keisya *sensor = nullptr;
};

// Counts the services of the event loop and the longest gap between them.
struct ServiceProbe
{
    ServiceProbe()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++count;
            maxGapMs = std::max(maxGapMs, gap.restart());
        });
        gap.start();
        timer.start();
    }
    QTimer timer;
    QElapsedTimer gap;
    qint64 maxGapMs = 0;
    int count = 0;
};

// Answers every message box with Yes or OK.
struct BoxAnswerer
{
    BoxAnswerer()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                QAbstractButton *b = box->button(QMessageBox::Yes);
                if (!b)
                    b = box->button(QMessageBox::Ok);
                if (b)
                    b->click();
            }
        });
        timer.start();
    }
    QTimer timer;
};

clsDataGrid *rawGrid(QWidget *w)
{
    for (clsDataGrid *g : w->findChildren<clsDataGrid *>())
        if (g->GetControl() && g->GetControl()->objectName() == QLatin1String("fgNama"))
            return g;
    return nullptr;
}

// Runs the analysis that the wizard starts 50 ms after it opens, at once.
double analyse(frmImportCsvNama &w)
{
    auto *timer = w.findChild<QTimer *>("cTimer");
    QElapsedTimer t;
    t.start();
    timer->start(0);
    clsDataGrid *grid = rawGrid(&w);
    while (grid->DataRows() != kLines && t.elapsed() < 600000)
        QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1000.0;
}

void BM_AddByNamaAlone(benchmark::State &state)
{
    const QStringList lines = rawLines();
    for (auto _ : state) {
        clsSensor_Keisya s;
        setUpPoints(s);
        clsCsvLines buf;
        clsCsvLine row;
        QElapsedTimer t;
        t.start();
        for (const QString &line : lines) {
            row.setLine(line);
            s.AddByNama(buf, row, nullptr);
        }
        g_addByNamaUsPerLine = double(t.nsecsElapsed()) / 1000.0 / kLines;
        state.counters["us_per_line"] = g_addByNamaUsPerLine;
    }
}
BENCHMARK(BM_AddByNamaAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WizardAnalyse(benchmark::State &state)
{
    Setup setup;
    for (auto _ : state) {
        frmImportCsvNama w;
        w.show();
        ServiceProbe probe;
        const double us = analyse(w);
        state.counters["us_per_line"] = us / kLines;
        state.counters["vs_AddByNama"] = g_addByNamaUsPerLine > 0 ? us / kLines / g_addByNamaUsPerLine : 0;
        state.counters["services"] = probe.count;
        state.counters["max_gap_ms"] = double(probe.maxGapMs);
        w.cmdCancel_Click();
    }
}
BENCHMARK(BM_WizardAnalyse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WizardPreviewImport(benchmark::State &state)
{
    Setup setup;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(setup.sensor->FileNameData());
        frmImportCsvNama w;
        w.show();
        analyse(w);
        BoxAnswerer answers;
        state.ResumeTiming();

        ServiceProbe probe;
        QElapsedTimer t;
        t.start();
        w.findChild<QPushButton *>("cmdNext")->click();
        const double previewUs = double(t.nsecsElapsed()) / 1000.0;
        t.restart();
        w.findChild<QPushButton *>("cmdOK")->click();
        const double importUs = double(t.nsecsElapsed()) / 1000.0;

        state.counters["preview_us_per_line"] = previewUs / kLines;
        state.counters["import_us_per_line"] = importUs / kLines;
        if (g_addByNamaUsPerLine > 0) {
            state.counters["preview_vs_AddByNama"] = previewUs / kLines / g_addByNamaUsPerLine;
            state.counters["import_vs_AddByNama"] = importUs / kLines / g_addByNamaUsPerLine;
        }
        state.counters["services"] = probe.count;
        state.counters["max_gap_ms"] = double(probe.maxGapMs);
        state.counters["rows_saved"] = w.IsCancel() ? 0 : kLines;
    }
}
BENCHMARK(BM_WizardPreviewImport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
