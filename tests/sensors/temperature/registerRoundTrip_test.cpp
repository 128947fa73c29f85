#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/temperature/clsSensor_Temp2.h"
#include "sensors/temperature/modTemperatureTypes.h"

#include "SensorFeed.h"
#include "SensorRegisterTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class TemperatureRegisterTest : public SensorRegisterTest
{
protected:
    TemperatureRegisterTest() : SensorRegisterTest(&gRegisterTemperatureTypes, {6, 7}) {}
};

} // namespace

// Sensors made by the register take raw rows, store them, save data,
// settings and the sensor list, and a second register reads all back.
TEST_F(TemperatureRegisterTest, CreateFeedSaveAndLoadBothTypes)
{
    clsSensors reg;
    clsSensor *tp = reg.Add(6, QStringLiteral("DIR0001"), QString());
    clsSensor *t2 = reg.Add(7, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(tp && t2);
    EXPECT_TRUE(tp->SensorID().startsWith(QStringLiteral("TP")));
    EXPECT_TRUE(t2->SensorID().startsWith(QStringLiteral("T2")));

    tp->setName(QStringLiteral("気温"));
    tp->Parts()->Item(1)->setZero(100);
    tp->Parts()->Item(1)->setCoefficient(0.1);
    dynamic_cast<clsSensor_Temp2 &>(*t2).SetSensorCount(3);
    for (clsSensorPart *p : *t2->Parts()) {
        p->setDepth(p->Index() * 2.5);
        p->setCoefficient(0.01 * p->Index());
    }

    const char *raw[] = {
        "2024/04/01 00:00,350,100,200",
        "2024/04/01 00:10,OVERF,OVER_F,#ERR",
        "2024/04/01 00:20,,32001,abc",
        "2024/04/01 00:30,-250",           // missing cells of the borehole points stay empty
        "2024/03/31 23:50,400,300,300",    // older than the newest row
    };
    for (clsSensor *s : {tp, t2})
        ASSERT_TRUE(gFeedAndSave(*s, raw));
    ASSERT_TRUE(reg.SaveSensorList());

    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *tp2 = again.Item(tp->SensorID());
    clsSensor *t22 = again.Item(t2->SensorID());
    ASSERT_TRUE(tp2 && t22);
    ASSERT_TRUE(tp2->LoadSensorParameter());
    ASSERT_TRUE(t22->LoadSensorParameter());
    EXPECT_EQ(tp2->Name(), QStringLiteral("気温"));
    EXPECT_EQ(tp2->Parts()->Item(1)->Zero(), 100);
    ASSERT_EQ(t22->Parts()->Count(), 3);
    EXPECT_EQ(t22->SensorPartName(3), QStringLiteral(" 7.50m"));
    EXPECT_EQ(t22->Parts()->Item(2)->Coefficient(), 0.02);
    EXPECT_EQ(tp2->GetLastLine(false), QStringLiteral("2024/04/01 00:30,-35.0"));
    EXPECT_EQ(t22->GetLastLine(false), QStringLiteral("2024/04/01 00:30,-2.5,,"));

    clsCsvLines tpData, t2Data;
    tpData.setFileName(tp2->FileNameData());
    t2Data.setFileName(t22->FileNameData());
    ASSERT_TRUE(tpData.LoadFromFile());
    ASSERT_TRUE(t2Data.LoadFromFile());
    const QStringList tpRows = {
        "2024/03/31 23:50,30.0",
        "2024/04/01 00:00,25.0",
        "2024/04/01 00:10,OVER_F",
        "2024/04/01 00:20,",
        "2024/04/01 00:30,-35.0",
    };
    EXPECT_EQ(tpData.Rows(), tpRows);
    const QStringList t2Rows = {
        "2024/03/31 23:50,4.0,6.0,9.0",
        "2024/04/01 00:00,3.5,2.0,6.0",
        "2024/04/01 00:10,OVER_F,OVER_F,#ERR",
        "2024/04/01 00:20,,OVER_F,#ERR",
        "2024/04/01 00:30,-2.5,,",
    };
    EXPECT_EQ(t2Data.Rows(), t2Rows);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(TemperatureRegisterTest, WorkingCopiesCarryTheSettingsOnly)
{
    std::unique_ptr<clsSensor> src = gCreateSensor(7);
    ASSERT_TRUE(src);
    auto &s = dynamic_cast<clsSensor_Temp2 &>(*src);
    s.setSensorID(QStringLiteral("T20007"));
    s.setName(QStringLiteral("孔1"));
    s.setMemo(QStringLiteral("m"));
    s.setNameColor(99);
    s.setBaseTime(*gMakeDateTime(2024, 1, 2, 3, 4));
    s.setIsAutoImport(true);
    s.setIsUseStartValue(false);
    s.SetSensorCount(4);
    for (clsSensorPart *p : *s.Parts()) {
        p->setDepth(p->Index());
        p->setCoefficient(p->Index() * 0.5);
        p->setZero(p->Index() * 3);
        p->setStartJitu(9);   // not a field of this type: not carried
    }
    clsLinkTm *tm = s.LinkTms()->Add();
    tm->setLinkSerialNum(QStringLiteral("42"));
    tm->LinkChs().Add(4)->setLinkChNum(8);
    s.AlarmValues()->Add(2, 1);

    std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*src);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parts()->Count(), 1);
    ASSERT_TRUE(gCopySensorSettings(*src, *copy));
    EXPECT_EQ(copy->SensorID(), QString());
    EXPECT_EQ(copy->Name(), QStringLiteral("孔1"));
    EXPECT_EQ(copy->Memo(), QStringLiteral("m"));
    EXPECT_EQ(copy->NameColor(), 99);
    EXPECT_EQ(copy->FigureNum(), 1);
    EXPECT_EQ(copy->BaseTime(), s.BaseTime());
    EXPECT_FALSE(copy->IsAutoImport());
    EXPECT_TRUE(copy->IsUseStartValue());
    ASSERT_EQ(copy->Parts()->Count(), 4);
    EXPECT_EQ(copy->Cols(), 4);
    for (const clsSensorPart *p : *copy->Parts()) {
        EXPECT_EQ(p->Depth(), p->Index());
        EXPECT_EQ(p->Coefficient(), p->Index() * 0.5);
        EXPECT_EQ(p->Zero(), p->Index() * 3);
        EXPECT_EQ(p->StartJitu(), 0);
    }
    ASSERT_EQ(copy->LinkTms()->Count(), 1);
    EXPECT_EQ(copy->LinkTms()->Item(1)->LinkSerialNum(), QStringLiteral("000042"));
    EXPECT_EQ(copy->LinkTms()->Item(1)->LinkChs().ItemFromSensNum(4)->LinkChNum(), 8);
    EXPECT_EQ(copy->AlarmValues()->Count(), 1);

    // The thermometer copies its point and base time, not its display switch.
    std::unique_ptr<clsSensor> tp = gCreateSensor(6);
    tp->Parts()->Item(1)->setCoefficient(0.2);
    tp->Parts()->Item(1)->setZero(-5);
    tp->Parts()->Item(1)->setDepth(7);
    tp->setBaseTime(*gMakeDateTime(2024, 2, 2));
    tp->setIsUseRuiseki(true);
    std::unique_ptr<clsSensor> tpCopy = gCreateSensorOfSameType(*tp);
    ASSERT_TRUE(gCopySensorSettings(*tp, *tpCopy));
    EXPECT_EQ(tpCopy->Parts()->Item(1)->Coefficient(), 0.2);
    EXPECT_EQ(tpCopy->Parts()->Item(1)->Zero(), -5);
    EXPECT_EQ(tpCopy->Parts()->Item(1)->Depth(), 1);
    EXPECT_EQ(tpCopy->BaseTime(), tp->BaseTime());
    EXPECT_FALSE(tpCopy->IsUseRuiseki());

    // A copy between sensors of two classes is refused.
    EXPECT_ANY_THROW(gCopySensorSettings(*tp, *copy));
}
