#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmItem.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphChild.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"

#include "SensorFeed.h"
#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Sensors made by the register take raw rows with every marker, store them,
// save data, settings, graph defaults and the sensor list, and a second
// register reads all back.
TEST(SoilGenericRegisterRoundTrip, CreateFeedSaveAndLoadBothTypes)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    clsIniFile::ClearCache();
    gRegisterSoilMoistureGenericTypes();

    clsSensors reg;
    clsSensor *sm = reg.Add(11, QStringLiteral("DIR0001"), QString());
    clsSensor *ay = reg.Add(99, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(sm && ay);
    EXPECT_TRUE(sm->SensorID().startsWith(QStringLiteral("SM")));
    EXPECT_TRUE(ay->SensorID().startsWith(QStringLiteral("AY")));
    EXPECT_TRUE(QFile::exists(ay->FileNameSensorMemo()));

    sm->setName(QStringLiteral("土壌-1"));
    sm->Parts()->Item(1)->setParam2(7.25);
    ay->setName(QStringLiteral("汎用-1"));
    auto &any = dynamic_cast<clsSensor_Any &>(*ay);
    any.SetSensorTypeName(QStringLiteral("伸び\t計"));
    any.SetUnit(QStringLiteral("cm"));
    ay->Parts()->Item(1)->setCoefficient(0.1);
    ay->Parts()->Item(1)->setParam1(3);
    ay->Parts()->Item(1)->setStartJitu(100);
    ay->AlarmValues()->Add(1, 1)->setUpper(1, 50);

    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    const char *raw[] = {
        "2024/04/01 00:00,500",
        "2024/04/01 00:10,OVERF",
        "2024/04/01 00:20,1234,999",   // only the first raw column counts
        "2024/04/01 00:30,",
        "2024/04/01 00:40,abc",
        "2024/04/01 00:50,#ERR",
        "2024/04/01 01:00,32001",
        "2024/03/31 23:00,0",          // older than the newest row
    };
    for (clsSensor *s : {sm, ay}) {
        clsCsvLines buf;
        buf.setFileName(s->FileNameData());
        // A stored row with an empty cell that the import fills.
        buf.AddLine2(QStringLiteral("2024/04/01 00:30,"));
        gFeedRawRows(*s, buf, raw, &alarm);
        clsCsvLine merge(QStringLiteral("2024/04/01 00:30,2000"));
        s->AddByNama(buf, merge, &alarm);
        ASSERT_TRUE(buf.SaveToFile(0));
        ASSERT_TRUE(s->SaveSensorParameter());
        clsGraphChild g;
        ASSERT_TRUE(s->LoadGraphDefault(g, 1));
        ASSERT_TRUE(s->SaveGraphDefault(g, 1));
    }
    ASSERT_TRUE(reg.SaveSensorList());

    // The generic sensor's alarms: the marker of 00:10 (abnormal status) and
    // 2000 x 0.1 - 3 - 100 = 97 > 50 at 00:30. The history line of the limit
    // keeps its ten fields; the TAB of the type name is a blank there.
    ASSERT_EQ(alarm.AlarmItems().Count(), 2);
    const clsAlarmItem *limit = alarm.AlarmItems().Item(2);
    EXPECT_EQ(alarm.AlarmItems().Item(1)->Sensor(), ay);
    EXPECT_EQ(alarm.AlarmItems().Item(1)->AlarmType(), 1);
    EXPECT_EQ(limit->Sensor(), ay);
    EXPECT_EQ(limit->AlarmType(), 0);
    EXPECT_EQ(limit->Value(), QStringLiteral("97.00"));
    clsAlarmLogs logs;
    logs.AddEx(*limit);
    ASSERT_EQ(logs.Count(), 1);
    const QStringList fields = logs.Line(1).split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 10) << logs.Line(1).toStdString();
    EXPECT_TRUE(fields.at(2).startsWith(QStringLiteral("汎用-1, 伸び 計 測定値, 97.00 (cm)"))) << fields.at(2).toStdString();

    const QString smId = sm->SensorID();
    const QString ayId = ay->SensorID();
    const QString smLast = sm->GetLastLine(false);
    const QString ayLast = ay->GetLastLine(false);
    EXPECT_EQ(smLast, QStringLiteral("2024/04/01 01:00,OVER_F"));

    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *sm2 = again.Item(smId);
    clsSensor *ay2 = again.Item(ayId);
    ASSERT_TRUE(sm2 && ay2);
    ASSERT_TRUE(sm2->LoadSensorParameter());
    ASSERT_TRUE(ay2->LoadSensorParameter());
    EXPECT_EQ(sm2->SensorType(), 11);
    EXPECT_EQ(ay2->SensorType(), 99);
    EXPECT_EQ(sm2->NameWithType(), QStringLiteral("（土壌水分計）土壌-1"));
    EXPECT_EQ(sm2->Parts()->Item(1)->Param2(), 7.25);
    EXPECT_EQ(ay2->NameWithType(), QStringLiteral("（伸び\t計）汎用-1"));
    EXPECT_EQ(ay2->HeaderName(0, 1, false), QStringLiteral("伸び\t計"));
    EXPECT_EQ(ay2->HeaderName(1, 1, false), QStringLiteral("測定値\r\n(cm)"));
    EXPECT_EQ(ay2->Parts()->Item(1)->StartJitu(), 100);
    EXPECT_EQ(ay2->AlarmValues()->ItemEx(1, 1)->Upper(1), 50);
    EXPECT_EQ(sm2->GetLastLine(false), smLast);
    EXPECT_EQ(ay2->GetLastLine(false), ayLast);
    EXPECT_EQ(ay2->GetLastLine(true), QStringLiteral("2024/04/01 01:00,OVER_F"));
    clsGraphChild g;
    ASSERT_TRUE(sm2->LoadGraphDefault(g, 1));
    EXPECT_EQ(g.Title(), QStringLiteral("土壌水分計　経時変化グラフ"));

    clsCsvLines smData, ayData;
    smData.setFileName(sm2->FileNameData());
    ayData.setFileName(ay2->FileNameData());
    ASSERT_TRUE(smData.LoadFromFile());
    ASSERT_TRUE(ayData.LoadFromFile());
    // Soil moisture with a1 = 7.25, one decimal; the stored empty row of
    // 00:30 takes the value of the later raw row of that time.
    const QStringList smRows = {
        "2024/03/31 23:00,-8.3",
        "2024/04/01 00:00,41.2",
        "2024/04/01 00:10,OVER_F",
        "2024/04/01 00:20,106.0",
        "2024/04/01 00:30,738.7",
        "2024/04/01 00:40,#ERR",
        "2024/04/01 00:50,#ERR",
        "2024/04/01 01:00,OVER_F",
    };
    EXPECT_EQ(smData.Rows(), smRows);
    // Generic: count x 0.1 - 3, two decimals, stored without the start value.
    const QStringList ayRows = {
        "2024/03/31 23:00,-3.00",
        "2024/04/01 00:00,47.00",
        "2024/04/01 00:10,OVER_F",
        "2024/04/01 00:20,120.40",
        "2024/04/01 00:30,197.00",
        "2024/04/01 00:40,#ERR",
        "2024/04/01 00:50,#ERR",
        "2024/04/01 01:00,OVER_F",
    };
    EXPECT_EQ(ayData.Rows(), ayRows);
    gSetDataDir(QString());
    gUnregisterSensorType(11);
    gUnregisterSensorType(99);
}
