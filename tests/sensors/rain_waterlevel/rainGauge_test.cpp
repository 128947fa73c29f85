/*
 * Checks a rain sensor as built, the way raw counts become rainfall, and what an alarm is given to
 * judge. A stored row has five values behind its time: the rainfall, two sums over fixed periods,
 * the continuous and the effective rainfall. Raw rows run through the whole path from count to
 * store, so rounding, range and markers are covered together. The last test shows that the alarm
 * works on the row as merged with the store.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"

#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

TEST(RainGauge, ConstructionValuesAndNames)
{
    clsSensor_Rain s;
    // The same object seen through the base class. The two views differ for IsUseStartValue, so it
    // matters which one is asked.
    const clsSensor &i = s;
    EXPECT_EQ(i.SensorType(), 5);
    EXPECT_EQ(i.SensorTypeName(), QStringLiteral("雨量計"));
    EXPECT_EQ(i.NameWithType(), QStringLiteral("（雨量計）"));
    EXPECT_EQ(i.NameColor(), 8388608);
    EXPECT_EQ(i.FigureNum(), 2);
    EXPECT_EQ(i.Parts()->Item(1)->Coefficient(), 0.5);
    EXPECT_EQ(s.RenzokuReset(), 2);
    EXPECT_EQ(s.RenzokuLimit(), 0);
    EXPECT_FALSE(s.RenzokuResetExecFlag());
    EXPECT_EQ(s.Hangenki(), 1.5);
    EXPECT_EQ(i.MoveSpeed1(), nullptr);
    EXPECT_EQ(i.MoveSpeed2(), nullptr);
    EXPECT_EQ(i.Cols(), 5);
    EXPECT_EQ(i.Col(1, 4), 4);
    EXPECT_EQ(i.WebDataTypePermissionNum(5), 255);
    // Without data the last line has the zero date and five empty values.
    EXPECT_EQ(i.GetLastLine(), QStringLiteral("1899/12/30 00:00,,,,,"));
    const char *names[] = {"測定値", "01時間雨量", "24時間雨量", "連続雨量", "実効雨量"};
    for (qint32 t = 1; t <= 5; ++t) {
        EXPECT_EQ(i.DataTypeName(t), QString::fromUtf8(names[t - 1]));
        EXPECT_EQ(i.Unit(t), QStringLiteral("mm"));
    }
    EXPECT_EQ(i.DataTypeName(6), QString());
    EXPECT_EQ(i.Unit(0), QString());
    EXPECT_EQ(i.HeaderName(1, 2, false), QStringLiteral("01時間雨量\r\n(mm)"));
    EXPECT_EQ(i.HeaderName(1, 6, true), QString());
    EXPECT_EQ(i.HeaderName(0, 1, false), QStringLiteral("雨量計"));
    EXPECT_EQ(i.GraphTypeCount(), 4);
    EXPECT_EQ(i.GraphTypeName(4), QStringLiteral("実効雨量グラフ"));
    EXPECT_EQ(i.GraphTypeName(5), QString());
    // Graph types 1 to 4 show the data type one higher; 0 and unknown ones such as 9 fall back to
    // the rainfall itself.
    const qint32 dataTypes[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {9, 1}};
    for (const auto &d : dataTypes)
        EXPECT_EQ(i.GraphTypeToDataType(d[0]), d[1]);
    // Through the interface the start-value flag is the cumulative flag.
    EXPECT_FALSE(i.IsUseStartValue());
    EXPECT_TRUE(s.OwnIsUseStartValue());
    s.setIsUseRuiseki(true);
    EXPECT_TRUE(i.IsUseStartValue());
    // No display option: shown and stored rows are the same.
    clsCsvLine row(QStringLiteral("2024/06/01 10:00,1.234,x,,OVERF,5"));
    i.CalcValue(row);
    i.ReCalcValue(row);
    EXPECT_EQ(row.Line(), QStringLiteral("2024/06/01 10:00,1.234,x,,OVERF,5"));
}

TEST(RainGauge, RawCountsBecomeRainfallByTheCoefficientAndMarkersStay)
{
    // A count of 3 gives 3 x 0.5 = 1.50. The count 32000 is still read, but x 10 it leaves the
    // value range, while 32001 is refused as a count although 16000.5 would fit. The 1.5 is read
    // as 2 and so gives 1.00.
    const struct { double coefficient; const char *raw, *rain; } cases[] = {
        {0.5, "3", "1.50"},
        {0.5, "-4", "-2.00"},
        {10, "32000", "OVER_F"},
        {0.5, "32001", "OVER_F"},
        {0.5, "OVERF", "OVER_F"},
        {0.5, "#ERR", "#ERR"},
        {0.5, "1.5", "1.00"},   // the raw parser rounds to a whole count
        {0.5, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        clsSensor_Rain s;
        s.Parts()->Item(1)->setCoefficient(c.coefficient);
        clsCsvLines buf;
        // The second raw value must not lengthen the stored row, which keeps its five commas.
        const QString raw = QStringLiteral("2024/06/01 10:05,") + QString::fromUtf8(c.raw) + QStringLiteral(",77");
        const QString stored = gFeedRawRow(s, buf, raw.toUtf8().constData());
        EXPECT_EQ(stored.section(QLatin1Char(','), 1, 1), QString::fromUtf8(c.rain));
        EXPECT_EQ(stored.count(QLatin1Char(',')), 5);
    }
}

TEST(RainGauge, TheAlarmSeesTheMergedRow)
{
    clsSensor_Rain s;
    // Sets 8 as the upper limit of level 1 for data type 2, the 1-hour rainfall.
    s.AlarmValues()->Add(1, 2)->setUpper(1, 8);
    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    clsCsvLines buf;
    buf.AddLine2(QStringLiteral("2024/06/01 10:00,5.00,9.00,,7.00,"));
    // The stored 1-hour rainfall 9.00 reaches the limit; the new row's own
    // values would not.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/06/01 10:00,2", &alarm), QStringLiteral("2024/06/01 10:00,5.00,9.00,,7.00,"));
    ASSERT_EQ(alarm.AlarmItems().Count(), 1);
    EXPECT_EQ(alarm.AlarmItems().Item(1)->Value(), QStringLiteral("9.00"));
    EXPECT_EQ(s.GetLastLine(), QStringLiteral("2024/06/01 10:00,5.00,9.00,,7.00,"));
}
