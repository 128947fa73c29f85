// The alarm windows over a large register: 999 borehole tilt meters of 5
// points in mode 1 with 10 levels, each with 5 monitored values.
//   - the monitored values window filled (its rows: 4995), against building
//     the same cell texts without widgets;
//   - the selection list filled (every point and data type: 3 x 5 per
//     sensor, the tilt meter's data types), against the same texts;
//   - OK of the alarm settings with the mode unchanged (every sensor
//     saved), against writing the same files once.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/frmAlarmOption.h"
#include "alarm/widgets/frmAlarmValue.h"
#include "alarm/widgets/frmAlarmValue_SelectSensor.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <cstdlib>

namespace {

constexpr int kSensors = 999;
constexpr int kPoints = 5;
constexpr int kLevels = 10;

// The register all benchmarks here share. The member dir is made before the constructor body,
// which needs its path, and removed after the destructor body, so the sensors and folders leave
// the global registers while the folder still exists.
struct Site
{
    TestDataDir dir;
    Site()
    {
        gSetDataDir(dir.path());
        gRegisterTiltPipeStrainTypes();
        gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場"));
        gAlarm.setAlarmMode(1);
        gAlarm.AlarmLevels().Clear();
        for (int i = 0; i < kLevels; ++i)
            gAlarm.AlarmLevels().Add();
        for (int n = 0; n < kSensors; ++n) {
            clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QStringLiteral("KS%1").arg(n + 1, 4, 10, QLatin1Char('0')));
            s->setName(QStringLiteral("孔%1").arg(n + 1));
            // Tops up whatever number of points a new sensor comes with, so that the points 1 to 5
            // used below exist.
            while (s->Parts()->Count() < kPoints)
                s->Parts()->Add();
            for (int p = 1; p <= kPoints; ++p) {
                clsAlarmValue *v = s->AlarmValues()->Add(p, 1);
                v->SyncToAlarmLevels(kLevels);
                // Sets upper limits on steps 1, 3, 5, 7 and 9 only, for example 32 for point 2 at
                // step 3. The even steps and the lower limits stay as SyncToAlarmLevels left them.
                for (int k = 1; k < kLevels; k += 2)
                    v->setUpper(k, 10.0 * k + p);
                // Points 1 to 5 get levels 2, 3, 1, 2, 3.
                v->setLevel(1 + p % 3);
            }
        }
        // Everything is saved once before any timing starts. A failed save stops the program, as
        // the figures would then not stand for a full set of files.
        if (!gAlarm.SaveParameter())
            std::abort();
        for (clsSensor *s : gSensors)
            s->SaveSensorParameter();
    }
    ~Site()
    {
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
    }
};

// Each benchmark calls this before its loop, so the building falls outside the timing and any one
// of them can run alone. The site is destroyed after main returns, when the QApplication inside
// gRunWidgetBenchmarks is already gone.
Site &site()
{
    static Site s;
    return s;
}

// Building and destroying the window are both timed, as it lives for one iteration; it is never
// shown here.
void BM_ValueWindowFill(benchmark::State &state)
{
    site();
    for (auto _ : state) {
        frmAlarmValue window;
        benchmark::DoNotOptimize(window.RowCount());
    }
}
BENCHMARK(BM_ValueWindowFill)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor of BM_ValueWindowFill: it asks the same sensors for their texts but keeps them in
// plain string lists.
void BM_ValueTextsOnly(benchmark::State &state)
{
    site();
    // Steps lie between levels, so 10 levels give 9 steps. A row then has 5 leading cells, 18
    // limits and 3 closing cells, 26 in all.
    const qint32 steps = gAlarm.AlarmLevels().Count() - 1;
    for (auto _ : state) {
        std::vector<QStringList> rows;
        for (const clsSensor *s : gSensors) {
            const clsFolder *f = gFolders.Item(s->FolderID());
            for (const clsAlarmValue *v : *s->AlarmValues()) {
                QStringList cells{f ? f->Name() : QString(), s->Name() + ' ' + s->SensorPartName(v->SensorNum()),
                                  s->SensorTypeName() + ' ' + s->DataTypeName(v->DataType()),
                                  QStringLiteral("ﾚﾍﾞﾙ") + QString::number(v->Level()), s->Unit(v->DataType())};
                // Upper before lower for each step. NoLimit becomes a single blank and skips the
                // number formatting, so the mix of set and unset limits affects the time.
                for (qint32 i = 1; i <= steps; ++i)
                    for (double limit : {v->Upper(i), v->Lower(i)})
                        cells << (limit == clsAlarmValue::NoLimit ? QStringLiteral(" ")
                                                                  : s->FormatValue(gDoubleToText(limit)));
                cells << s->SensorID() << QString::number(v->SensorNum()) << QString::number(v->DataType());
                rows.push_back(std::move(cells));
            }
        }
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ValueTextsOnly)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SelectionListFill(benchmark::State &state)
{
    site();
    for (auto _ : state) {
        frmAlarmValue_SelectSensor dlg;
        benchmark::DoNotOptimize(dlg.RowCount());
    }
}
BENCHMARK(BM_SelectionListFill)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor of BM_SelectionListFill. Rows run over data types first and points within them; with 3
// types and 5 points, 999 sensors give 14985 rows of 8 cells. The last cell costs one ItemEx
// lookup per row.
void BM_SelectionTextsOnly(benchmark::State &state)
{
    site();
    for (auto _ : state) {
        std::vector<QStringList> rows;
        for (const clsSensor *s : gSensors) {
            const clsFolder *f = gFolders.Item(s->FolderID());
            for (qint32 t = 1; t <= s->DataTypeCount(); ++t)
                for (qint32 p = 1; p <= s->Parts()->Count(); ++p)
                    rows.push_back({f ? f->Name() : QString(), s->Name() + ' ' + s->SensorPartName(p),
                                    s->SensorTypeName() + ' ' + s->DataTypeName(t), s->Unit(t), s->SensorID(),
                                    QString::number(p), QString::number(t),
                                    s->AlarmValues()->ItemEx(p, t) ? QStringLiteral("True") : QStringLiteral("False")});
        }
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_SelectionTextsOnly)->Iterations(3)->Unit(benchmark::kMillisecond);

// Calls the OK handler directly, without an event loop. No field is touched between building the
// dialog and OK, which is what keeps the mode unchanged; building the dialog is part of the time.
void BM_AlarmOptionOk(benchmark::State &state)
{
    site();
    for (auto _ : state) {
        frmAlarmOption dlg;
        dlg.cmdOK_Click();
        benchmark::DoNotOptimize(dlg.IsCancel());
    }
}
BENCHMARK(BM_AlarmOptionOk)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor of BM_AlarmOptionOk: one save of the alarm settings and one of each of the 999
// sensors, with no dialog.
void BM_SaveFilesOnce(benchmark::State &state)
{
    site();
    for (auto _ : state) {
        if (!gAlarm.SaveParameter())
            std::abort();
        for (clsSensor *s : gSensors)
            s->SaveSensorParameter();
    }
}
BENCHMARK(BM_SaveFilesOnce)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

// The windows need the QApplication that gRunWidgetBenchmarks creates before it runs the
// benchmarks, so the library's stock main would not do.
int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
