// Deleting sensors and folders from the register, with their graphs on the
// custom-graph pages, the events that name them and the log lines.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphFrameCollection.h"
#include "customgraph/clsGraphItems.h"
#include "events/clsEventApp.h"
#include "events/clsEventItems.h"
#include "events/clsEventParam.h"
#include "events/clsEvents.h"
#include "events/modEventKinds.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modRegisterEdits.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include "DataFolderCopy.h"
#include "QStringPrint.h"
#include "TestDataDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Two folders: "北斜面" with a borehole tilt meter 孔1 and a thermometer 温1,
// "南斜面" with a tilt meter 孔2; each sensor has a monitored value named by
// one app event, and one custom graph shows all three.
class RegisterEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ini cache and both logs are shared by the whole test program, so what an earlier
        // test left there goes first; the log counts below start from zero.
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogNormal.Clear();
        gLogDebug.Clear();
        gRegisterAllSensorTypes();
        gRegisterEventKinds();
        gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
        // Only the ids are kept, never the pointers: the tests delete these objects and then look
        // the ids up again.
        north = gFolders.Add(QString())->FolderID();
        gFolders.Item(north)->setName(QStringLiteral("北斜面"));
        south = gFolders.Add(QString())->FolderID();
        gFolders.Item(south)->setName(QStringLiteral("南斜面"));
        ks1 = add(2, north, QStringLiteral("孔1"));
        tp1 = add(6, north, QStringLiteral("温1"));
        ks2 = add(2, south, QStringLiteral("孔2"));
        ASSERT_TRUE(gFolders.SaveFolderList());
        ASSERT_TRUE(gSensors.SaveSensorList());

        // The static_cast checks nothing, so kind 1 has to be the app event; the assertion catches
        // only a null result.
        auto *event = static_cast<clsEventApp *>(gEvents.Add(1, QString()));
        ASSERT_TRUE(event);
        event->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        for (const QString &id : {ks1, tp1, ks2})
            event->KobetuParam().Items().Add(1, id, &gSensors);

        // Both objects are locals, so only the saved files carry the custom graph on to the tests.
        // That is why graphsOnThePage() loads it again.
        clsGraphItems graphs;
        clsGraphFrame page;
        for (const QString &id : {ks1, tp1, ks2})
            page.GraphChilds().Add(gSensors.Item(id), 1, false);
        ASSERT_TRUE(graphs.Add(north, QStringLiteral("g0001"))->SaveGraphFrame(page));
        ASSERT_TRUE(graphs.SaveGraphItemList());
    }
    void TearDown() override
    {
        // Emptying the registers also deletes the sensors' folders, so the data folder is unset
        // only afterwards.
        gEvents.Clear();
        gEmptyRegisters();
        gSetDataDir(QString());
    }

    // Makes, names and saves one sensor and returns its id. The checks are EXPECT_ because gtest's
    // ASSERT_ macros need a function that returns void.
    static QString add(qint32 type, const QString &folder, const QString &name)
    {
        clsSensor *s = gSensors.Add(type, folder, QString());
        EXPECT_TRUE(s);
        s->setName(name);
        s->AlarmValues()->Add(1, 1);
        EXPECT_TRUE(s->SaveSensorParameter());
        return s->SensorID();
    }
    // Counts the lines that end with the text, so whatever a log line carries in front of its
    // message does not matter. Lines are numbered from 1.
    static int logCount(const clsLogs &log, const QString &text)
    {
        int n = 0;
        for (qint32 i = 1; i <= log.Count(); ++i)
            n += log.Line(i).endsWith(text) ? 1 : 0;
        return n;
    }
    // The sensors the event names, and the sensors of the custom graph's
    // page, as saved.
    static QStringList eventSensors()
    {
        // Read from the event in memory, in the order of its items.
        QStringList ids;
        const auto *event = static_cast<const clsEventApp *>(gEvents.Item(1));
        for (const clsEventItem *item : event->KobetuParam().Items())
            ids << item->SensorID();
        return ids;
    }
    static qint32 graphsOnThePage()
    {
        // Without this the page could come from the cache instead of the file that the deletion
        // wrote.
        clsIniFile::ClearCache();
        clsGraphItems graphs;
        EXPECT_TRUE(graphs.LoadGraphItemList());
        clsGraphFrameCollection pages;
        graphs.LoadGraphFrameCollection(pages, gSensors);
        // Anything but exactly one page gives -1, so a lost page is not taken for a page with 0
        // graphs.
        return pages.Count() == 1 ? pages.Item(1)->GraphChilds().Count() : -1;
    }
    QString listFile(const char *name) const { return gFromCp932(dir.read(name)); }

    TestDataDir dir;
    QString north, south, ks1, tp1, ks2;
};

} // namespace

