/*
 * Checks the alarm limits of a sensor and the comparison of measured rows with them. A
 * clsAlarmValue holds the limits of one point and data type, with one step fewer than there are
 * alarm levels, and clsAlarmValues keeps these values sorted and stores them in the sensor's ini
 * file. gCheckAlarmLine compares a row with the limits, adds a hit to the alarm for each step
 * newly passed and raises the level on the value. Water level sensors get their own tests, because
 * their stored depths can be shown and checked as elevations.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "model/clsCsvLine.h"
#include "model/clsSensorBase.h"
#include "model/clsSensorParts.h"

#include "AlarmTest.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>

namespace {

// Three levels: step 1 upper 10 / lower -10, step 2 upper 20 / lower -20.
class AlarmCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With monitoring off gCheckAlarmLine checks nothing, so every test of this fixture needs
        // the switch on.
        m_alarm.setIsUseAlarm(true);
        for (int i = 0; i < 3; ++i)
            m_alarm.AlarmLevels().Add();
        m_value = m_sensor.AlarmValues()->Add(1, 1);
        // Three levels make two steps. The sync comes before the limits so that step 2 is there to
        // take its pair.
        m_value->SyncToAlarmLevels(3);
        m_value->setUpper(1, 10);
        m_value->setLower(1, -10);
        m_value->setUpper(2, 20);
        m_value->setLower(2, -20);
    }
    void check(const char *cell)
    {
        // The time is column 0 of the row, and column 1 is the cell of point 1, data type 1, which
        // m_value watches.
        gCheckAlarmLine(m_sensor, clsCsvLine(QStringLiteral("2024/01/01 10:00,") + QString::fromUtf8(cell)), &m_alarm);
    }

    // Declared before the alarm and so destroyed after it, because the hits in the alarm hold a
    // pointer to this sensor.
    AlarmTestSensor m_sensor;
    clsAlarm m_alarm;
    // Points into the sensor's own list of values; the fixture does not own it.
    clsAlarmValue *m_value = nullptr;
};

} // namespace

TEST(AlarmValues, SortedPairsAndLookups)
{
    clsAlarmValues values;
    values.Add(1, 1);
    values.Add(3, 1);
    values.Add(1, 2);
    ASSERT_NE(values.Add(2, 1), nullptr);
    // The pair is already in the list, so Add refuses it with a null pointer and the count stays
    // at 4.
    EXPECT_EQ(values.Add(1, 2), nullptr);
    ASSERT_EQ(values.Count(), 4);
    // The order is by data type first and point second: (1,1), (2,1), (3,1), (1,2). So the late
    // (2,1) is item 2 and the only pair of data type 2 comes last.
    EXPECT_EQ(values.Item(2)->SensorNum(), 2);
    EXPECT_EQ(values.Item(3)->SensorNum(), 3);
    EXPECT_EQ(values.Item(4)->DataType(), 2);
    EXPECT_EQ(values.ItemEx(3, 1), values.Item(3));
    EXPECT_EQ(values.ItemEx(3, 2), nullptr);
    // Neither the pair nor the position exists, and both calls leave the list as it is.
    values.RemoveEx(9, 9);
    values.Remove(9);
    EXPECT_EQ(values.Count(), 4);

    clsAlarmValue *v = values.Item(1);
    // A step without a limit has an empty text, while its number is the NoLimit marker.
    EXPECT_EQ(v->UpperByText(1), QString());
    EXPECT_EQ(v->Upper(2), clsAlarmValue::NoLimit);

    // Keys run the numbers together: (10, 2) and (1, 02) stay apart from
    // (1, 2) and (10, 2) once removed can be added again.
    EXPECT_EQ(clsAlarmValues::Key(10, 2), QStringLiteral("10-2"));
    ASSERT_NE(values.Add(10, 2), nullptr);
    EXPECT_EQ(values.ItemEx(10, 2)->SensorNum(), 10);
    EXPECT_EQ(values.ItemEx(1, 2)->SensorNum(), 1);
    // One pair is removed by its key and one by its position, and the lookup must forget both; a
    // stale entry would make the later Add of (10, 2) return null.
    values.RemoveEx(10, 2);
    values.Remove(1);
    EXPECT_EQ(values.ItemEx(10, 2), nullptr);
    EXPECT_EQ(values.ItemEx(1, 1), nullptr);
    EXPECT_NE(values.Add(10, 2), nullptr);
    values.Clear();
    EXPECT_EQ(values.ItemEx(10, 2), nullptr);
    EXPECT_NE(values.Add(10, 2), nullptr);
}

TEST(AlarmValues, SyncKeepsStepsAndCapsTheLevel)
{
    clsAlarmValue v;
    v.SyncToAlarmLevels(3);
    v.setUpper(1, 10);
    v.setLower(1, -10);
    v.setUpper(2, 7.5);
    // Five levels give four steps. Growing the list keeps the limits already set and fills the new
    // steps with NoLimit.
    v.SyncToAlarmLevels(5);
    ASSERT_EQ(v.StepCount(), 4);
    EXPECT_EQ(v.Upper(1), 10);
    EXPECT_EQ(v.Upper(2), 7.5);
    EXPECT_EQ(v.Upper(4), clsAlarmValue::NoLimit);
    EXPECT_EQ(v.UpperByText(2), QStringLiteral("7.5"));

    v.setLevel(5);
    // With three levels left, level 5 is pulled down to 3 and the steps above 2 go. A count of 0
    // still leaves one step.
    v.SyncToAlarmLevels(3);
    EXPECT_EQ(v.StepCount(), 2);
    EXPECT_EQ(v.Level(), 3);
    v.SyncToAlarmLevels(0);
    EXPECT_EQ(v.StepCount(), 1);
}

TEST(AlarmValues, WaterLevelAltitudePresentsElevations)
{
    AlarmTestSensor s(3);
    // Parameter 1 is the reference height, and an elevation is that height less the stored depth:
    // 120.5 - 3.5 = 117.
    s.Parts()->Item(1)->setParam1(120.5);
    clsAlarmValue *v = s.AlarmValues()->Add(1, 1);
    v->setUpper(1, 3.5);
    s.setIsUseAltitude(true);
    EXPECT_EQ(v->Upper(1), 117);
    EXPECT_EQ(v->UpperByText(1), QStringLiteral("117"));
    // With the option on, the number given is an elevation, so a depth of 120.5 - 118 = 2.5 is
    // stored.
    v->setUpper(1, 118);
    s.setIsUseAltitude(false);
    EXPECT_EQ(v->Upper(1), 2.5);
    s.setIsUseAltitude(true);
    // The marker passes through unconverted in both directions; otherwise a missing limit would
    // turn into a real elevation.
    v->setUpper(1, clsAlarmValue::NoLimit);
    EXPECT_EQ(v->Upper(1), clsAlarmValue::NoLimit);
}

TEST(AlarmValues, FileRoundTripAndFailures)
{
    TestDataDir dir;
    clsIniFile::ClearCache();
    clsIniFile ini(dir.file("sensor.ini"));

    // ParamCount=2 means three levels, which caps the stored Level=7 at 3. Upper2 and the lower
    // limits have no keys and read as NoLimit.
    dir.writeCp932("sensor.ini", QStringLiteral("[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n"
                                                "[AlarmValue1]\r\nSensorNum=2\r\nDataType=3\r\nLevel=7\r\n"
                                                "ParamCount=2\r\nUpper1=5\r\n"));
    clsAlarmValues values;
    values.LoadAlarmValues(ini);
    ASSERT_EQ(values.Count(), 1);
    clsAlarmValue *v = values.Item(1);
    EXPECT_EQ(v->SensorNum(), 2);
    EXPECT_EQ(v->DataType(), 3);
    EXPECT_EQ(v->Level(), 3);
    EXPECT_EQ(v->Upper(1), 5);
    EXPECT_EQ(v->Upper(2), clsAlarmValue::NoLimit);
    EXPECT_EQ(v->Lower(1), clsAlarmValue::NoLimit);

    v->setIsBadStatus(true);
    v->setLower(2, -0.25);
    ASSERT_TRUE(values.SaveAlarmValues(ini));
    clsAlarmValues back;
    back.LoadAlarmValues(ini);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_TRUE(back.Item(1)->IsBadStatus());
    EXPECT_EQ(back.Item(1)->Lower(2), -0.25);
    EXPECT_EQ(back.Item(1)->Level(), 3);

    // In turn: a count that is no number, an empty level, a switch that does not read, a limit
    // that is no number, and the same pair stored twice. Loading reports each by throwing KvError
    // and not by a return value.
    const char *bad[] = {
        "[AlarmValuesSetting]\r\nAlarmValueCount=x\r\n",
        "[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n[AlarmValue1]\r\nLevel=\r\n",
        "[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n[AlarmValue1]\r\nIsBadStatus=maybe\r\n",
        "[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n[AlarmValue1]\r\nParamCount=1\r\nLower1=low\r\n",
        "[AlarmValuesSetting]\r\nAlarmValueCount=2\r\n[AlarmValue1]\r\nSensorNum=1\r\n[AlarmValue2]\r\nSensorNum=1\r\n",
    };
    for (const char *text : bad) {
        dir.writeCp932("sensor.ini", QString::fromUtf8(text));
        // The same path is written again for each text, so the cached content has to go first.
        clsIniFile::ClearCache();
        clsAlarmValues list;
        EXPECT_THROW(list.LoadAlarmValues(ini), KvError) << text;
    }

    // A save alone reports a file that could not be written.
    clsIniFile missing(dir.file("no_such_folder/sensor.ini"));
    EXPECT_FALSE(values.SaveAlarmValues(missing));
}

TEST_F(AlarmCheckTest, LimitsRaiseLevelsStepByStep)
{
    // Reaching a limit is enough, 10 against an upper limit of 10. The value rises to level 2,
    // while the hit records level 1, the one before the rise.
    check("10");
    ASSERT_EQ(m_alarm.AlarmItems().Count(), 1);
    EXPECT_EQ(m_value->Level(), 2);
    const clsAlarmItem *hit = m_alarm.AlarmItems().Item(1);
    EXPECT_EQ(hit->Level(), 1);
    EXPECT_EQ(hit->UL(), QStringLiteral("U"));
    EXPECT_EQ(hit->AlarmValue(), QStringLiteral("10"));
    EXPECT_EQ(hit->Value(), QStringLiteral("10"));
    EXPECT_EQ(hit->DateTimeText(), QStringLiteral("2024/01/01 10:00"));
    EXPECT_EQ(hit->Sensor(), &m_sensor);

    // Back to level 1, because a step already passed gives no new hit.
    m_value->setLevel(1);
    m_alarm.AlarmItems().Clear();
    // 25 passes 10 and 20 in a single row, which gives one hit per step and takes the value from
    // level 1 to 3. The 30 after it finds no step left and adds nothing.
    check("25");
    ASSERT_EQ(m_alarm.AlarmItems().Count(), 2);
    EXPECT_EQ(m_alarm.AlarmItems().Item(2)->Level(), 2);
    EXPECT_EQ(m_value->Level(), 3);
    check("30");
    EXPECT_EQ(m_alarm.AlarmItems().Count(), 2);

    m_value->setLevel(1);
    m_alarm.AlarmItems().Clear();
    // -15 passes only the lower limit of step 1. The -5 that follows is back within the limits,
    // but the level stays at 2: checking a row never lowers it.
    check("-15");
    check("-5");
    ASSERT_EQ(m_alarm.AlarmItems().Count(), 1);
    EXPECT_EQ(m_alarm.AlarmItems().Item(1)->UL(), QStringLiteral("L"));
    EXPECT_EQ(m_value->Level(), 2);
}

TEST_F(AlarmCheckTest, MarkersSetBadStatusOnceAndEmptyCellsNothing)
{
    check("");
    EXPECT_EQ(m_alarm.AlarmItems().Count(), 0);
    // OVERF marks the value and adds a hit of type 1. The #ERR after it finds the mark already set
    // and adds no second hit, and the normal 5 later does not clear the mark.
    check("OVERF");
    check("#ERR");
    ASSERT_EQ(m_alarm.AlarmItems().Count(), 1);
    EXPECT_EQ(m_alarm.AlarmItems().Item(1)->AlarmType(), 1);
    EXPECT_TRUE(m_value->IsBadStatus());
    EXPECT_TRUE(m_alarm.IsBadStatusOccur());
    check("5");
    EXPECT_TRUE(m_value->IsBadStatus());
}

TEST_F(AlarmCheckTest, ChecksTheDisplayedCopyAndOnlyWhenMonitoring)
{
    const clsCsvLine row(QStringLiteral("2024/01/01 10:00,-95"));
    // The shown 5 lies between -10 and 10, so there is no hit, although the raw -95 would pass
    // both lower limits. The row itself must still read -95 afterwards, since the start value is
    // applied to a copy.
    m_sensor.setIsUseStartValue(true);   // shows -95 as 5
    gCheckAlarmLine(m_sensor, row, &m_alarm);
    EXPECT_EQ(m_alarm.AlarmItems().Count(), 0);
    EXPECT_EQ(row.Item(1), QStringLiteral("-95"));

    m_sensor.setIsUseStartValue(false);
    gCheckAlarmLine(m_sensor, row, nullptr);
    m_alarm.setIsUseAlarm(false);
    gCheckAlarmLine(m_sensor, row, &m_alarm);
    EXPECT_EQ(m_alarm.AlarmItems().Count(), 0);
    m_alarm.setIsUseAlarm(true);
    gCheckAlarmLine(m_sensor, row, &m_alarm);   // -95 passes both lower steps
    EXPECT_EQ(m_alarm.AlarmItems().Count(), 2);
}

// A borehole water level: read as depths (altitude option off) a smaller
// number is a higher water level and the senses turn round; read as
// elevations (reference 12345.6) the ordinary senses apply, and a limit
// meets the row value that stands for it exactly. Limits: upper 2.0 /
// lower 5.0 and upper 0.3 / lower 5.0 as depths.
TEST(AlarmCheck, WaterLevelSensesByAltitudeOption)
{
    // As depths, 1.5 is less than the upper limit 2 and gives U, while 6 exceeds the lower limit 5
    // and gives L. As elevations the limits become 12345.6 - 0.3 = 12345.3 and 12345.6 - 5 =
    // 12340.6; both cells equal their limit exactly and still hit.
    const struct {
        bool altitude;
        double upper;
        const char *cell, *ul, *limit;
    } cases[] = {
        {false, 2.0, "1.5", "U", "2"},      {false, 2.0, "6.0", "L", "5"},      {false, 2.0, "3.0", "", ""},
        {true, 0.3, "12345.3", "U", "12345.3"}, {true, 0.3, "12340.6", "L", "12340.6"}, {true, 0.3, "12343", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        AlarmTestSensor s(3);
        s.Parts()->Item(1)->setParam1(12345.6);
        clsAlarm alarm;
        alarm.setIsUseAlarm(true);
        alarm.AlarmLevels().Add();
        alarm.AlarmLevels().Add();
        clsAlarmValue *v = s.AlarmValues()->Add(1, 1);
        // The limits are set while the altitude option is off, so they are stored as depths. After
        // switching it on, the same numbers would be taken as elevations.
        v->setUpper(1, c.upper);
        v->setLower(1, 5.0);
        s.setIsUseAltitude(c.altitude);
        gCheckAlarmLine(s, clsCsvLine(QStringLiteral("2024/01/01 10:00,") + QString::fromUtf8(c.cell)), &alarm);
        if (*c.ul) {
            ASSERT_EQ(alarm.AlarmItems().Count(), 1);
            EXPECT_EQ(alarm.AlarmItems().Item(1)->UL(), QString::fromUtf8(c.ul));
            EXPECT_EQ(alarm.AlarmItems().Item(1)->AlarmValue(), QString::fromUtf8(c.limit));
        } else {
            EXPECT_EQ(alarm.AlarmItems().Count(), 0);
        }
    }
}

TEST(AlarmLevels, DefaultNamesInFullWidthDigits)
{
    clsAlarmLevels levels;
    for (int i = 0; i < 10; ++i)
        levels.Add();
    EXPECT_EQ(levels.Item(1)->Name(), QStringLiteral("警戒レベル１"));
    EXPECT_EQ(levels.Item(10)->Name(), QStringLiteral("警戒レベル１０"));
    levels.Remove();
    EXPECT_EQ(levels.Count(), 9);
}

// Reading a limit as an elevation and storing it back keeps the stored
// depth to the last bit, and the elevation is the decimal number a row
// would hold; outside the actual range both directions give 99999.
TEST(AlarmValues, WaterLevelElevationsRoundTripAndOutOfRange)
{
    // Each elevation is the reference less the depth, for example 100.1 - 0.3 = 99.8 and 0 -
    // (-2.5) = 2.5. The comparisons are exact, so a rounding error left over from binary
    // subtraction would fail them.
    const struct { double p, depth, elevation; } cases[] = {
        {120.5, 3.5, 117},     {100.1, 0.3, 99.8},     {12345.6, 0.3, 12345.3}, {-50.25, 1.1, -51.35},
        {0.7, 0.1, 0.6},       {35.7, 1.23, 34.47},    {250.15, 12.35, 237.8},  {0, -2.5, 2.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.p);
        AlarmTestSensor s(3);
        s.Parts()->Item(1)->setParam1(c.p);
        clsAlarmValue *v = s.AlarmValues()->Add(1, 1);
        v->setUpper(1, c.depth);
        v->setLower(1, c.depth);
        s.setIsUseAltitude(true);
        EXPECT_EQ(v->Upper(1), c.elevation);
        // Writes back the very number that was read, as a user would who saves without a change;
        // the stored depth must come out as it was.
        v->setUpper(1, v->Upper(1));
        v->setLower(1, v->Lower(1));
        s.setIsUseAltitude(false);
        EXPECT_EQ(v->Upper(1), c.depth);
        EXPECT_EQ(v->Lower(1), c.depth);
    }

    AlarmTestSensor s(3);
    s.Parts()->Item(1)->setParam1(50000);
    clsAlarmValue *v = s.AlarmValues()->Add(1, 1);
    v->SyncToAlarmLevels(3);
    v->setUpper(1, -60000);   // 110000 above the reference
    v->setUpper(2, -49999);   // 99999 exactly: still in range
    s.setIsUseAltitude(true);
    // The first limit gives 99999 because 50000 + 60000 is out of range, the second because 50000
    // + 49999 is just that number, so the two cannot be told apart by what they return.
    EXPECT_EQ(v->Upper(1), 99999);
    EXPECT_EQ(v->UpperByText(1), QStringLiteral("99999"));
    EXPECT_EQ(v->Upper(2), 99999);
    v->setLower(1, -50000);   // would store a depth of 100000
    v->setLower(2, 100);
    // Switched off to see what was stored: 50000 + 50000 = 100000 is out of range and became
    // 99999, while elevation 100 became a depth of 50000 - 100 = 49900.
    s.setIsUseAltitude(false);
    EXPECT_EQ(v->Lower(1), 99999);
    EXPECT_EQ(v->Lower(2), 49900);
}

TEST(AlarmValues, HandEditedLevelsAndStepCounts)
{
    TestDataDir dir;
    clsIniFile::ClearCache();
    clsIniFile ini(dir.file("sensor.ini"));
    const QString head = QStringLiteral("[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n[AlarmValue1]\r\n");

    // Below 1 reads as 1, with and without stored steps.
    for (const char *keys : {"Level=0\r\n", "Level=-3\r\nParamCount=2\r\n"}) {
        dir.writeCp932("sensor.ini", head + QString::fromUtf8(keys));
        clsIniFile::ClearCache();
        clsAlarmValues values;
        values.LoadAlarmValues(ini);
        EXPECT_EQ(values.Item(1)->Level(), 1) << keys;
    }
    // No file can make a value of more steps than there are levels.
    dir.writeCp932("sensor.ini", head + QStringLiteral("ParamCount=9\r\nUpper9=4\r\n"));
    clsIniFile::ClearCache();
    clsAlarmValues nine;
    nine.LoadAlarmValues(ini);
    // Ten levels at most means nine steps at most, so ParamCount=9 is the largest count that
    // loads, and its last limit is read as well.
    EXPECT_EQ(nine.Item(1)->StepCount(), 9);
    EXPECT_EQ(nine.Item(1)->Upper(9), 4);
    // One above the largest count, a negative one and a huge one are all refused with KvError, not
    // cut down to nine.
    for (const char *count : {"ParamCount=10\r\n", "ParamCount=-1\r\n", "ParamCount=2000000000\r\n"}) {
        dir.writeCp932("sensor.ini", head + QString::fromUtf8(count));
        clsIniFile::ClearCache();
        clsAlarmValues values;
        EXPECT_THROW(values.LoadAlarmValues(ini), KvError) << count;
    }
}
