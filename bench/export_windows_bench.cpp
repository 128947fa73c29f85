// The export windows' lists over a register of 999 pipe strain gauges,
// each timed back to back with walking the same names alone, making the
// rows' texts and nothing else (medians; ratio = job/floor):
//   CsvPickerOpen   the CSV sensor picker opened (every data type of every
//                   sensor a row);
//   ZelPickerOpen   the same for the ZEL picker;
//   TalvKindChange  the TALVEN output-file editor switched between two
//                   kinds that list these sensors (one list, then two);
//   CsvDialogList   the CSV export dialog's list of 999 output files (one
//                   sensor each) rebuilt, by switching the display
//                   options.

#include "BenchClock.h"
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

#include <cstdlib>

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
        if (!profile.SaveParameter(folder + QStringLiteral("bench")))
            std::abort();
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

// The picker's texts alone: folder, sensor, type and data-type names.
qsizetype myWalkPickerNames()
{
    QList<QStringList> cells;
    for (const clsSensor *s : gSensors) {
        const clsFolder *folder = gFolders.Item(s->FolderID());
        for (qint32 t = 1; t <= s->DataTypeCount(); ++t)
            cells.append({folder ? folder->Name() : QString(), s->Name(), s->SensorTypeName(), s->DataTypeName(t)});
    }
    benchmark::DoNotOptimize(cells);
    return cells.size();
}

void BM_CsvPickerOpen(benchmark::State &state)
{
    site();
    qint32 rows = 0;
    gTimeAgainstFloor(
        state,
        [&] {
            frmExportManyCsv_SelectSensor dlg;
            dlg.InitDialog(nullptr, nullptr, false);
            rows = dlg.RowCount();
        },
        [] { myWalkPickerNames(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CsvPickerOpen)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_ZelPickerOpen(benchmark::State &state)
{
    site();
    qint32 rows = 0;
    gTimeAgainstFloor(
        state,
        [&] {
            frmExportManyZel_SelectSensor dlg;
            dlg.InitDialog(nullptr, nullptr);
            rows = dlg.RowCount();
        },
        [] { myWalkPickerNames(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ZelPickerOpen)->Iterations(7)->Unit(benchmark::kMillisecond);

// The editor's texts alone: folder, sensor and type names of the sensors
// of the listed type, once for the one list, twice for the two.
void myWalkTalvenNames(int lists)
{
    QList<QStringList> cells;
    for (int l = 0; l < lists; ++l)
        for (const clsSensor *s : gSensors) {
            if (s->SensorType() != 1)
                continue;
            const clsFolder *folder = gFolders.Item(s->FolderID());
            cells.append({folder ? folder->Name() : QString(), s->Name(), s->SensorTypeName()});
        }
    benchmark::DoNotOptimize(cells);
}

void BM_TalvKindChange(benchmark::State &state)
{
    site();
    frmExportManyTalv_EditItem dlg;
    dlg.InitDialog(nullptr, false);
    auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("cmbTalvenSensorType"));
    const int oneList = combo->findData(0);
    const int twoLists = combo->findData(1);
    bool two = false;
    gTimeAgainstFloor(
        state,
        [&] {
            two = !two;
            combo->setCurrentIndex(two ? twoLists : oneList);
        },
        [&] { myWalkTalvenNames(two ? 2 : 1); });
    state.counters["rows"] = kSensors;
}
BENCHMARK(BM_TalvKindChange)->Iterations(8)->Unit(benchmark::kMillisecond);

// The list's texts alone: file, sensor, type and data-type names and the
// extraction text of every output file.
void myWalkOutputFileTexts(const clsExport &profile)
{
    QList<QStringList> cells;
    for (const clsExportItem *item : profile.Items())
        for (const clsExportChild *c : item->Childs())
            for (const clsExportType *t : c->Types())
                cells.append({item->FileName(), c->Sensor()->Name(),
                              c->Sensor()->SensorTypeName() + QLatin1Char(' ') + c->Sensor()->DataTypeName(t->DataType()),
                              t->Extract().GetSettingTextSimple(), QString::number(item->Index())});
    benchmark::DoNotOptimize(cells);
}

void BM_CsvDialogList(benchmark::State &state)
{
    site();
    frmExportManyCsv dlg;
    clsExport profile;
    profile.LoadParameter(gGetExportProfileDir(0) + QStringLiteral("bench"));
    bool on = dlg.IsUseSensorOption();
    gTimeAgainstFloor(
        state,
        [&] {
            on = !on;
            dlg.setIsUseSensorOption(on);
        },
        [&] { myWalkOutputFileTexts(profile); });
    state.counters["rows"] = dlg.findChild<QTreeWidget *>(QStringLiteral("cLView"))->topLevelItemCount();
}
BENCHMARK(BM_CsvDialogList)->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
