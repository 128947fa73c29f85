#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"

#include "SensorFeed.h"
#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Sensors made by the register take raw rows, store them, save data,
// settings and the sensor list, and a second register reads all back.
TEST(SinglePointRegisterRoundTrip, CreateFeedSaveAndLoadBothTypes)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    clsIniFile::ClearCache();
    gRegisterExtensometerGroundTiltTypes();

    clsSensors reg;
    clsSensor *ss = reg.Add(4, QStringLiteral("DIR0001"), QString());
    clsSensor *jk = reg.Add(10, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(ss && jk);
    EXPECT_TRUE(ss->SensorID().startsWith(QStringLiteral("SS")));
    EXPECT_TRUE(jk->SensorID().startsWith(QStringLiteral("JK")));
    EXPECT_TRUE(QFile::exists(ss->FileNameSensorMemo()));

    ss->setName(QStringLiteral("伸縮-1"));
    ss->Parts()->Item(1)->setParam1(1);
    ss->setBaseTime(*gMakeDateTime(2024, 4, 1));
    dynamic_cast<clsSensor_JibanKeisya &>(*jk).SetUnit(2);
    jk->Parts()->Item(1)->setCoefficient(0.5);
    jk->MoveSpeed2()->setValue(2);

    const char *raw[] = {
        "2024/04/01 00:00,100",
        "2024/04/01 00:30,OVERF",
        "2024/04/01 01:00,130,999",   // only the first raw column counts
        "2024/04/01 01:10,",
        "2024/04/01 01:20,abc",
        "2024/04/01 01:30,120",       // speed 1 from the marker row at 00:30
        "2024/04/01 00:30,110",       // the marker row stays as stored
        "2024/03/31 23:00,90",        // older than the newest row
    };
    for (clsSensor *s : {ss, jk}) {
        clsCsvLines buf;
        buf.setFileName(s->FileNameData());
        // A stored row with an empty speed column that the import fills.
        buf.AddLine2(QStringLiteral("2024/04/01 02:30,5.0,,7.0"));
        gFeedRawRows(*s, buf, raw);
        clsCsvLine merge(QStringLiteral("2024/04/01 02:30,140"));
        s->AddByNama(buf, merge, nullptr);
        ASSERT_TRUE(buf.SaveToFile(0));
        ASSERT_TRUE(s->SaveSensorParameter());
    }
    ASSERT_TRUE(reg.SaveSensorList());
    const QString ssId = ss->SensorID();
    const QString jkId = jk->SensorID();
    const QString ssLast = ss->GetLastLine(false);
    const QString jkLast = jk->GetLastLine(false);

    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *ss2 = again.Item(ssId);
    clsSensor *jk2 = again.Item(jkId);
    ASSERT_TRUE(ss2 && jk2);
    ASSERT_TRUE(ss2->LoadSensorParameter());
    ASSERT_TRUE(jk2->LoadSensorParameter());
    EXPECT_EQ(ss2->SensorType(), 4);
    EXPECT_EQ(jk2->SensorType(), 10);
    EXPECT_EQ(ss2->Name(), QStringLiteral("伸縮-1"));
    EXPECT_EQ(ss2->Parts()->Item(1)->Param1(), 1);
    EXPECT_EQ(ss2->BaseTime(), *gMakeDateTime(2024, 4, 1));
    EXPECT_EQ(dynamic_cast<clsSensor_JibanKeisya &>(*jk2).GetUnit(), 2);
    EXPECT_EQ(jk2->Unit(3), QStringLiteral("秒/2d"));
    EXPECT_EQ(jk2->Parts()->Item(1)->Coefficient(), 0.5);
    EXPECT_EQ(ss2->GetLastLine(false), ssLast);
    EXPECT_EQ(jk2->GetLastLine(false), jkLast);
    EXPECT_EQ(ss2->GetLastLine(false), QStringLiteral("2024/04/01 02:30,5.0,2.00,7.0"));
    EXPECT_EQ(jk2->GetLastLine(false), QStringLiteral("2024/04/01 02:30,5.0,10.0,7.0"));

    clsCsvLines ssData, jkData;
    ssData.setFileName(ss2->FileNameData());
    jkData.setFileName(jk2->FileNameData());
    ASSERT_TRUE(ssData.LoadFromFile());
    ASSERT_TRUE(jkData.LoadFromFile());
    // Extensometer: count x 0.1 - 1, two decimals; a row before BaseTime gets
    // no speeds. The stored row of 02:30 keeps its cells and takes speed 1.
    const QStringList ssRows = {
        "2024/03/31 23:00,8.00,,",
        "2024/04/01 00:00,9.00,0.00,0.00",
        "2024/04/01 00:30,OVER_F,OVER_F,OVER_F",
        "2024/04/01 01:00,12.00,3.00,3.00",
        "2024/04/01 01:10,,,",
        "2024/04/01 01:20,#ERR,#ERR,#ERR",
        "2024/04/01 01:30,11.00,OVER_F,2.00",
        "2024/04/01 02:30,5.0,2.00,7.0",
    };
    EXPECT_EQ(ssData.Rows(), ssRows);
    // Ground tilt meter: count x 0.5, one decimal; speed 2 over two days
    // from the first row in the window.
    const QStringList jkRows = {
        "2024/03/31 23:00,45.0,0.0,0.0",
        "2024/04/01 00:00,50.0,0.0,0.0",
        "2024/04/01 00:30,OVER_F,OVER_F,OVER_F",
        "2024/04/01 01:00,65.0,15.0,15.0",
        "2024/04/01 01:10,,,",
        "2024/04/01 01:20,#ERR,#ERR,#ERR",
        "2024/04/01 01:30,60.0,OVER_F,10.0",
        "2024/04/01 02:30,5.0,10.0,7.0",
    };
    EXPECT_EQ(jkData.Rows(), jkRows);
    gSetDataDir(QString());
    gUnregisterSensorType(4);
    gUnregisterSensorType(10);
}
