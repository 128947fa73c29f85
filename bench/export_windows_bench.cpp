// The export windows' lists over a register of 999 pipe strain gauges,
// each beside walking the same names alone (the least the list can do):
//   CsvPickerOpen   the CSV sensor picker opened (every data type of every
//                   sensor a row) against WalkPickerNames;
//   ZelPickerOpen   the same for the ZEL picker;
//   TalvKindChange  the TALVEN output-file editor switched between two
//                   kinds that list these sensors (one list, then two)
//                   against WalkTalvenNames;
//   CsvDialogList   the CSV export dialog's list of 999 output files (one
//                   sensor each) rebuilt, by switching the display
//                   options, against WalkOutputFileTexts.

#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "export/clsExport.h"
#include "export/clsExportType.h"
#include "export/widgets/frmExportManyCsv.h"
#include "export/widgets/frmExportManyCsv_SelectSensor.h"
#include "export/widgets/frmExportManyTalv_EditItem.h"
#include "export/widgets/frmExportManyZel_SelectSensor.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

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
        // The CSV dialog's last profile: one output file per sensor.
        clsExport profile;
        profile.setExportDir(dir.path());
        for (clsSensor *s : gSensors) {
            auto item = std::make_unique<clsExportItem>();
            item->SetFileName(s->Name(), QStringLiteral("csv"));
            item->Childs().AddEx(s, 1);
            profile.Items().AddObject(std::move(item));
        }
        const QString folder = gGetExportProfileDir(0);
        gCreateFolder(folder);
        profile.SaveParameter(folder + QStringLiteral("bench"));
        QFile last(folder + QStringLiteral("last_profile.txt"));
        if (last.open(QIODevice::WriteOnly))
            last.write("bench\r\n");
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

void BM_CsvDialogList(benchmark::State &state)
{
    site();
    frmExportManyCsv dlg;
    bool on = dlg.IsUseSensorOption();
    for (auto _ : state) {
        on = !on;
        dlg.setIsUseSensorOption(on);
    }
    rowsCounter(state, dlg.findChild<QTreeWidget *>(QStringLiteral("cLView"))->topLevelItemCount());
}
BENCHMARK(BM_CsvDialogList)->Iterations(6)->Unit(benchmark::kMillisecond);

// The list's texts alone: file, sensor, type and data-type names and the
// extraction text of every output file.
void BM_WalkOutputFileTexts(benchmark::State &state)
{
    site();
    clsExport profile;
    profile.LoadParameter(gGetExportProfileDir(0) + QStringLiteral("bench"));
    for (auto _ : state) {
        QList<QStringList> cells;
        for (const clsExportItem *item : profile.Items())
            for (const clsExportChild *c : item->Childs())
                for (const clsExportType *t : c->Types())
                    cells.append({item->FileName(), c->Sensor()->Name(),
                                  c->Sensor()->SensorTypeName() + QLatin1Char(' ') + c->Sensor()->DataTypeName(t->DataType()),
                                  t->Extract().GetSettingTextSimple(), QString::number(item->Index())});
        benchmark::DoNotOptimize(cells);
    }
    rowsCounter(state, kSensors);
}
BENCHMARK(BM_WalkOutputFileTexts)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
