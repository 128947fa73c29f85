// The program-start event editor at full size: 999 borehole tilt meters of
// the register with one monitored value each, alarm mode 1 with ten alert
// levels, and a program set on every row of every level page:
// - one round through every page of the editor (nine level pages and the
//   abnormal-value page; each switch stores the page left, loads the rows'
//   programs and refreshes the controls), next to its floor:
// - the bare lookup of each row's item on each page (ItemEx per sensor and
//   level), showing nothing.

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

#include "MonitoredSensors.h"
#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <memory>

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

void BM_EditorSwitchesThroughEveryPage(benchmark::State &state)
{
    clsEventApp *event = mySetUp();
    frmEventApp dialog;
    dialog.InitDialog(event, QStringLiteral("EDIT"));
    const qint32 pages = dialog.PageCount();
    for (auto _ : state) {
        for (qint32 page = 2; page <= pages; ++page)
            dialog.SwitchPage(page);
        dialog.SwitchPage(1);
    }
    state.SetItemsProcessed(state.iterations() * pages * kSensors);
}
BENCHMARK(BM_EditorSwitchesThroughEveryPage)->Unit(benchmark::kMillisecond);

void BM_BareItemLookupOfEveryPage(benchmark::State &state)
{
    clsEventApp *event = mySetUp();
    QStringList ids;
    for (const clsSensor *s : gSensors)
        ids << s->SensorID();
    const clsEventItems &kobetu = event->KobetuParam().Items();
    const clsEventItems &bad = event->BadStatusParam().Items();
    for (auto _ : state) {
        for (int level = 1; level < kLevels; ++level)
            for (const QString &id : ids)
                benchmark::DoNotOptimize(kobetu.ItemEx(level, id));
        for (const QString &id : ids)
            benchmark::DoNotOptimize(bad.ItemEx(1, id));
    }
    state.SetItemsProcessed(state.iterations() * kLevels * kSensors);
}
BENCHMARK(BM_BareItemLookupOfEveryPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
