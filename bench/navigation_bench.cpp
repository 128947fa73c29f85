// The main window's tree and right-pane list over a large register: 100 and
// 999 borehole tilt meters of 20 points in 50 folders, each with its latest
// row, one logger link and 20 monitored values. Measures a full tree
// rebuild and, for each list mode, a build and a refresh, reported as the
// time per row (it should stay flat from 100 to 999 sensors). The channel
// and alarm lists of 999 sensors are also timed back to back with setting
// the same texts into a QStandardItemModel: a build against a new model
// filled item by item and put under a list, a refresh against setting
// every item's text again.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsMainWindowHost.h"
#include "core/modMyApp.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "mainwindow/widgets/clsImageList.h"
#include "mainwindow/widgets/clsListViewModel.h"
#include "mainwindow/widgets/modListView.h"
#include "mainwindow/widgets/modSensorTree.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "BenchClock.h"
#include "TestDataDir.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Sensors go round the folders in turn, so 100 sensors put 2 in each folder, and 999 put 20 in
// each of the first 49 and 19 in the last.
constexpr int kFolders = 50;
constexpr int kPoints = 20;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class BenchHost : public clsMainWindowHost
{
public:
    QString mode = QStringLiteral("LVIEWLIST_SENSOR");
    void setViewListMenuChecked(const QString &) override {}
    QString myGetListViewMode() const override { return mode; }
    void mySetAutoMode(bool) override {}
    bool myGetAutoMode() const override { return true; }
    WindowState windowHostState() const override { return WindowState::Normal; }
    void setWindowHostState(WindowState) override {}
    qint32 hostLeft() const override { return 0; }
    qint32 hostTop() const override { return 0; }
    qint32 hostWidth() const override { return 12000; }
    qint32 hostHeight() const override { return 8000; }
    void hostMove(qint32, qint32, qint32, qint32) override {}
    qint32 splitVLeft() const override { return 3000; }
    void setSplitVLeft(qint32) override {}
};

// Both registers count from 1, so removing item 1 until the count is 0 empties them without an
// index that shifts. Sensors go first, while the folders they were added under still exist.
void clearRegisters()
{
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
    while (gFolders.Count() > 0)
        gFolders.Remove(qint32(1));
}

// Needs the tilt sensor types registered and the alarm levels added beforehand: the cast below
// relies on type 2 making a clsSensor_Keisya, and the alarm values are sized from the level count.
// It clears first because the registers are global and would otherwise keep the sensors of the
// previous run.
void fillRegisters(int sensors)
{
    clearRegisters();
    for (int f = 1; f <= kFolders; ++f)
        gFolders.Add(QStringLiteral("DIR%1").arg(f, 4, 10, QLatin1Char('0')))->setName(QStringLiteral("区画%1").arg(f));
    for (int i = 0; i < sensors; ++i) {
        // For example, i = 0 gives DIR0001, i = 49 gives DIR0050 and i = 50 is back at DIR0001,
        // matching the ids the folder loop made.
        const QString folder = QStringLiteral("DIR%1").arg(1 + i % kFolders, 4, 10, QLatin1Char('0'));
        auto *s = static_cast<clsSensor_Keisya *>(gSensors.Add(2, folder, QString()));
        s->setName(QStringLiteral("B-%1").arg(i));
        s->setIsAutoImport(i % 2 == 0);
        s->SetSensorCount(kPoints);
        clsLinkTm *tm = s->LinkTms()->Add();
        // Serial numbers run from 1000 upwards, one per sensor, so no two sensors share a logger
        // link.
        tm->setLinkSerialNum(QString::number(1000 + i));
        for (int c = 1; c <= kPoints; ++c)
            tm->LinkChs().Add(c)->setLinkChNum(c);
        for (int p = 1; p <= kPoints; ++p) {
            clsAlarmValue *v = s->AlarmValues()->Add(p, 1);
            // The value is brought to the current number of levels before the limits of level 1
            // are set. The limits widen with the point: ±10 at point 1, ±200 at point 20.
            v->SyncToAlarmLevels(gAlarm.AlarmLevels().Count());
            v->setUpper(1, 10.0 * p);
            v->setLower(1, -10.0 * p);
        }
        QString line = QStringLiteral("2024/05/06 07:08");
        // Cols() is read after SetSensorCount, so the row has a cell for each column: "2024/05/06
        // 07:08,0.25,0.5,0.75,1" and so on.
        for (int c = 1; c <= s->Cols(); ++c)
            line += QStringLiteral(",%1").arg(c * 0.25);
        s->SetLastLine(line);
    }
}

