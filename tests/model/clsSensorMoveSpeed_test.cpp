/*
 * Checks how a move speed's unit and value become a display name, a suffix and a length in
 * minutes, and how the pair is kept in an INI section whose number the caller passes. A bad stored
 * value has to throw KvError and leave the object untouched.
 */
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "model/clsSensorMoveSpeed.h"

#include "TestDataDir.h"

#include <gtest/gtest.h>

TEST(clsSensorMoveSpeed, NamesSuffixesAndMinutes)
{
    // A value of 1 is left out of name and suffix; 0, negatives and larger values are shown.
    // Minutes are value times unit length: 7 x 1440 = 10080. Units other than "h" and "d", here
    // "w" and "H", count 43200 each.
    const struct { const char *unit; qint32 value; const char *name; const char *suffix; qint32 minutes; } cases[] = {
        {"h", 1, "時間変位", "h", 60},
        {"d", 7, "7日変位", "7d", 10080},
        {"m", 1, "月変位", "m", 43200},
        {"w", 2, "2月変位", "2w", 86400},
        {"H", 1, "月変位", "H", 43200},          // exact case: upper case counts as months
        {"h", 0, "0時間変位", "0h", 0},
        {"d", -3, "-3日変位", "-3d", -4320},
    };
    for (const auto &c : cases) {
        clsSensorMoveSpeed s;
        s.setUnit(QString::fromUtf8(c.unit));
        s.setValue(c.value);
        EXPECT_EQ(s.GetName(), QString::fromUtf8(c.name)) << c.unit << c.value;
        EXPECT_EQ(s.GetSuffix(), QString::fromUtf8(c.suffix)) << c.unit << c.value;
        EXPECT_EQ(s.GetValueByMinute(), c.minutes) << c.unit << c.value;
    }
    clsSensorMoveSpeed fresh;
    EXPECT_EQ(fresh.GetName(), "時間変位");
    EXPECT_EQ(fresh.GetSuffix(), "h");
    EXPECT_EQ(fresh.GetValueByMinute(), 60);
}

TEST(clsSensorMoveSpeed, WindowOverflowThrows)
{
    clsSensorMoveSpeed s;
    s.setUnit("m");
    // The product, 2,160,000,000, exceeds the qint32 maximum of 2,147,483,647.
    s.setValue(50000);   // 50000 x 43200 minutes
    EXPECT_THROW(s.GetValueByMinute(), KvError);
}

TEST(clsSensorMoveSpeed, ParametersKeepTheirDefaultsWithoutAFileAndRoundTripThroughTheirSection)
{
    TestDataDir dir;
    clsIniFile ini(dir.file("sensor.ini"));

    clsSensorMoveSpeed s;
    s.setUnit("d");
    s.setValue(3);
    s.LoadParameter(ini, 1);          // no file: defaults stay
    EXPECT_EQ(s.Unit(), "d");
    EXPECT_EQ(s.Value(), 3);

    EXPECT_TRUE(s.SaveParameter(ini, 2));
    const QString text = dir.readCp932("sensor.ini");
    EXPECT_TRUE(text.contains("[MoveSpeed2]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Unit=d")) << text.toStdString();
    EXPECT_TRUE(text.contains("Value=3")) << text.toStdString();

    clsSensorMoveSpeed back;
    back.LoadParameter(ini, 2);
    EXPECT_EQ(back.Unit(), "d");
    EXPECT_EQ(back.Value(), 3);
    EXPECT_EQ(ini.Section(), "MoveSpeed2");
}

TEST(clsSensorMoveSpeed, BadValueThrowsAndChangesNothing)
{
    TestDataDir dir;
    // Unit is valid in the first two sections, so a unit still at "h" after the throw shows that
    // nothing is assigned before the value has parsed. 3000000000 is numeric but does not fit
    // qint32.
    dir.writeCp932("sensor.ini", "[MoveSpeed1]\r\nUnit=m\r\nValue=abc\r\n[MoveSpeed2]\r\nUnit=m\r\nValue=3000000000\r\n"
                                 "[MoveSpeed3]\r\nValue=2.5\r\n");
    clsIniFile::ClearCache();
    clsIniFile ini(dir.file("sensor.ini"));
    for (qint16 i : {1, 2}) {
        clsSensorMoveSpeed s;
        EXPECT_THROW(s.LoadParameter(ini, i), KvError) << i;
        EXPECT_EQ(s.Unit(), "h");
        EXPECT_EQ(s.Value(), 1);
    }
    clsSensorMoveSpeed half;
    half.LoadParameter(ini, 3);       // halves go to the even neighbour
    EXPECT_EQ(half.Value(), 2);
}
