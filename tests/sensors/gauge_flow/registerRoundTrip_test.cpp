/*
 * Checks which values a working copy of a sensor takes over and which it leaves at their defaults.
 * For each of two sensor types the test fills a source, creates an empty sensor of the same type,
 * copies the settings across and compares them one by one. The source values differ from the
 * defaults wherever a field must not be copied, so a wrongly copied one shows up.
 */
#include "alarm/clsAlarmValues.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/gauge_flow/modGaugeFlowTypes.h"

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
    // The cast to a reference throws if the factory built another type, which fails the test.
    auto &copy = dynamic_cast<clsSensor_Flow &>(*c);
    EXPECT_EQ(copy.SensorID(), QString());
    EXPECT_EQ(copy.Name(), QStringLiteral("堰"));
    // The format follows from the copied number of decimals: 3 gives "0.000".
    EXPECT_EQ(copy.NumberFormat(), QStringLiteral("0.000"));
    EXPECT_TRUE(copy.IsUseAltitude());
    // The source has false here and for the web output, so true shows that neither flag was
    // copied.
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
    // The source holds 4; for this type the start value stays behind.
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
    // Unlike the flow sensor, this type does not pass on the altitude flag, which is true in the
    // source.
    EXPECT_FALSE(wcopy.IsUseAltitude());
    const clsSensorPart *s = wcopy.Parts()->Item(1);
    EXPECT_EQ(s->Coefficient(), 0.5);
    // Here the start values do belong to the settings and are copied, again unlike the flow
    // sensor.
    EXPECT_EQ(s->StartJitu(), 1.5);
    EXPECT_EQ(s->StartNama(), 7);
    EXPECT_EQ(s->Depth(), 2.5);
    EXPECT_EQ(s->Zero(), 9);
}