void BM_TreeAndLists(benchmark::State &state)
{
    const int sensors = int(state.range(0));
    TestDataDir dir;
    gSetDataDir(dir.path());
    gRegisterTiltPipeStrainTypes();
    // gAlarm outlives a benchmark run, so the levels are cleared before three are added; otherwise
    // each run would add to those of the last.
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    fillRegisters(sensors);
    BenchHost host;
    gSetMainWindowHost(&host);
    clsImageList images;
    QTreeWidget tree;
    QTreeView list;
    // The list is the model's parent and deletes it. images is declared before the list, so it
    // outlives the model that points to it.
    auto *model = new clsListViewModel(&images, &list);
    list.setModel(model);
    list.setUniformRowHeights(true);
    list.resize(800, 600);
    list.show();

    // modes and names run in parallel: names[m] is the counter prefix for modes[m], and the loop
    // bound of 5 must follow both.
    const char *modes[] = {"LVIEWLIST_SENSOR", "LVIEWLIST_CH", "LVIEWLIST_DATA", "LVIEWLIST_ALARM",
                           "LVIEWLIST_ALARMALL"};
    const char *names[] = {"sensor", "ch", "data", "alarm", "alarmall"};
    for (auto _ : state) {
        qint32 pre = 1;
        auto t0 = Clock::now();
        gBuildSensorTree(&tree, pre, images);
        const double treeMs = millisSince(t0);
        // Nodes are the root, the folders and the sensors: 151 for 100 sensors, 1050 for 999.
        state.counters["tree_per_node_us"] = treeMs * 1000.0 / (1 + kFolders + sensors);
        for (int m = 0; m < 5; ++m) {
            host.mode = QString::fromLatin1(modes[m]);
            t0 = Clock::now();
            gBuildListView(&list, QString());
            const double buildMs = millisSince(t0);
            t0 = Clock::now();
            gRefreshListView(&list);
            const double refreshMs = millisSince(t0);
            // The row count is read after both timings, and an empty list counts as one row to
            // avoid dividing by zero.
            const int rows = qMax(1, model->rowCount());
            state.counters[std::string(names[m]) + "_build_per_row_us"] = buildMs * 1000.0 / rows;
            state.counters[std::string(names[m]) + "_refresh_per_row_us"] = refreshMs * 1000.0 / rows;
        }
    }
    // The host is a local object, so the global pointer is dropped before it goes out of scope.
    gSetMainWindowHost(nullptr);
    clearRegisters();
}
BENCHMARK(BM_TreeAndLists)->Arg(100)->Arg(999)->Iterations(1)->Unit(benchmark::kMillisecond);

const char *const kListModes[] = {"LVIEWLIST_CH", "LVIEWLIST_ALARM"};

// The register, the host and a shown list of the main window's kind, with
// a second list like it for the floor's model.
struct ListBench
{
    // Members are destroyed in reverse order: the lists, and with them the model, go before the
    // images and the host.
    TestDataDir dir;
    BenchHost host;
    clsImageList images;
    QTreeView list, floorList;
    clsListViewModel *model = nullptr;
    std::vector<QStringList> texts;   // the list's texts, row by row

    // The order matters: types and alarm levels before fillRegisters, the mode and host before the
    // build, and the build before its texts are copied for the floor.
    explicit ListBench(const char *mode)
    {
        gSetDataDir(dir.path());
        gRegisterTiltPipeStrainTypes();
        gAlarm.AlarmLevels().Clear();
        for (int i = 0; i < 3; ++i)
            gAlarm.AlarmLevels().Add();
        fillRegisters(999);
        host.mode = QString::fromLatin1(mode);
        gSetMainWindowHost(&host);
        model = new clsListViewModel(&images, &list);
        for (QTreeView *v : {&list, &floorList}) {
            v->setUniformRowHeights(true);
            v->resize(800, 600);
            v->show();
        }
        list.setModel(model);
        gBuildListView(&list, QString());
        for (const clsListViewModel::Row &r : model->Rows())
            texts.push_back(r.texts);
    }
    ~ListBench()
    {
        gSetMainWindowHost(nullptr);
        clearRegisters();
    }
    // A new model of the texts, item by item, put under the floor's list.
    void buildFloor()
    {
        auto *m = new QStandardItemModel(int(texts.size()), model->columnCount(), &floorList);
        for (int r = 0; r < int(texts.size()); ++r)
            for (int c = 0; c < texts[size_t(r)].size(); ++c)
                m->setItem(r, c, new QStandardItem(texts[size_t(r)].at(c)));
        // setModel does not delete the former model, so it is deleted here once the view has let
        // go of it; on the first call it is null and the delete does nothing. Without this, a
        // model would pile up in each round.
        QAbstractItemModel *old = floorList.model();
        floorList.setModel(m);
        delete old;
    }
    // Every item's text set again.
    void refreshFloor()
    {
        // buildFloor must have run first: it supplies the model and an item for each cell visited
        // here.
        auto *m = static_cast<QStandardItemModel *>(floorList.model());
        for (int r = 0; r < int(texts.size()); ++r)
            for (int c = 0; c < texts[size_t(r)].size(); ++c)
                m->item(r, c)->setText(texts[size_t(r)].at(c));
    }
};

void BM_ListBuildAgainstItemModel(benchmark::State &state)
{
    ListBench b(kListModes[state.range(0)]);
    gTimeAgainstFloor(state, [&] { gBuildListView(&b.list, QString()); }, [&] { b.buildFloor(); });
    state.counters["rows"] = double(b.texts.size());
}
BENCHMARK(BM_ListBuildAgainstItemModel)->DenseRange(0, 1)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_ListRefreshAgainstItemModel(benchmark::State &state)
{
    ListBench b(kListModes[state.range(0)]);
    // Built once outside the timing, so the floor's rounds measure only the setting of texts.
    b.buildFloor();
    gTimeAgainstFloor(state, [&] { gRefreshListView(&b.list); }, [&] { b.refreshFloor(); });
    state.counters["rows"] = double(b.texts.size());
}
BENCHMARK(BM_ListRefreshAgainstItemModel)->DenseRange(0, 1)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

// The widgets are created inside the benchmark functions and not as globals, since Qt needs its
// QApplication before the first widget.
int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