TEST_F(RegisterEditsTest, ASensorGoesWithItsGraphsItsEventItemsAndItsFolder)
{
    // The folder and the name are taken now, since the sensor is gone after gDeleteSensor().
    const QString folder = gSensors.Item(ks1)->DataDir();
    const QString name = gSensors.Item(ks1)->NameWithType();
    ASSERT_TRUE(QDir(folder).exists());

    EXPECT_TRUE(gDeleteSensor(ks1));
    EXPECT_EQ(gSensors.Item(ks1), nullptr);
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_FALSE(listFile("sensor_list.ini").contains(ks1));
    EXPECT_TRUE(listFile("sensor_list.ini").contains(ks2));
    // The page itself stays and keeps the graphs of the other two sensors.
    EXPECT_EQ(graphsOnThePage(), 2);
    EXPECT_EQ(eventSensors(), QStringList({tp1, ks2}));
    // SetUp() has no call that saves the events, so this file shows that the deletion saved them.
    EXPECT_TRUE(QFile::exists(dir.file("event.ini")));
    // Deleting a single sensor logs its name with the type, while deleting a folder logs the plain
    // names, as the next test shows.
    const QString line = QStringLiteral("センサ『") + name + QStringLiteral("』が削除されました。");
    EXPECT_EQ(logCount(gLogNormal, line), 1);
    EXPECT_EQ(logCount(gLogDebug, line), 1);
}

TEST_F(RegisterEditsTest, AFolderGoesWithEverySensorInItAndNothingElse)
{
    // The northern folder holds 孔1 and 温1, so one of the three sensors is left, and with it one
    // graph on the page and one event item.
    EXPECT_TRUE(gDeleteFolder(north));
    EXPECT_EQ(gFolders.Item(north), nullptr);
    ASSERT_EQ(gSensors.Count(), 1);
    // A number picks a sensor by its place, counted from 1, where a string picks it by id.
    EXPECT_EQ(gSensors.Item(1)->SensorID(), ks2);
    EXPECT_FALSE(listFile("folder_list.ini").contains(north));
    EXPECT_TRUE(listFile("folder_list.ini").contains(south));
    EXPECT_TRUE(listFile("sensor_list.ini").contains(QStringLiteral("ListCount=1")));
    EXPECT_EQ(graphsOnThePage(), 1);
    EXPECT_EQ(eventSensors(), QStringList({ks2}));
    // The sensors by their plain names, then the folder.
    for (const char *line : {"センサ『孔1』が削除されました。", "センサ『温1』が削除されました。",
                             "フォルダ『北斜面』が削除されました。"}) {
        EXPECT_EQ(logCount(gLogNormal, QString::fromUtf8(line)), 1) << line;
        EXPECT_EQ(logCount(gLogDebug, QString::fromUtf8(line)), 1) << line;
    }
}

TEST_F(RegisterEditsTest, AnUnknownIdChangesNothing)
{
    const QString sensors = listFile("sensor_list.ini");
    const QString folders = listFile("folder_list.ini");
    // An id that is not in the register counts as success: the call returns true and leaves the
    // files, the page and the normal log as they were.
    EXPECT_TRUE(gDeleteSensor(QStringLiteral("KS9999")));
    EXPECT_TRUE(gDeleteFolder(QStringLiteral("DIR9999")));
    EXPECT_EQ(gSensors.Count(), 3);
    EXPECT_EQ(gFolders.Count(), 2);
    EXPECT_EQ(listFile("sensor_list.ini"), sensors);
    EXPECT_EQ(listFile("folder_list.ini"), folders);
    EXPECT_EQ(graphsOnThePage(), 3);
    EXPECT_EQ(gLogNormal.Count(), 0);
}
