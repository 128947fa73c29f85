// Start values from existing data on a 65000-row "j_data.csv" (a borehole
// tilt meter of 10 points): the property dialog's "初期値を既存データから取り込む"
// (loading the file, filling the start-row picker with every row's
// date-time and showing it) against loading the same file once into the
// data file store.

#include "model/clsCsvLines.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"

#include "TestDataDir.h"
#include "core/modMyApp.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "WidgetBenchMain.h"

#include "TiltDataFile.h"
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 65000;
constexpr int kPoints = 10;

struct Fixture
{
    TestDataDir dir;
    clsSensor_Keisya sensor;

    Fixture()
    {
        gSetDataDir(dir.path());
        gRegisterTiltPipeStrainTypes();
        sensor.setSensorID(QStringLiteral("KS0001"));
        sensor.SetSensorCount(kPoints);
        for (clsSensorPart *p : *sensor.Parts())
            p->setDepth(p->Index());
        sensor.CreateDataDir();
        gWriteTiltDataFile(sensor.FileNameData(), kRows, kPoints, 0);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadDataFileOnce(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        clsCsvLines lines;
        lines.setFileName(f.sensor.FileNameData());
        benchmark::DoNotOptimize(lines.LoadFromFile());
    }
}
BENCHMARK(BM_LoadDataFileOnce)->Unit(benchmark::kMillisecond);

// The button up to the shown picker, which is then cancelled.
void BM_OpenStartValuePicker(benchmark::State &state)
{
    Fixture &f = fixture();
    frmSensorKS dialog;
    dialog.InitDialog(&f.sensor, QStringLiteral("EDIT"), QString());
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("cmdStartValueImport"));
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        button->click();
    }
}
BENCHMARK(BM_OpenStartValuePicker)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
