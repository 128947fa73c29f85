/*
 * Runs gLoadAllSensors on list and settings files written for each test, then reads the result
 * from the global registers gFolders and gSensors and from gLogDebug. The order under test is
 * folder list, sensor list, then the settings of the listed sensors, and a failure at one stage
 * leaves the later stages unread. Since the registers and the settings cache outlive a test, SetUp
 * resets the cache and the log, and TearDown empties the registers.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

// The start-up loader on real list and settings files in a data folder,
// filling the program's registers.
class LoadAllSensorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
        gRegisterTiltPipeStrainTypes();
        gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
        dir.writeCp932("folder_list.ini", "[FolderList]\r\nListCount=1\r\n[FolderIndex1]\r\nID=DIR0001\r\nName=A\r\n");
    }
    void TearDown() override
    {
        // Index 1 is the first entry, so removing it until Count() is 0 empties the register.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
    }

    // A sensor list of KS0001..KS000n, each with a settings file naming it.
    void writeSensors(int n)
    {
        QString list = QStringLiteral("[SensorList]\r\nListCount=%1\r\n").arg(n);
        // The list gives ids but no names: sensor 2 becomes KS0002 there and B-2 in its own file,
        // so an empty Name() later shows that its settings were not read.
        for (int i = 1; i <= n; ++i) {
            const QString id = QStringLiteral("KS%1").arg(i, 4, 10, QLatin1Char('0'));
            list += QStringLiteral("[SensorIndex%1]\r\nFolderID=DIR0001\r\nSensorID=%2\r\n").arg(i).arg(id);
            QDir().mkpath(dir.file(id));
            dir.writeCp932(id + "/sensor.ini", "[SensorSetting]\r\nName=B-" + QString::number(i) + "\r\n");
        }
        dir.writeCp932("sensor_list.ini", list);
    }

    static QStringList names()
    {
        QStringList out;
        for (const clsSensor *s : gSensors)
            out.append(s->Name());
        return out;
    }

    TestDataDir dir;
};

TEST_F(LoadAllSensorsTest, LoadsFoldersListAndEverySensorsSettings)
{
    writeSensors(3);
    ASSERT_TRUE(gLoadAllSensors());
    EXPECT_EQ(gFolders.Count(), 1);
    EXPECT_EQ(names(), (QStringList{"B-1", "B-2", "B-3"}));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(LoadAllSensorsTest, EmptyRegisterIsASuccess)
{
    // Without a sensor_list.ini the register counts as empty, not as failed.
    EXPECT_TRUE(gLoadAllSensors());
    EXPECT_EQ(gSensors.Count(), 0);
}

TEST_F(LoadAllSensorsTest, FirstFailingSettingsEndTheLoadAndLaterSensorsStayUnread)
{
    writeSensors(5);
    dir.writeCp932("KS0002/sensor.ini", "[SensorSetting]\r\nName=B-2\r\nFigureNum=abc\r\n");
    EXPECT_FALSE(gLoadAllSensors());
    // KS0002 has its Name applied before FigureNum=abc fails, so B-2 appears; sensors 3 to 5 are
    // in the register from the list but keep empty names.
    EXPECT_EQ(names(), (QStringList{"B-1", "B-2", "", "", ""}));
    // Only the sensor's own failure lines; the loader adds none.
    for (int i = 1; i <= gLogDebug.Count(); ++i)
        EXPECT_FALSE(gLogDebug.Line(i).contains("gLoadAllSensors")) << gLogDebug.Line(i).toStdString();
    EXPECT_TRUE(gLogDebug.Line(1).contains("LoadSensorParameter()Err = "));
}

TEST_F(LoadAllSensorsTest, FailingFolderListKeepsTheSensorListUnread)
{
    writeSensors(2);
    dir.writeCp932("folder_list.ini", "[FolderList]\r\nListCount=x\r\n");
    EXPECT_FALSE(gLoadAllSensors());
    EXPECT_EQ(gSensors.Count(), 0);

    dir.writeCp932("folder_list.ini", "");
    dir.writeCp932("sensor_list.ini", "[SensorList]\r\nListCount=x\r\n");
    // Drops what the first load cached, so that the rewritten files are read.
    clsIniFile::ClearCache();
    EXPECT_FALSE(gLoadAllSensors());
    EXPECT_EQ(gSensors.Count(), 0);
}
