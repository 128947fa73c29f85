/*
 * Follows one measurement through the single-point sensors: a raw count becomes a formatted value,
 * gets two speed columns, lands in the row store and updates the sensor's last line. Further tests
 * take the same row from other sides: merging, alarm, grid recalculation, and the start value that
 * is taken off for display and added back for storing. Speeds look back at rows already stored, so
 * the order in which a test feeds its rows matters. The sensor holds the settings and the last
 * line, a clsCsvLines holds the rows.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

#include "FakeDataGrid.h"
#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

TEST(SinglePointTypes, NewSensorsOfBothTypesHaveTheirTypesDefaults)
{
    clsSensor_Sinsyuku ss;
    clsSensor_JibanKeisya jk;
    const struct { const clsSensorSinglePoint &s; qint32 type, figures, color; double coefficient; const char *format; } cases[] = {
        {ss, 4, 2, 32768, 0.1, "0.00"},
        {jk, 10, 1, 0, 1, "0.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.s.SensorType(), c.type);
        EXPECT_EQ(c.s.FigureNum(), c.figures);
        EXPECT_EQ(c.s.NumberFormat(), QString::fromUtf8(c.format));
        EXPECT_EQ(c.s.NameColor(), c.color);
        ASSERT_EQ(c.s.Parts()->Count(), 1);
        EXPECT_EQ(c.s.Parts()->Item(1)->Coefficient(), c.coefficient);
        EXPECT_EQ(c.s.MoveSpeed1()->GetSuffix(), QStringLiteral("h"));
        EXPECT_EQ(c.s.MoveSpeed2()->GetSuffix(), QStringLiteral("d"));
        EXPECT_TRUE(c.s.IsUseStartValue());
        EXPECT_TRUE(c.s.IsWebOutput());
        EXPECT_EQ(c.s.WebPermissionNum(), 255);
        EXPECT_EQ(c.s.WebDataTypePermissionNum(3), 255);
        EXPECT_EQ(c.s.Cols(), 3);
        EXPECT_EQ(c.s.DataTypeCount(), 3);
        EXPECT_EQ(c.s.GraphTypeCount(), 3);
        // Until a row arrives the last line carries the zero date and three empty cells.
        EXPECT_EQ(c.s.GetLastLine(false), QStringLiteral("1899/12/30 00:00,,,"));
    }
    EXPECT_EQ(jk.GetUnit(), 0);
    EXPECT_EQ(ss.NameWithType(), QStringLiteral("（伸縮計）"));
    jk.setName(QStringLiteral("G-1"));
    EXPECT_EQ(jk.NameWithType(), QStringLiteral("（地盤傾斜計）G-1"));
}

TEST(SinglePointTypes, OnePointWhateverTheCount)
{
    clsSensor_Sinsyuku s;
    s.LastLine().setLine(QStringLiteral("2024/01/01 00:00,1.00,2.00,3.00"));
    // The count widens the last line by three cells a point, but the sensor still has one part.
    // Going back to 1 cuts the line again.
    s.SetSensorCount(2);
    EXPECT_EQ(s.Parts()->Count(), 1);
    EXPECT_EQ(s.LastLine().Line(), QStringLiteral("2024/01/01 00:00,1.00,2.00,3.00,,,"));
    s.SetSensorCount(1);
    EXPECT_EQ(s.LastLine().Line(), QStringLiteral("2024/01/01 00:00,1.00,2.00,3.00"));
    // The point number 5 has no effect; the column follows from the data type.
    EXPECT_EQ(s.Col(5, 2), 2);
    EXPECT_EQ(s.SensorPartName(1), QString());
    s.Parts()->Clear();
    s.SetSensorCount(1);
    EXPECT_EQ(s.Parts()->Count(), 1);
}

TEST(SinglePointTypes, RawCountToValue)
{
    // count x coefficient - offset, range-checked, with the type's decimals.
    const struct { bool tilt; qint32 figures; double coefficient, offset; const char *raw, *value; } cases[] = {
        {false, 2, 0.1, 0, "1234", "123.40"},
        {false, 2, 0.1, 1.5, "1234", "121.90"},
        {false, 0, 0.1, 0, "1234", "123"},
        {false, 2, 10, 0, "32000", "OVER_F"},
        {false, 2, 3.1, -0.99, "32000", "99200.99"},
        {false, 2, 0.1, 0, "-32000", "-3200.00"},
        {false, 2, 0.1, 0, "OVERF", "OVER_F"},
        {false, 2, 0.1, 0, "32001", "OVER_F"},
        {false, 2, 0.1, 0, "abc", "#ERR"},
        {false, 2, 0.1, 0, "#ERR", "#ERR"},
        {false, 2, 0.1, 0, "", ""},
        {true, 1, 1, 0, "1234", "1234.0"},
        {true, 1, 10, 0, "32000", "OVER_F"},
        {true, 3, 0.001, 0.25, "-1000", "-1.250"},
    };
    clsSensor_Sinsyuku ss;
    clsSensor_JibanKeisya jk;
    for (const auto &c : cases) {
        // The cast gives both sides of ?: the base class, since neither sensor class converts to
        // the other.
        clsSensorSinglePoint &s = c.tilt ? static_cast<clsSensorSinglePoint &>(jk) : ss;
        s.setFigureNum(c.figures);
        s.Parts()->Item(1)->setCoefficient(c.coefficient);
        s.Parts()->Item(1)->setParam1(c.offset);
        EXPECT_EQ(s.ConvertNama(QString::fromUtf8(c.raw)), QString::fromUtf8(c.value)) << c.raw;
    }
}

// The first speed column is the value minus the earliest one within the last hour, the second the
// same over the last day.
TEST(SinglePointTypes, SpeedsAndMarkersOfImportedRows)
{
    clsSensor_Sinsyuku s;
    s.setBaseTime(*gMakeDateTime(2024, 1, 1, 0, 0));
    clsCsvLines buf;
    // Before BaseTime: no speeds.
    EXPECT_EQ(gFeedRawRow(s, buf, "2023/12/31 23:50,100"), QStringLiteral("2023/12/31 23:50,10.00,,"));
    // The first row from BaseTime on has no earlier row in its window.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:00,100"), QStringLiteral("2024/01/01 00:00,10.00,0.00,0.00"));
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:30,125"), QStringLiteral("2024/01/01 00:30,12.50,2.50,2.50"));
    // The hour back from 01:30 begins exactly at 00:30 and includes that row: 15.00 - 12.50 =
    // 2.50. The day reaches 00:00: 15.00 - 10.00 = 5.00.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 01:30,150"), QStringLiteral("2024/01/01 01:30,15.00,2.50,5.00"));
    // Markers fill all three columns; the speeds of the next row skip none.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 02:00,OVERF"), QStringLiteral("2024/01/01 02:00,OVER_F,OVER_F,OVER_F"));
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 02:10,abc"), QStringLiteral("2024/01/01 02:10,#ERR,#ERR,#ERR"));
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 02:20,"), QStringLiteral("2024/01/01 02:20,,,"));
    // 32000 is the largest count accepted. The hour begins at 01:30 with 15.00, giving 3185.00,
    // and the day at 00:00 with 10.00, giving 3190.00.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 02:30,32000"), QStringLiteral("2024/01/01 02:30,3200.00,3185.00,3190.00"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 02:30,3200.00,3185.00,3190.00"));

    // Actual values: column 1 written again with the number format.
    clsCsvLine jitu(QStringLiteral("2024/01/01 03:30,3210.5"));
    // An actual value skips the coefficient. AddByJitu rewrites the line passed in: 3210.50 less
    // the 3200.00 of 02:30 is 10.50, and less the 10.00 of 00:00 it is 3200.50.
    s.AddByJitu(buf, jitu, nullptr);
    EXPECT_EQ(jitu.Line(), QStringLiteral("2024/01/01 03:30,3210.50,10.50,3200.50"));
    clsCsvLine bad(QStringLiteral("2024/01/01 03:40,100000"));
    s.AddByJitu(buf, bad, nullptr);
    EXPECT_EQ(bad.Line(), QStringLiteral("2024/01/01 03:40,OVER_F,OVER_F,OVER_F"));
}

TEST(SinglePointTypes, MergeIntoAFilledRowAndTheAlarmSeesTheMergedRow)
{
    clsSensor_Sinsyuku s;
    s.setIsUseStartValue(true);
    s.Parts()->Item(1)->setStartJitu(10);
    s.AlarmValues()->Add(1, 1)->setUpper(1, 5);
    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    clsCsvLines buf;
    // A stored row with a value and an empty speed column.
    buf.AddLine2(QStringLiteral("2024/01/01 00:00,20.00,,1.00"));
    // A count of 50 converts to 5.00, but the merge only fills empty cells: 20.00 and 1.00 stay,
    // and the missing speed becomes 0.00, there being no earlier row.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:00,50", &alarm), QStringLiteral("2024/01/01 00:00,20.00,0.00,1.00"));
    // 20.00 - start value 10 reaches the limit 5; 5.00 (the new row) would not.
    ASSERT_EQ(alarm.AlarmItems().Count(), 1);
    EXPECT_EQ(alarm.AlarmItems().Item(1)->Value(), QStringLiteral("10.00"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,20.00,0.00,1.00"));
    // No alarm object: no check.
    gFeedRawRow(s, buf, "2024/01/01 00:10,500");
    // The row fed last stands at 50.00, which is 40.00 above the start value and over the limit,
    // yet no item is added.
    EXPECT_EQ(alarm.AlarmItems().Count(), 1);
}

TEST(SinglePointTypes, GridRecalculationReadsTheRowsShown)
{
    clsSensor_Sinsyuku s;
    s.setBaseTime(*gMakeDateTime(2024, 1, 1));
    FakeDataGrid grid{{"2024/01/01 00:00,1.00,,", "2024/01/01 00:30,2,,", "2024/01/01 01:00,3.5,x,y",
                   "2024/01/01 01:10,abc,1,2"}};
    s.GridReCalcLineOn(grid, 3);
    s.GridReCalcLineOn(grid, 4);
    // The hour back from 01:00 includes the row at 00:00, so both speeds are 3.50 - 1.00; x and y
    // are overwritten.
    EXPECT_EQ(grid.rows.at(2), QStringLiteral("2024/01/01 01:00,3.50,2.50,2.50"));
    EXPECT_EQ(grid.rows.at(3), QStringLiteral("2024/01/01 01:10,#ERR,#ERR,#ERR"));
    EXPECT_EQ(grid.rows.at(1), QStringLiteral("2024/01/01 00:30,2,,"));
}

TEST(SinglePointTypes, AnOlderRowLeavesTheLastLineAtTheNewest)
{
    clsSensor_JibanKeisya s;
    clsCsvLines buf;
    gFeedRawRow(s, buf, "2024/01/02 00:00,10");
    gFeedRawRow(s, buf, "2024/01/01 00:00,20");
    EXPECT_EQ(buf.Count(), 2);
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/02 00:00,10.0,0.0,0.0"));
    // A last line later than the store (kept in the settings) stays too.
    s.LastLine().setLine(QStringLiteral("2024/02/01 00:00,1.0,,"));
    gFeedRawRow(s, buf, "2024/01/03 00:00,30");
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/02/01 00:00,1.0,,"));
    // An empty line resets the date, so the next row counts as newer again. Its day window starts
    // at 2024/01/02 00:10 and misses the row of 00:00 with 10.0; the earliest row in it is
    // 2024/01/03 00:00 with 30.0, hence speed 0.0.
    s.SetLastLine(QString());
    gFeedRawRow(s, buf, "2024/01/03 00:10,30");
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/03 00:10,30.0,0.0,0.0"));
}

TEST(SinglePointTypes, StartValueOption)
{
    clsSensor_Sinsyuku s;
    s.Parts()->Item(1)->setStartJitu(10.5);
    // Only column 1 is shifted: 12.00 - 10.5 = 1.50. -99990.00 - 10.5 = -100000.5 leaves the range
    // and becomes a marker. Markers and empty cells pass through.
    const struct { const char *stored, *shown; } cases[] = {
        {"2024/01/01 00:00,12.00,1.00,-2.00", "2024/01/01 00:00,1.50,1.00,-2.00"},
        {"2024/01/01 00:00,OVER_F,OVER_F,OVER_F", "2024/01/01 00:00,OVER_F,OVER_F,OVER_F"},
        {"2024/01/01 00:00,,,", "2024/01/01 00:00,,,"},
        {"2024/01/01 00:00,#ERR,,", "2024/01/01 00:00,#ERR,,"},
        {"2024/01/01 00:00,-99990.00,,", "2024/01/01 00:00,OVER_F,,"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gCalcRow(s, QString::fromUtf8(c.stored), true), QString::fromUtf8(c.shown)) << c.stored;
    // With false the start value is added back, 1.50 + 10.5 = 12.00, which gives the row as it is
    // stored.
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,1.50,1.00,-2.00"), false),
              QStringLiteral("2024/01/01 00:00,12.00,1.00,-2.00"));
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,OVERF,x,"), false), QStringLiteral("2024/01/01 00:00,OVER_F,x,"));

    s.setIsUseStartValue(false);
    // With the option off the row comes back unchanged in both directions; 12 is not even given
    // its decimals.
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,12,x,"), true), QStringLiteral("2024/01/01 00:00,12,x,"));
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,12,x,"), false), QStringLiteral("2024/01/01 00:00,12,x,"));
}

TEST(SinglePointTypes, LastLineAsShownAndAsStored)
{
    clsSensor_Sinsyuku s;
    s.Parts()->Item(1)->setStartJitu(10.5);
    s.SetLastLine(QStringLiteral("2024/01/01 00:00,1.50,1.00,2.00"));   // as the grid shows it
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,12.00,1.00,2.00"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,1.50,1.00,2.00"));
    s.SetLastLine(QString());
    // An empty line clears the date only; the cells keep their values.
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("1899/12/30 00:00,12.00,1.00,2.00"));
    s.setIsUseStartValue(false);
    s.SetLastLine(QStringLiteral("2024/01/01 00:00,1.50"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,1.50,,"));
}

TEST(SinglePointTypes, ValuesAreRoundedToTheFiguresAndMarkersStay)
{
    clsSensor_Sinsyuku s;
    // -2.345 rounds away from zero to -2.35, and -0.04 gives 0.0 without a minus sign.
    const struct { qint32 figures; const char *in, *out; } cases[] = {
        {2, "abc", "#ERR"}, {2, "", ""}, {2, "100000", "OVER_F"}, {2, "OVERF", "OVER_F"},
        {2, "3", "3.00"}, {0, "3", "3"}, {2, "-2.345", "-2.35"}, {1, "-0.04", "0.0"},
    };
    for (const auto &c : cases) {
        s.setFigureNum(c.figures);
        EXPECT_EQ(s.FormatValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(SinglePointTypes, NamesUnitsAndHeaders)
{
    clsSensor_Sinsyuku s;
    s.setIsUseStartValue(false);
    EXPECT_EQ(s.DataTypeName(1), QStringLiteral("測定値"));
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(mm)"));
    s.setIsUseStartValue(true);
    EXPECT_EQ(s.DataTypeName(1), QStringLiteral("変位値"));
    EXPECT_EQ(s.HeaderName(1, 1, true), QStringLiteral("変位値\r\n(mm)"));
    EXPECT_EQ(s.DataTypeName(2), QStringLiteral("時間変位値"));
    EXPECT_EQ(s.DataTypeName(3), QStringLiteral("日変位値"));
    EXPECT_EQ(s.Unit(3), QStringLiteral("mm/d"));
    EXPECT_EQ(s.HeaderName(1, 3, false), QStringLiteral("日変位\r\n(mm/d)"));
    EXPECT_EQ(s.GraphTypeName(1), QStringLiteral("経時変化グラフ"));
    EXPECT_EQ(s.GraphTypeName(3), QStringLiteral("日変位グラフ"));
    s.MoveSpeed1()->setValue(6);
    EXPECT_EQ(s.DataTypeName(2), QStringLiteral("6時間変位値"));
    EXPECT_EQ(s.Unit(2), QStringLiteral("mm/6h"));
    EXPECT_EQ(s.GraphTypeName(2), QStringLiteral("6時間変位グラフ"));
    EXPECT_EQ(s.HeaderName(1, 2, false), QStringLiteral("6時間変位\r\n(mm/6h)"));
    // 0 and 4 lie just outside the valid types. Point 0 gives the type's name whatever the data
    // type or flag, and graph types other than 2 and 3 map to data type 1.
    for (qint32 t : {0, 1, 2, 3, 4}) {
        EXPECT_EQ(s.HeaderName(0, t, t % 2 == 0), QStringLiteral("伸縮計"));
        EXPECT_EQ(s.GraphTypeToDataType(t), t == 2 || t == 3 ? t : 1);
    }
    for (qint32 t : {0, 4}) {
        EXPECT_EQ(s.DataTypeName(t), QString());
        EXPECT_EQ(s.Unit(t), QString());
        EXPECT_EQ(s.HeaderName(1, t, false), QString());
        EXPECT_EQ(s.GraphTypeName(t), QString());
    }
}

TEST(SinglePointTypes, GroundTiltUnits)
{
    clsSensor_JibanKeisya s;
    // 7 and -1 are unknown codes. They are kept as set, with an empty text, which leaves only /h
    // of the speed unit.
    const struct { qint32 code; const char *text, *unit1, *unit2; } cases[] = {
        {0, "度", "度", "度/h"}, {1, "分", "分", "分/h"}, {2, "秒", "秒", "秒/h"}, {7, "", "", "/h"}, {-1, "", "", "/h"},
    };
    for (const auto &c : cases) {
        s.SetUnit(c.code);
        EXPECT_EQ(s.GetUnit(), c.code);
        EXPECT_EQ(clsSensor_JibanKeisya::GetUnitText(c.code), QString::fromUtf8(c.text));
        EXPECT_EQ(s.Unit(1), QString::fromUtf8(c.unit1));
        EXPECT_EQ(s.Unit(2), QString::fromUtf8(c.unit2));
    }
    // GetUnitText looks at its argument only.
    EXPECT_EQ(s.GetUnitText(1), QStringLiteral("分"));
    s.SetUnit(2);
    s.MoveSpeed1()->setValue(6);
    EXPECT_EQ(s.Unit(2), QStringLiteral("秒/6h"));
    EXPECT_EQ(s.Unit(0), QString());
    EXPECT_EQ(s.Unit(4), QString());
    s.SetUnit(0);
    s.setIsUseStartValue(false);
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(度)"));
    s.setIsUseStartValue(true);
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("変位値\r\n(度)"));
    EXPECT_EQ(s.HeaderName(0, 2, true), QStringLiteral("地盤傾斜計"));

    // The unit relabels; it converts nothing.
    clsCsvLines buf;
    s.setIsUseStartValue(false);
    gFeedRawRow(s, buf, "2024/01/01 00:00,1234");
    s.SetUnit(2);
    // The same count gives 1234.0 again and speeds of 0.0, where turning 度 into 秒 would multiply
    // by 3600.
    gFeedRawRow(s, buf, "2024/01/01 00:10,1234");
    EXPECT_EQ(buf.RowText(1), QStringLiteral("2024/01/01 00:00,1234.0,0.0,0.0"));
    EXPECT_EQ(buf.RowText(2), QStringLiteral("2024/01/01 00:10,1234.0,0.0,0.0"));
}

TEST(SinglePointTypes, WebPermissionBits)
{
    clsSensor_Sinsyuku s;
    EXPECT_TRUE(s.WebPermission(3));
    s.setWebPermission(3, false);
    // Bit 3 is worth 8: 255 - 8 = 247.
    EXPECT_EQ(s.WebPermissionNum(), 247);
    s.setWebPermission(3, true);
    EXPECT_EQ(s.WebPermissionNum(), 255);
    s.setWebDataTypePermission(3, 0, false);
    EXPECT_EQ(s.WebDataTypePermissionNum(3), 254);
    EXPECT_FALSE(s.WebDataTypePermission(3, 0));
}
