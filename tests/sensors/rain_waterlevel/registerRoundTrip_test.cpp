#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"

#include "SensorFeed.h"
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

// Sensors made by the register take raw rows, store them, save data,
// settings and the sensor list, and a second register reads all back.
TEST_F(RainWaterLevelRegister, CreateFeedSaveAndLoadBothTypes)
{
    clsSensors reg;
    clsSensor *ra = reg.Add(5, QStringLiteral("DIR0001"), QString());
    clsSensor *wl = reg.Add(3, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(ra && wl);
    EXPECT_TRUE(ra->SensorID().startsWith(QStringLiteral("RA")));
    EXPECT_TRUE(wl->SensorID().startsWith(QStringLiteral("WL")));
    auto &rain = dynamic_cast<clsSensor_Rain &>(*ra);
    auto &level = dynamic_cast<clsSensor_WaterLevel &>(*wl);
    rain.setName(QStringLiteral("雨量-1"));
    rain.setRenzokuResetExecFlag(true);
    level.setWLCalcType(1);
    level.Parts()->Item(1)->setDepth(20);
    level.Parts()->Item(1)->setZero(50);
    level.Parts()->Item(1)->setCoefficient(0.01);

    clsCsvLines rainBuf, levelBuf;
    rainBuf.setFileName(ra->FileNameData());
    levelBuf.setFileName(wl->FileNameData());
    // The flag waits for the first computed row (not the first row of the
    // empty store), which restarts the event with its own rain; 10:00 has
    // no earlier effective value, so its own 1-hour rainfall is one.
    gFeedRawRows(rain, rainBuf, {"2024/06/01 09:50,2", "2024/06/01 10:00,1", "2024/06/01 10:10,OVERF", "2024/06/01 10:20,0"});
    gFeedRawRows(level, levelBuf, {"2024/06/01 10:00,1050", "2024/06/01 10:10,#ERR"});
    EXPECT_FALSE(rain.RenzokuResetExecFlag());
    ASSERT_TRUE(rainBuf.SaveToFile(0));
    ASSERT_TRUE(levelBuf.SaveToFile(0));
    ASSERT_TRUE(ra->SaveSensorParameter());
    ASSERT_TRUE(wl->SaveSensorParameter());
    ASSERT_TRUE(reg.SaveSensorList());
    const QString raId = ra->SensorID();
    const QString wlId = wl->SensorID();

    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *ra2 = again.Item(raId);
    clsSensor *wl2 = again.Item(wlId);
    ASSERT_TRUE(ra2 && wl2);
    ASSERT_TRUE(ra2->LoadSensorParameter());
    ASSERT_TRUE(wl2->LoadSensorParameter());
    EXPECT_EQ(ra2->Name(), QStringLiteral("雨量-1"));
    EXPECT_FALSE(dynamic_cast<clsSensor_Rain &>(*ra2).RenzokuResetExecFlag());
    EXPECT_EQ(dynamic_cast<clsSensor_WaterLevel &>(*wl2).WLCalcType(), 1);
    EXPECT_EQ(ra2->GetLastLine(), QStringLiteral("2024/06/01 10:20,0.00,OVER_F,OVER_F,OVER_F,1.50"));
    EXPECT_EQ(wl2->GetLastLine(), QStringLiteral("2024/06/01 10:10,#ERR"));

    clsCsvLines rainData, levelData;
    rainData.setFileName(ra2->FileNameData());
    levelData.setFileName(wl2->FileNameData());
    ASSERT_TRUE(rainData.LoadFromFile());
    ASSERT_TRUE(levelData.LoadFromFile());
    EXPECT_EQ(rainData.Rows(), (QStringList{"2024/06/01 09:50,1.00,1.00,1.00,1.00,",
                                            "2024/06/01 10:00,0.50,1.50,1.50,0.50,1.50",
                                            "2024/06/01 10:10,OVER_F,OVER_F,OVER_F,OVER_F,",
                                            "2024/06/01 10:20,0.00,OVER_F,OVER_F,OVER_F,"}));
    EXPECT_EQ(levelData.Rows(), (QStringList{"2024/06/01 10:00,10.00", "2024/06/01 10:10,#ERR"}));
}

TEST_F(RainWaterLevelRegister, SettingsCopiesAndSameTypeObjects)
{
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
    wl.setWLCalcType(9);
    wl.setIsUseAltitude(true);
    clsSensorPart *p = wl.Parts()->Item(1);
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
