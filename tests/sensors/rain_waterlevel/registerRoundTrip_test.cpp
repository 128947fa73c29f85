/*
 * Checks that a configured sensor can be duplicated through the factory functions. Each block
 * fills a sensor with non-default values, lets gCreateSensorOfSameType build an empty twin, and
 * then has gCopySensorSettings move the settings across. The twin is read back through its
 * concrete class, so both the generic settings and those special to rain or water level are
 * covered. The rain source and the water-level twin stay alive to the end, where they serve as the
 * mismatched pair.
 */
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"

#include "SensorRegisterTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class RainWaterLevelRegister : public SensorRegisterTest
{
protected:
    RainWaterLevelRegister() : SensorRegisterTest(&gRegisterRainWaterLevelTypes, {3, 5}) {}
};

} // namespace

TEST_F(RainWaterLevelRegister, SettingsCopiesAndSameTypeObjects)
{
    // The source gets values for everything the copy must carry, and also for the three things it
    // must leave behind, so a copy that took too much would show up below.
    clsSensor_Rain ra;
    ra.setName(QStringLiteral("R"));
    ra.setMemo(QStringLiteral("m"));
    ra.setNameColor(5);
    ra.setBaseTime(*gMakeDateTime(2024, 1, 1));
    ra.Parts()->Item(1)->setCoefficient(0.2);
    ra.setRenzokuReset(12);
    ra.setRenzokuLimit(0.5);
    ra.setRenzokuResetExecFlag(true);
    ra.setHangenki(24);
    ra.setIsAutoImport(true);
    ra.setSensorID(QStringLiteral("RA0007"));
    ra.LinkTms()->Add()->setLinkSerialNum(QStringLiteral("42"));
    ra.LastLine().setLine(QStringLiteral("2024/06/01 10:00,1.00,1.00,1.00,1.00,1.00"));

    auto copy = gCreateSensorOfSameType(ra);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(gCopySensorSettings(ra, *copy));
    // The cast is to a reference, so a twin of another class throws std::bad_cast here and ends
    // the test.
    const auto &rc = dynamic_cast<const clsSensor_Rain &>(*copy);
    EXPECT_EQ(rc.Name(), QStringLiteral("R"));
    EXPECT_EQ(rc.Memo(), QStringLiteral("m"));
    EXPECT_EQ(rc.NameColor(), 5);
    EXPECT_EQ(rc.BaseTime(), *gMakeDateTime(2024, 1, 1));
    EXPECT_EQ(rc.Parts()->Item(1)->Coefficient(), 0.2);
    EXPECT_EQ(rc.RenzokuReset(), 12);
    EXPECT_EQ(rc.RenzokuLimit(), 0.5);
    EXPECT_TRUE(rc.RenzokuResetExecFlag());
    EXPECT_EQ(rc.Hangenki(), 24);
    EXPECT_EQ(rc.LinkTms()->Count(), 1);
    // Never the identity, the import flag or the last line.
    EXPECT_EQ(rc.SensorID(), QString());
    EXPECT_FALSE(rc.IsAutoImport());
    EXPECT_EQ(rc.GetLastLine(), QStringLiteral("1899/12/30 00:00,,,,,"));

    clsSensor_WaterLevel wl;
    wl.setFigureNum(3);
    wl.setBaseTime(*gMakeDateTime(2024, 2, 2));
    // A type of 9 has to arrive as 9; the copy does not reduce it to 0 or 1.
    wl.setWLCalcType(9);
    wl.setIsUseAltitude(true);
    clsSensorPart *p = wl.Parts()->Item(1);
    // The part's values run from 2 to 7 without a repeat, so two swapped fields cannot cancel out.
    p->setCoefficient(2);
    p->setStartJitu(3);
    p->setStartNama(4);
    p->setDepth(5);
    p->setZero(6);
    p->setParam1(7);
    auto wcopy = gCreateSensorOfSameType(wl);
    ASSERT_TRUE(wcopy);
    ASSERT_TRUE(gCopySensorSettings(wl, *wcopy));
    const auto &wc = dynamic_cast<const clsSensor_WaterLevel &>(*wcopy);
    EXPECT_EQ(wc.FigureNum(), 3);
    EXPECT_EQ(wc.BaseTime(), *gMakeDateTime(2024, 2, 2));
    EXPECT_EQ(wc.WLCalcType(), 9);
    EXPECT_TRUE(wc.IsUseAltitude());
    const clsSensorPart *q = wc.Parts()->Item(1);
    EXPECT_EQ(q->Coefficient(), 2);
    EXPECT_EQ(q->StartJitu(), 3);
    EXPECT_EQ(q->StartNama(), 4);
    EXPECT_EQ(q->Depth(), 5);
    EXPECT_EQ(q->Zero(), 6);
    EXPECT_EQ(q->Param1(), 7);

    // A copy between two types is refused.
    EXPECT_ANY_THROW(gCopySensorSettings(ra, *wcopy));
}
