/*
 * Takes one sensor of each type through creation, raw input, saving and reloading, and checks the
 * final rows against values worked out separately. The first register writes the sensor list,
 * settings and data files; the second starts empty and gets its objects from those files. Both
 * share the data folder, and the settings cache is cleared between them so that the reload does
 * not rest on cached text.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "SensorFeed.h"
#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QtMath>

#include <gtest/gtest.h>

#include <ostream>

// A sensor made by the register takes raw rows, stores them, saves its data
// and settings, and a second register reads both back.
TEST(RegisterRoundTrip, CreateFeedSaveAndLoadBothTypes)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    clsIniFile::ClearCache();
    gRegisterTiltPipeStrainTypes();

    clsSensors reg;
    // Type number 2 gives a KS sensor and 1 a PH sensor; the full ids are left to the register, so
    // the test reads them back for the reload.
    clsSensor *ks = reg.Add(2, QStringLiteral("DIR0001"), QString());
    clsSensor *ph = reg.Add(1, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(ks && ph);
    EXPECT_TRUE(ks->SensorID().startsWith(QStringLiteral("KS")));
    EXPECT_TRUE(ph->SensorID().startsWith(QStringLiteral("PH")));

    ks->Parts()->Item(1)->setCoefficient(0.02);
    ks->Parts()->Item(1)->setParam1(0.5);
    ks->Parts()->Item(1)->setZero(100);
    ph->Parts()->Item(1)->setCoefficient(2.5);

    const char *raw[] = {"2024/04/01 00:00,150", "2024/04/01 12:00,200", "2024/04/02 00:00,#ERR"};
    for (clsSensor *s : {ks, ph})
        ASSERT_TRUE(gFeedAndSave(*s, raw));
    ASSERT_TRUE(reg.SaveSensorList());
    const QString ksId = ks->SensorID();
    const QString phId = ph->SensorID();

    // 1000 x 0.5 x sin((150 - 100) x 0.02 degrees), one decimal.
    const double v1 = 500 * std::sin(50 * 0.02 * 3.14159265358979 / 180);
    const double v2 = 500 * std::sin(100 * 0.02 * 3.14159265358979 / 180);
    const QString k1 = gFormatFixed(v1, 1), k2 = gFormatFixed(v2, 1);
    // Takes the difference of the one-decimal texts that the rows hold, not of v1 and v2: 17.4 -
    // 8.7 = 8.7.
    const QString kd = gFormatFixed(gTextToDouble(k2).value() - gTextToDouble(k1).value(), 1);

    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *ks2 = again.Item(ksId);
    clsSensor *ph2 = again.Item(phId);
    ASSERT_TRUE(ks2 && ph2);
    ASSERT_TRUE(ks2->LoadSensorParameter());
    ASSERT_TRUE(ph2->LoadSensorParameter());
    EXPECT_EQ(ks2->Parts()->Item(1)->Zero(), 100);
    EXPECT_EQ(ph2->Parts()->Item(1)->Coefficient(), 2.5);
    EXPECT_EQ(ks2->GetLastLine(false), QStringLiteral("2024/04/02 00:00,#ERR,#ERR,#ERR"));

    clsCsvLines ksData, phData;
    ksData.setFileName(ks2->FileNameData());
    phData.setFileName(ph2->FileNameData());
    ASSERT_TRUE(ksData.LoadFromFile());
    ASSERT_TRUE(phData.LoadFromFile());
    ASSERT_EQ(ksData.Count(), 3);
    EXPECT_EQ(ksData.RowText(1), QStringLiteral("2024/04/01 00:00,") + k1 + QStringLiteral(",0.0,0.0"));
    // Within a day of the first row: speed 1 (one day) and speed 2 (one month) both compare with it.
    EXPECT_EQ(ksData.RowText(2), QStringLiteral("2024/04/01 12:00,") + k2 + QLatin1Char(',') + kd + QLatin1Char(',') + kd);
    // 150 x 2.5 = 375 and 200 x 2.5 = 500, so both speeds of row 2 are 125; #ERR in row 3 passes
    // into the value and both speeds.
    EXPECT_EQ(phData.RowText(1), QStringLiteral("2024/04/01 00:00,375,0,0"));
    EXPECT_EQ(phData.RowText(2), QStringLiteral("2024/04/01 12:00,500,125,125"));
    EXPECT_EQ(phData.RowText(3), QStringLiteral("2024/04/02 00:00,#ERR,#ERR,#ERR"));
    // The data folder setting is global, so it is cleared before dir goes out of scope.
    gSetDataDir(QString());
}
