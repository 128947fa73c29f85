// The demo's custom graphs as kelvara-demo writes them: every graph's axis
// holds what it shows of its sensor, the history and the live feed with its
// alarm rises, and the limit lines it draws.

#include "demoReadings.h"

#include "QStringPrint.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modLoadAllGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"

#include <QProcess>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

constexpr int kFeedMinutes = 40;

// The sensor's rows: its month of history, then the feed of the loggers
// from the minute after it, through the sensor's own raw conversion.
void loadWithFeed(clsSensor &s, clsCsvLines &buf)
{
    // The name comes first, as LoadFromFile takes no path. A failed assertion here leaves only
    // this function; the test itself runs on.
    buf.setFileName(s.FileNameData());
    ASSERT_TRUE(buf.LoadFromFile()) << s.SensorID().toStdString();
    ASSERT_GT(buf.Count(), 0);
    clsCsvLine last;
    last.setLine(buf.RowText(buf.Count()));
    // Rows count from 1, so the one read is the newest. If it ends at 13:00, the feed runs from
    // 13:01 to 13:40.
    const QDateTime feedStart = last.DateTime().addSecs(60);
    // A sensor without parts, or with an empty list of them, still gets one channel.
    const qint32 channels = s.Parts() ? qMax(1, s.Parts()->Count()) : 1;
    clsCsvLine row;
    for (int m = 0; m < kFeedMinutes; ++m) {
        row.setLine(gDemoLoggerRow(s.SensorType(), channels, feedStart.addSecs(60 * m), 1, feedStart));
        // No alarm object is passed: only the converted values matter here, not the levels they
        // raise.
        s.AddByNama(buf, row, nullptr);
    }
}

} // namespace

// Runs the demo program as a process of its own, loads its files with the program's own loaders,
// then compares each graph's axis with part depths or with calculated values and limits, depending
// on the graph's template.
TEST(DemoCustomGraphs, EveryAxisHoldsItsSensorsReadingsAndLimitLines)
{
    TestDataDir dir;
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the child process away from the user's own configuration folder.
    env.insert("XDG_CONFIG_HOME", dir.file("config"));
    demo.setProcessEnvironment(env);
    demo.start(KELVARA_DEMO_PROGRAM, {dir.file("data"), dir.file("sysback")});
    ASSERT_TRUE(demo.waitForFinished(120000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();

    // The slash at the end matters: the data folder's path is kept with one.
    gSetDataDir(dir.file("data/"));
    gRegisterAllSensorTypes();
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    // Sensors load after their types are registered, and before the graphs, whose frames are
    // filled from gSensors below.
    ASSERT_TRUE(gLoadAllSensors());
    ASSERT_TRUE(gAlarm.LoadParameter());
    ASSERT_TRUE(gLoadAllGraphItems());
    ASSERT_GE(gCustomGraphs.Count(), 2);
    // Level 1 is the calm state and has no limit of its own, so three levels give limit steps 1
    // and 2.
    const qint32 steps = gAlarm.AlarmLevels().Count() - 1;
    ASSERT_GE(steps, 1);

    // Kept by sensor, so one that stands on several graphs is loaded and fed only once.
    std::map<clsSensor *, clsCsvLines> rows;
    for (clsGraphItem *item : gCustomGraphs) {
        clsGraphFrame page;
        ASSERT_TRUE(item->LoadGraphFrame(page, gSensors, false));
        ASSERT_GT(page.GraphChilds().Count(), 0);
        for (clsGraphChild *g : page.GraphChilds()) {
            clsSensor &s = *g->Sensor();
            SCOPED_TRACE((item->Name() + " / " + s.SensorID()).toStdString());
            // An axis may run downwards: with 0 at the top and 20 at the bottom, lo is still 0 and
            // hi 20.
            const double lo = std::min(g->YScaleU(), g->YScaleD());
            const double hi = std::max(g->YScaleU(), g->YScaleD());
            ASSERT_LT(lo, hi);
            if (g->GraphTemplate() >= 3) {
                // A depth axis: every point shown stands on it.
                for (const clsGraphUseCh *ch : g->GraphUseChs()) {
                    if (!ch->IsUse())
                        continue;
                    const double depth = s.Parts()->Item(ch->Index())->Depth();
                    EXPECT_TRUE(depth >= lo && depth <= hi) << "point " << ch->Index() << " at " << depth;
                }
                continue;
            }
            // A value axis: every value shown as the graph shows it, and
            // the limit lines of its first channel shown.
            if (!rows.count(&s))
                loadWithFeed(s, rows[&s]);
            const clsCsvLines &buf = rows[&s];
            // CalcValue follows these switches, and another graph of the same sensor may have left
            // them set differently, so they are set anew for each graph before any value is
            // calculated.
            s.setIsUseStartValue(g->IsUseStartValue());
            s.setIsUseRuiseki(g->IsUseRuiseki());
            s.setIsUseAltitude(g->IsUseAltitude());
            bool limits = false;
            for (const clsGraphUseCh *ch : g->GraphUseChs()) {
                if (!ch->IsUse())
                    continue;
                const qint32 col = s.Col(ch->Index(), g->DataType());
                // The search starts from the opposite ends, so a channel without a single number
                // passes both checks. On an axis of 0 to 20, a lone value of 25 leaves least at 20
                // and makes most 25, which fails the upper check.
                double least = hi, most = lo;
                clsCsvLine row;
                for (qint32 i = 1; i <= buf.Count(); ++i) {
                    // CalcValue works on this copy of the row; the stored rows stay uncalculated
                    // for the next channel or graph.
                    row.setLine(buf.RowText(i));
                    s.CalcValue(row);
                    // A cell that is no number is skipped, not counted as zero.
                    if (const std::optional<double> v = gTextToDouble(row.Item(col))) {
                        least = std::min(least, *v);
                        most = std::max(most, *v);
                    }
                }
                EXPECT_GE(least, lo) << "channel " << ch->Index() << " on " << lo << " .. " << hi;
                EXPECT_LE(most, hi) << "channel " << ch->Index() << " on " << lo << " .. " << hi;
                if (limits || !s.AlarmValues())
                    continue;
                // Set before the limits are looked up, so later channels are passed over even when
                // this one turns out to have none.
                limits = true;
                const clsAlarmValue *av = s.AlarmValues()->ItemEx(ch->Index(), g->DataType());
                // ItemEx may give null for this channel and data type; the loop then does not run.
                for (qint32 step = 1; av && step <= steps; ++step) {
                    for (const double limit : {av->Upper(step), av->Lower(step)}) {
                        // NoLimit marks a side without a limit, such as the lower side of rain, so
                        // it is not held against the axis.
                        if (limit != clsAlarmValue::NoLimit) {
                            EXPECT_TRUE(limit >= lo && limit <= hi) << "limit " << limit << " on " << lo << " .. " << hi;
                        }
                    }
                }
            }
        }
    }
    // Without this, a demo with depth graphs only would pass with no reading checked.
    EXPECT_FALSE(rows.empty()) << "no graph with a value axis";
}
