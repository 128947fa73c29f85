// The export windows' lists over a register of 999 pipe strain gauges,
// each beside walking the same names alone (the least the list can do):
//   CsvPickerOpen   the CSV sensor picker opened (every data type of every
//                   sensor a row) against WalkPickerNames;
//   ZelPickerOpen   the same for the ZEL picker;
//   TalvKindChange  the TALVEN output-file editor switched between two
//                   kinds that list these sensors (one list, then two)
//                   against WalkTalvenNames.

#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "export/widgets/frmExportManyCsv_SelectSensor.h"
#include "export/widgets/frmExportManyTalv_EditItem.h"
#include "export/widgets/frmExportManyZel_SelectSensor.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QComboBox>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSensors = 999;

struct Site
{
    TestDataDir dir;
    Site()
    {
        gSetDataDir(dir.path());
        clsIniFile::ClearCache();
        gRegisterAllSensorTypes();
        gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
        gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("北斜面"));
        for (int n = 0; n < kSensors; ++n)
            gSensors.Add(1, QStringLiteral("DIR0001"), QString())->setName(QStringLiteral("歪%1").arg(n + 1));
    }
};

Site &site()
{
    static Site s;
    return s;
}

void rowsCounter(benchmark::State &state, double rows)
{
    state.counters["rows"] = rows;
    state.counters["us_per_row"] =
        benchmark::Counter(double(state.iterations()) * rows / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CsvPickerOpen(benchmark::State &state)
{
    site();
    qint32 rows = 0;
    for (auto _ : state) {
        frmExportManyCsv_SelectSensor dlg;
        dlg.InitDialog(nullptr, nullptr, false);
        rows = dlg.RowCount();
    }
    rowsCounter(state, rows);
}
BENCHMARK(BM_CsvPickerOpen)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ZelPickerOpen(benchmark::State &state)
{
    site();
    qint32 rows = 0;
    for (auto _ : state) {
        frmExportManyZel_SelectSensor dlg;
        dlg.InitDialog(nullptr, nullptr);
        rows = dlg.RowCount();
    }
    rowsCounter(state, rows);
}
BENCHMARK(BM_ZelPickerOpen)->Iterations(5)->Unit(benchmark::kMillisecond);

// The picker's texts alone: folder, sensor, type and data-type names.
void BM_WalkPickerNames(benchmark::State &state)
{
    site();
    qsizetype rows = 0;
    for (auto _ : state) {
        QList<QStringList> cells;
        for (const clsSensor *s : gSensors) {
            const clsFolder *folder = gFolders.Item(s->FolderID());
            for (qint32 t = 1; t <= s->DataTypeCount(); ++t)
                cells.append({folder ? folder->Name() : QString(), s->Name(), s->SensorTypeName(), s->DataTypeName(t)});
        }
        rows = cells.size();
        benchmark::DoNotOptimize(cells);
    }
    rowsCounter(state, double(rows));
}
BENCHMARK(BM_WalkPickerNames)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TalvKindChange(benchmark::State &state)
{
    site();
    frmExportManyTalv_EditItem dlg;
    dlg.InitDialog(nullptr, false);
    auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("cmbTalvenSensorType"));
    const int oneList = combo->findData(0);
    const int twoLists = combo->findData(1);
    bool two = false;
    for (auto _ : state) {
        two = !two;
        combo->setCurrentIndex(two ? twoLists : oneList);
    }
    rowsCounter(state, kSensors);
}
BENCHMARK(BM_TalvKindChange)->Iterations(6)->Unit(benchmark::kMillisecond);

// The editor's texts alone: folder, sensor and type names of the sensors
// of the listed type.
void BM_WalkTalvenNames(benchmark::State &state)
{
    site();
    for (auto _ : state) {
        QList<QStringList> cells;
        for (const clsSensor *s : gSensors) {
            if (s->SensorType() != 1)
                continue;
            const clsFolder *folder = gFolders.Item(s->FolderID());
            cells.append({folder ? folder->Name() : QString(), s->Name(), s->SensorTypeName()});
        }
        benchmark::DoNotOptimize(cells);
    }
    rowsCounter(state, kSensors);
}
BENCHMARK(BM_WalkTalvenNames)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
