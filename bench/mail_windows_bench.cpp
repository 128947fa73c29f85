// The mail windows at full size:
// - the mail event editor's group grid for 999 monitored sensors and nine
//   level columns (alarm mode 1, ten levels, a group on every cell): the
//   grid built and filled, next to its floor, the bare ItemEx walk over
//   the same cells;
// - the sent-mail viewer opened over 5000 saved copies, next to reading
//   every copy's bytes once.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modMyApp.h"
#include "events/clsEvents.h"
#include "mail/clsEventMail.h"
#include "mail/clsMailGroups.h"
#include "mail/clsMailMessage.h"
#include "mail/modEventMail.h"
#include "mail/widgets/frmEventMail.h"
#include "mail/widgets/frmMailSended.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "MonitoredSensors.h"
#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kSensors = 999;
constexpr int kLevels = 10;
constexpr int kCopies = 5000;

TestDataDir &myDir()
{
    static TestDataDir dir;
    return dir;
}

clsEventMail *myEvent()
{
    static clsEventMail *event = nullptr;
    if (event)
        return event;
    gSetDataDir(myDir().path());
    gRegisterTiltPipeStrainTypes();
    gRegisterMailEventKind();
    gAddMonitoredSensors(kSensors, kLevels);
    clsMailGroups groups;
    groups.Add(QStringLiteral("本社"), QStringLiteral("mg0001"))
        ->MailItems()
        .Add(QStringLiteral("所長"), QStringLiteral("chief@example.com"));
    groups.SaveMailGroups();
    event = static_cast<clsEventMail *>(gEvents.Add(2, QStringLiteral("ev1000")));
    event->Init(1, kLevels);
    for (int level = 1; level < kLevels; ++level)
        for (const clsSensor *s : gSensors)
            static_cast<clsEventMailItem *>(event->KobetuParam().Items().Add(level, s->SensorID(), nullptr))
                ->setGroupID(QStringLiteral("mg0001"));
    return event;
}

void BM_EditorGridBuiltAndFilled(benchmark::State &state)
{
    clsEventMail *event = myEvent();
    frmEventMail dialog;
    dialog.InitDialog(event, QStringLiteral("EDIT"));
    for (auto _ : state) {
        dialog.gridInit(10);
        dialog.gridRefresh(static_cast<clsEventMail *>(dialog.WorkCopy())->KobetuParam());
    }
    state.SetItemsProcessed(state.iterations() * kSensors * (kLevels - 1));
}
BENCHMARK(BM_EditorGridBuiltAndFilled)->Unit(benchmark::kMillisecond);

void BM_BareItemExWalk(benchmark::State &state)
{
    clsEventMail *event = myEvent();
    QStringList ids;
    for (const clsSensor *s : gSensors)
        ids << s->SensorID();
    const clsEventItems &items = event->KobetuParam().Items();
    for (auto _ : state)
        for (const QString &id : ids)
            for (int level = 1; level < kLevels; ++level)
                benchmark::DoNotOptimize(items.ItemEx(level, id));
    state.SetItemsProcessed(state.iterations() * kSensors * (kLevels - 1));
}
BENCHMARK(BM_BareItemExWalk)->Unit(benchmark::kMillisecond);

QStringList &myCopies()
{
    static QStringList paths;
    if (!paths.isEmpty())
        return paths;
    myEvent();
    QDir().mkpath(gGetMailSendDir());
    const QDateTime start = QDateTime::currentDateTime().addDays(-30);
    for (int i = 0; i < kCopies; ++i) {
        clsMailMessage m;
        m.From = {QStringLiteral("現場管理事務所"), QStringLiteral("office@example.com")};
        m.To = {{QStringLiteral("担当 %1").arg(i % 7), QStringLiteral("a%1@example.com").arg(i % 7)}};
        m.Subject = QStringLiteral("警報が発生しました！ %1").arg(i);
        m.Body = QStringLiteral("こちらは管理事務所です。警報が発生しました。\r\n").repeated(20);
        m.Date = start.addSecs(qint64((i * 7919) % kCopies) * 60);
        const QString path = gGetMailSendDir() + QStringLiteral("copy%1.eml").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(m.ToBytes(true));
        paths << path;
    }
    return paths;
}

void BM_ViewerOpensOverEveryCopy(benchmark::State &state)
{
    myCopies();
    for (auto _ : state) {
        frmMailSended viewer;
        benchmark::DoNotOptimize(&viewer);
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_ViewerOpensOverEveryCopy)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCopyOnce(benchmark::State &state)
{
    const QStringList &paths = myCopies();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString &p : paths) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_ReadEveryCopyOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
