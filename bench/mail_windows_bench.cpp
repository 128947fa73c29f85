// The mail windows at full size:
// - the mail event editor's group grid for 999 monitored sensors and nine
//   level columns (alarm mode 1, ten levels, a group on every cell): the
//   grid built and filled, against every item's group placed once in its
//   cell (the rows found through one index of the register);
// - the sent-mail viewer opened over 5000 saved copies, against reading
//   the header lines of every copy once (what its list shows; the time to
//   read every copy whole is printed beside, whole_read_ms).
// Each job and its floor are timed back to back in every round (medians;
// ratio = job/floor).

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

#include "BenchClock.h"
#include "MonitoredSensors.h"
#include "TestDataDir.h"
#include "WidgetBenchMain.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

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
    if (!groups.SaveMailGroups()) {
        std::fprintf(stderr, "mail_group.ini could not be written in %s\n", qPrintable(myDir().path()));
        std::exit(1);
    }
    event = static_cast<clsEventMail *>(gEvents.Add(2, QStringLiteral("ev1000")));
    event->Init(1, kLevels);
    for (int level = 1; level < kLevels; ++level)
        for (const clsSensor *s : gSensors)
            static_cast<clsEventMailItem *>(event->KobetuParam().Items().Add(level, s->SensorID(), nullptr))
                ->setGroupID(QStringLiteral("mg0001"));
    return event;
}

// The least the grid needs: every item's group placed once in its cell,
// the rows found through one index of the register.
void myPlaceEveryItem(const clsEventMail &event)
{
    QHash<QString, qint32> rowOf;
    qint32 row = 0;
    for (const clsSensor *s : gSensors)
        rowOf.insert(s->SensorID(), row++);
    std::vector<QStringList> columns(kLevels, QStringList(row));
    for (const clsEventItem *item : event.KobetuParam().Items())
        if (item->Level() >= 1 && item->Level() < kLevels)
            columns[size_t(item->Level())][rowOf.value(item->SensorID())] =
                static_cast<const clsEventMailItem *>(item)->GroupID();
    benchmark::DoNotOptimize(columns);
}

void BM_EditorGridBuiltAndFilled(benchmark::State &state)
{
    clsEventMail *event = myEvent();
    frmEventMail dialog;
    dialog.InitDialog(event, QStringLiteral("EDIT"));
    gTimeAgainstFloor(
        state,
        [&] {
            dialog.gridInit(10);
            dialog.gridRefresh(static_cast<clsEventMail *>(dialog.WorkCopy())->KobetuParam());
        },
        [&] { myPlaceEveryItem(*event); });
    state.counters["cells"] = kSensors * (kLevels - 1);
}
BENCHMARK(BM_EditorGridBuiltAndFilled)->Iterations(7)->Unit(benchmark::kMillisecond);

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
            f.write(m.ToBytes());
        paths << path;
    }
    return paths;
}

void BM_ViewerOpensOverEveryCopy(benchmark::State &state)
{
    const QStringList &paths = myCopies();
    // What the list shows comes from the header lines: the floor reads
    // those bytes of every copy (up to and with the empty line).
    std::vector<qint64> headerBytes;
    for (const QString &p : paths) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        headerBytes.push_back(f.readAll().indexOf("\r\n\r\n") + 4);
    }
    std::vector<double> jobMs, floorMs, wholeMs;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        {
            frmMailSended viewer;
            benchmark::DoNotOptimize(&viewer);
        }
        jobMs.push_back(gMsSince(t0));
        qint64 bytes = 0;
        t0 = BenchClock::now();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            QFile f(paths[i]);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.read(headerBytes[size_t(i)]).size();
        }
        floorMs.push_back(gMsSince(t0));
        // Every copy read whole, for comparison.
        t0 = BenchClock::now();
        for (const QString &p : paths) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.readAll().size();
        }
        wholeMs.push_back(gMsSince(t0));
        benchmark::DoNotOptimize(bytes);
    }
    gSetFloorCounters(state, jobMs, floorMs);
    state.counters["copies"] = kCopies;
    state.counters["whole_read_ms"] = gMedian(wholeMs);
}
BENCHMARK(BM_ViewerOpensOverEveryCopy)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
