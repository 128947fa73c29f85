/*
 * Sets up one sensor of each temperature type, copies its settings to a new sensor of the same
 * type, and compares what arrived with what must stay at the default. Sources come from
 * gCreateSensor by type number, 7 for the borehole thermometer and 6 for the thermometer.
 * gCreateSensorOfSameType makes the empty target and gCopySensorSettings fills it. The target has
 * no ID after the copy.
 */
#include "alarm/clsAlarmValues.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/temperature/clsSensor_Temp2.h"
#include "sensors/temperature/modTemperatureTypes.h"

#include "SensorRegisterTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class TemperatureRegisterTest : public SensorRegisterTest
{
protected:
    // The registration function and the numbers 6 and 7 go to the base, since the tests create
    // their sensors by number.
    TemperatureRegisterTest() : SensorRegisterTest(&gRegisterTemperatureTypes, {6, 7}) {}
};

} // namespace

TEST_F(TemperatureRegisterTest, WorkingCopiesCarryTheSettingsOnly)
{
    std::unique_ptr<clsSensor> src = gCreateSensor(7);
    ASSERT_TRUE(src);
    // The reference cast throws if type 7 yields another class, which ends the test before wrong
    // members are used.
    auto &s = dynamic_cast<clsSensor_Temp2 &>(*src);
    s.setSensorID(QStringLiteral("T20007"));
    s.setName(QStringLiteral("孔1"));
    s.setMemo(QStringLiteral("m"));
    s.setNameColor(99);
    s.setBaseTime(*gMakeDateTime(2024, 1, 2, 3, 4));
    // Both switches are set against their defaults, so the copy can show that they were not
    // carried over.
    s.setIsAutoImport(true);
    s.setIsUseStartValue(false);
    s.SetSensorCount(4);
    for (clsSensorPart *p : *s.Parts()) {
        // Each point gets values derived from its index, so swapped or repeated points would be
        // noticed.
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
    // A new sensor starts with one point; the four found later come from the copy.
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
    // The serial number 42 reads back padded with zeros to six digits.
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
    // The 7 set on the source is not among the copied fields, so the copy keeps the default depth
    // 1.
    EXPECT_EQ(tpCopy->Parts()->Item(1)->Depth(), 1);
    EXPECT_EQ(tpCopy->BaseTime(), tp->BaseTime());
    EXPECT_FALSE(tpCopy->IsUseRuiseki());

    // A copy between sensors of two classes is refused.
    EXPECT_ANY_THROW(gCopySensorSettings(*tp, *copy));
}
