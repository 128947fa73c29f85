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
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/gauge_flow/modGaugeFlowTypes.h"

#include "SensorFeed.h"
#include "SensorRegisterTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class GaugeFlowRegisterTest : public SensorRegisterTest
{
protected:
    GaugeFlowRegisterTest() : SensorRegisterTest(&gRegisterGaugeFlowTypes, {8, 9}) {}
};

} // namespace

TEST_F(GaugeFlowRegisterTest, CreateFeedSaveAndLoadBothTypes)
{
    clsSensors reg;
    clsSensor *fl = reg.Add(8, QStringLiteral("DIR0001"), QString());
    clsSensor *w2 = reg.Add(9, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(fl && w2);
    EXPECT_TRUE(fl->SensorID().startsWith(QStringLiteral("FL")));
    EXPECT_TRUE(w2->SensorID().startsWith(QStringLiteral("W2")));

    // A weir in metres, JIS formula, litres per minute; a gauge from the
    // installation level.
    auto &flow = dynamic_cast<clsSensor_Flow &>(*fl);
    flow.SetUnit(11);
    clsSensorPart *p = fl->Parts()->Item(1);
    p->setCoefficient(0.0001);
    p->setDepth(0.5);
    p->setParam1(0.3);
    p->setParam2(1.0);
    auto &level = dynamic_cast<clsSensor_WaterLevel2 &>(*w2);
    level.SetUnit(1);
    w2->Parts()->Item(1)->setStartJitu(12.5);
    w2->Parts()->Item(1)->setStartNama(1000);
    w2->Parts()->Item(1)->setCoefficient(0.01);

    const char *raw[] = {
        "2024/04/01 00:00,1000",
        "2024/04/01 00:10,OVERF",
        "2024/04/01 00:20,",
        "2024/04/01 00:30,abc",
        "2024/04/01 00:40,32001",
        "2024/04/01 00:50,1200,5",      // only the first raw cell counts
        "2024/03/31 23:50,-3000",
    };
    for (clsSensor *s : {fl, w2})
        ASSERT_TRUE(gFeedAndSave(*s, raw));
    ASSERT_TRUE(reg.SaveSensorList());

    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *fl2 = again.Item(fl->SensorID());
    clsSensor *w22 = again.Item(w2->SensorID());
    ASSERT_TRUE(fl2 && w22);
    ASSERT_TRUE(fl2->LoadSensorParameter());
    ASSERT_TRUE(w22->LoadSensorParameter());
    EXPECT_EQ(fl2->Unit(1), QStringLiteral("L/min"));
    EXPECT_EQ(w22->Unit(1), QStringLiteral("cm"));
    EXPECT_EQ(fl2->GetLastLine(false), fl->GetLastLine(false));
    EXPECT_EQ(w22->GetLastLine(false), QStringLiteral("2024/04/01 00:50,14.50"));

    clsCsvLines flData, w2Data;
    flData.setFileName(fl2->FileNameData());
    w2Data.setFileName(w22->FileNameData());
    ASSERT_TRUE(flData.LoadFromFile());
    ASSERT_TRUE(w2Data.LoadFromFile());
    const QStringList flRows = {
        "2024/03/31 23:50,0.00",
        "2024/04/01 00:00,4108.08",
        "2024/04/01 00:10,OVER_F",
        "2024/04/01 00:20,",
        "2024/04/01 00:30,#ERR",
        "2024/04/01 00:40,OVER_F",
        "2024/04/01 00:50,4839.93",     // head 0.32 m: K = 83.5533
    };
    EXPECT_EQ(flData.Rows(), flRows);
    const QStringList w2Rows = {
        "2024/03/31 23:50,-27.50",
        "2024/04/01 00:00,12.50",
        "2024/04/01 00:10,OVER_F",
        "2024/04/01 00:20,",
        "2024/04/01 00:30,#ERR",
        "2024/04/01 00:40,OVER_F",
        "2024/04/01 00:50,14.50",
    };
    EXPECT_EQ(w2Data.Rows(), w2Rows);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(GaugeFlowRegisterTest, WorkingCopiesCarryTheSettingsOnly)
{
    clsSensor_Flow fl;
    fl.setSensorID(QStringLiteral("FL0001"));
    fl.setName(QStringLiteral("堰"));
    fl.setFigureNum(3);
    fl.setIsUseAltitude(true);
    fl.setIsUseStartValue(false);
    fl.setBaseTime(*gMakeDateTime(2024, 3, 3));
    fl.SetUnit(10);
    fl.setFlowType(1);
    fl.setParamUnit(2);
    fl.setIsWebOutput(false);
    clsSensorPart *p = fl.Parts()->Item(1);
    p->setCoefficient(0.1);
    p->setZero(200);
    p->setDepth(250);
    p->setParam1(200);
    p->setParam2(600);
    p->setStartJitu(4);
    fl.LinkTms()->Add()->LinkChs().Add(1)->setLinkChNum(2);

    std::unique_ptr<clsSensor> c = gCreateSensorOfSameType(fl);
    ASSERT_TRUE(c);
    ASSERT_TRUE(gCopySensorSettings(fl, *c));
    auto &copy = dynamic_cast<clsSensor_Flow &>(*c);
    EXPECT_EQ(copy.SensorID(), QString());
    EXPECT_EQ(copy.Name(), QStringLiteral("堰"));
    EXPECT_EQ(copy.NumberFormat(), QStringLiteral("0.000"));
    EXPECT_TRUE(copy.IsUseAltitude());
    EXPECT_TRUE(copy.IsUseStartValue());
    EXPECT_TRUE(copy.IsWebOutput());
    EXPECT_EQ(copy.BaseTime(), fl.BaseTime());
    EXPECT_EQ(copy.GetUnit(), 10);
    EXPECT_EQ(copy.FlowType(), 1);
    EXPECT_EQ(copy.ParamUnit(), 2);
    const clsSensorPart *q = copy.Parts()->Item(1);
    EXPECT_EQ(q->Coefficient(), 0.1);
    EXPECT_EQ(q->Zero(), 200);
    EXPECT_EQ(q->Depth(), 250);
    EXPECT_EQ(q->Param1(), 200);
    EXPECT_EQ(q->Param2(), 600);
    EXPECT_EQ(q->StartJitu(), 0);
    EXPECT_EQ(copy.LinkTms()->Count(), 1);
    // The copy converts as the sensor it was copied from does.
    EXPECT_EQ(copy.ConvertNama(QStringLiteral("1200")), fl.ConvertNama(QStringLiteral("1200")));

    clsSensor_WaterLevel2 w2;
    w2.SetUnit(2);
    w2.setWLCalcType(1);
    w2.setBaseTime(*gMakeDateTime(2024, 3, 4));
    w2.setIsUseAltitude(true);
    clsSensorPart *r = w2.Parts()->Item(1);
    r->setCoefficient(0.5);
    r->setStartJitu(1.5);
    r->setStartNama(7);
    r->setDepth(2.5);
    r->setZero(9);
    std::unique_ptr<clsSensor> d = gCreateSensorOfSameType(w2);
    ASSERT_TRUE(gCopySensorSettings(w2, *d));
    auto &wcopy = dynamic_cast<clsSensor_WaterLevel2 &>(*d);
    EXPECT_EQ(wcopy.GetUnit(), 2);
    EXPECT_EQ(wcopy.WLCalcType(), 1);
    EXPECT_EQ(wcopy.BaseTime(), w2.BaseTime());
    EXPECT_FALSE(wcopy.IsUseAltitude());
    const clsSensorPart *s = wcopy.Parts()->Item(1);
    EXPECT_EQ(s->Coefficient(), 0.5);
    EXPECT_EQ(s->StartJitu(), 1.5);
    EXPECT_EQ(s->StartNama(), 7);
    EXPECT_EQ(s->Depth(), 2.5);
    EXPECT_EQ(s->Zero(), 9);
}
