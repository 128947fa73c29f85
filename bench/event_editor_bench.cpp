// The program-start event editor at full size: 999 borehole tilt meters of
// the register with one monitored value each, alarm mode 1 with ten alert
// levels, and a program set on every row of every level page:
// - one round through every page of the editor (nine level pages and the
//   abnormal-value page; each switch stores the page left, loads the rows'
//   programs and refreshes the controls), timed back to back with its
//   floor: every item's program placed once in its page's row (medians;
//   ratio = job/floor).

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modMyApp.h"
#include "events/clsEventApp.h"
#include "events/clsEvents.h"
#include "events/modEventKinds.h"
#include "events/widgets/frmEventApp.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "BenchClock.h"
#include "MonitoredSensors.h"
#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

constexpr int kSensors = 999;
constexpr int kLevels = 10;

TestDataDir &myDir()
{
    static TestDataDir dir;
    return dir;
}

clsEventApp *mySetUp()
{
    static clsEventApp *event = nullptr;
    if (event)
        return event;
    gSetDataDir(myDir().path());
    gRegisterTiltPipeStrainTypes();
    gRegisterEventKinds();
    gAddMonitoredSensors(kSensors, kLevels);
    event = static_cast<clsEventApp *>(gEvents.Add(1, QStringLiteral("ev1000")));
    event->Init(1, kLevels);
    for (int level = 1; level < kLevels; ++level)
        for (const clsSensor *s : gSensors)
            static_cast<clsEventAppItem *>(event->KobetuParam().Items().Add(level, s->SensorID(), nullptr))
                ->setPath(QStringLiteral("/usr/local/bin/notify --level %1").arg(level));
    return event;
}

// The least the pages need: every item's program placed once in its
// page's row, the rows found through one index of the register.
void myPlaceEveryItem(const clsEventApp &event)
{
    QHash<QString, qint32> rowOf;
    qint32 row = 0;
    for (const clsSensor *s : gSensors)
        rowOf.insert(s->SensorID(), row++);
    std::vector<QStringList> pages(kLevels + 1, QStringList(row));
    for (const clsEventItem *item : event.KobetuParam().Items())
        if (item->Level() >= 1 && item->Level() <= kLevels)
            pages[size_t(item->Level())][rowOf.value(item->SensorID())] =
                static_cast<const clsEventAppItem *>(item)->Path();
    for (const clsEventItem *item : event.BadStatusParam().Items())
        pages[0][rowOf.value(item->SensorID())] = static_cast<const clsEventAppItem *>(item)->Path();
    benchmark::DoNotOptimize(pages);
}

void BM_EditorSwitchesThroughEveryPage(benchmark::State &state)
{
    clsEventApp *event = mySetUp();
    frmEventApp dialog;
    dialog.InitDialog(event, QStringLiteral("EDIT"));
    const qint32 pages = dialog.PageCount();
    gTimeAgainstFloor(
        state,
        [&] {
            for (qint32 page = 2; page <= pages; ++page)
                dialog.SwitchPage(page);
            dialog.SwitchPage(1);
        },
        [&] { myPlaceEveryItem(*event); });
    state.counters["rows"] = kSensors;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_EditorSwitchesThroughEveryPage)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
