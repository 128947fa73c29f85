// The test sensor type: that it works through the interface and the
// factory, so that the register's and the store's tests can lean on it.

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/modSensorFactory.h"

#include "TestDataDir.h"
#include "clsSensorTest.h"

#include <gtest/gtest.h>

TEST(clsSensorTest, WorksThroughTheFactoryAndRoundTripsItsSettings)
{
    TestDataDir dir;
    // The data folder and the type registry are global, so both are set before a sensor is created
    // and undone at the end.
    gSetDataDir(dir.path());
    clsIniFile::ClearCache();
    clsSensorTest::Layout layout;
    layout.points = 2;
    layout.moveSpeeds = true;
    clsSensorTest::Register(layout);

    std::unique_ptr<clsSensor> s = gCreateSensor(99);
    ASSERT_TRUE(s);
    s->setSensorID("AY0001");
    s->setName("B-1");
    s->setFigureNum(2);
    // Only point 2 is scaled: its raw 30 is stored as 15, while point 1 keeps its 100.
    s->Parts()->Item(2)->setCoefficient(0.5);
    s->MoveSpeed1()->setValue(7);
    ASSERT_TRUE(s->CreateDataDir());
    EXPECT_EQ(s->NameWithType(), "（テスト計）B-1");
    EXPECT_EQ(s->Cols(), 2);

    clsCsvLines store;
    clsCsvLine raw("2024/01/01 10:00,100,OVERF");
    s->AddByNama(store, raw, nullptr);
    clsCsvLine raw2("2024/01/01 11:00,100,30");
    s->AddByNama(store, raw2, nullptr);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.RowText(1), "2024/01/01 10:00,100,OVER_F");
    EXPECT_EQ(s->GetLastLine(), "2024/01/01 11:00,100,15");
    // 1.005 lies slightly below its decimal value in binary, so 1.01 requires rounding by the
    // decimal digits.
    EXPECT_EQ(s->FormatValue("1.005"), "1.01");
    EXPECT_EQ(s->FormatValue("abc"), "#ERR");
    ASSERT_TRUE(s->SaveSensorParameter());

    std::unique_ptr<clsSensor> back = gCreateSensor(99);
    // The ID is set before loading because it tells the new object whose settings and data to
    // read.
    back->setSensorID("AY0001");
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->Name(), "B-1");
    EXPECT_EQ(back->FigureNum(), 2);
    EXPECT_EQ(back->Parts()->Item(2)->Coefficient(), 0.5);
    EXPECT_EQ(back->MoveSpeed1()->Value(), 7);
    EXPECT_EQ(back->GetLastLine(), "2024/01/01 11:00,100,15");

    std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*back);
    // The ID stays behind when settings are copied; otherwise two sensors would claim the same
    // data folder.
    ASSERT_TRUE(gCopySensorSettings(*back, *copy));
    EXPECT_EQ(copy->Name(), "B-1");
    EXPECT_EQ(copy->SensorID(), "");

    clsSensorTest::Unregister();
    gSetDataDir(QString());
}
