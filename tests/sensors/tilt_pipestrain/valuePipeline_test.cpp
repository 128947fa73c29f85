/*
 * Follows measured values through the two sensor types: from a raw count to a converted value,
 * into the row store with its two speeds, on to the last line and the alarm check, and out to the
 * displayed form. The layout tests come first, because columns, labels and formats decide where
 * and how a value appears. A row holds its time, then one group of columns for each data type:
 * value, speed 1 and speed 2. The markers OVER_F and #ERR travel in the cells in place of numbers.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "core/KvError.h"
#include "core/modDateText.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include "FakeDataGrid.h"
#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// With true, gCalcRow turns a stored row into the displayed one: start values off, then sums over
// depth. The function below passes false and goes back the other way.
QString calc(const clsSensor &s, const char *line) { return gCalcRow(s, QString::fromUtf8(line), true); }
QString recalc(const clsSensor &s, const QString &line) { return gCalcRow(s, line, false); }


} // namespace

TEST(SensorLayout, ColumnsGroupedByDataType)
{
    clsSensor_Keisya s;
    s.SetSensorCount(3);
    EXPECT_EQ(s.Cols(), 9);
    // The column is (type - 1) x points + point, so point 2 of type 3 gives 2 x 3 + 2 = 8. Point 0
    // and type 0 are not rejected and give -3; a caller has to check its numbers itself.
    const struct { qint32 point, type, col; } cases[] = {{1, 1, 1}, {3, 1, 3}, {1, 2, 4}, {2, 3, 8}, {3, 3, 9}, {0, 0, -3}};
    for (const auto &c : cases)
        EXPECT_EQ(s.Col(c.point, c.type), c.col) << c.point << "," << c.type;
    // Three points times this type number does not fit in 32 bits, and the call has to throw
    // instead of returning a wrapped column.
    EXPECT_THROW(s.Col(1, 2000000000), KvError);
}

TEST(SensorLayout, SetSensorCountPrunesMappingsOnly)
{
    clsSensor_PipeHizumi s;
    s.SetSensorCount(4);
    clsLinkTm *tm = s.LinkTms()->Add();
    for (qint32 p = 1; p <= 4; ++p)
        tm->LinkChs().Add(p);
    // Four points x three data types fill twelve cells.
    s.LastLine().setLine(QStringLiteral("2024/01/01 00:00,1,2,3,4,5,6,7,8,9,10,11,12"));

    s.SetSensorCount(2);
    EXPECT_EQ(s.Parts()->Count(), 2);
    ASSERT_EQ(tm->LinkChs().Count(), 2);
    EXPECT_EQ(tm->LinkChs().Item(2)->LinkSensNum(), 2);
    // Cut by position to 2 x 3 = 6 cells. The cells are not regrouped, so 3 to 6, once in the
    // value group, now stand in the speed columns.
    EXPECT_EQ(s.LastLine().Line(), QStringLiteral("2024/01/01 00:00,1,2,3,4,5,6"));

    // Growing again brings back points with default settings, but not the links that were pruned;
    // those would have to be added anew.
    s.SetSensorCount(4);
    EXPECT_EQ(s.Parts()->Count(), 4);
    EXPECT_EQ(s.Parts()->Item(4)->Coefficient(), 1);
    EXPECT_EQ(tm->LinkChs().Count(), 2);
    EXPECT_EQ(s.LastLine().ChCount(), 12);

    // An equal count still prunes mappings of points above it.
    tm->LinkChs().Add(9);
    s.SetSensorCount(4);
    EXPECT_EQ(tm->LinkChs().Count(), 2);

    s.SetSensorCount(0);
    EXPECT_EQ(s.Parts()->Count(), 0);
    EXPECT_EQ(tm->LinkChs().Count(), 0);
    EXPECT_EQ(s.LastLine().ChCount(), 0);
    // A negative count is taken as 0 and does not throw.
    s.SetSensorCount(-3);
    EXPECT_EQ(s.Parts()->Count(), 0);
}

TEST(SensorLayout, PointLabelsKeepEveryDigit)
{
    clsSensor_Keisya s;
    // Two decimals, padded on the left to five characters before the m: 0.5 gives one leading
    // blank, while 123.45 and -12.5 need six and are not cut.
    const struct { double depth; const char *label; } cases[] = {
        {0.5, " 0.50m"}, {12.5, "12.50m"}, {1, " 1.00m"}, {123.45, "123.45m"}, {-1, "-1.00m"}, {-12.5, "-12.50m"},
    };
    for (const auto &c : cases) {
        s.Parts()->Item(1)->setDepth(c.depth);
        EXPECT_EQ(s.SensorPartName(1), QString::fromUtf8(c.label)) << c.depth;
    }
    // One point exists, so index 2 is out of range and throws.
    EXPECT_THROW(s.SensorPartName(2), KvError);

    // The tilt meter shows a point at its accumulation depth while accumulating.
    s.Parts()->Item(1)->setDepth(3);
    s.Parts()->Item(1)->setParam1(0.5);
    s.Parts()->Item(1)->setDepthMode(1);
    s.setIsUseRuiseki(true);
    // Depth 3 less the span 0.5 gives 2.50. The pipe strain gauge below gets the same settings and
    // stays at 3.00.
    EXPECT_EQ(s.SensorPartName(1), QStringLiteral(" 2.50m"));
    clsSensor_PipeHizumi p;
    p.Parts()->Item(1)->setDepth(3);
    p.Parts()->Item(1)->setParam1(0.5);
    p.Parts()->Item(1)->setDepthMode(1);
    p.setIsUseRuiseki(true);
    EXPECT_EQ(p.SensorPartName(1), QStringLiteral(" 3.00m"));
}

TEST(SensorLayout, HeadersNamesAndUnits)
{
    // Point 0 asks for the heading of a data type, a point from 1 up for its depth label and unit.
    // The first data type changes its wording with IsUseStartValue, and accumulation adds a
    // suffix.
    clsSensor_PipeHizumi p;
    p.setIsUseStartValue(false);
    EXPECT_EQ(p.HeaderName(0, 1, false), QStringLiteral("パイプ歪計\r\n測定値\r\n"));
    p.setIsUseStartValue(true);
    p.setIsUseRuiseki(true);
    EXPECT_EQ(p.HeaderName(0, 1, true), QStringLiteral("パイプ歪計\r\n変位値\r\n（累積）"));
    EXPECT_EQ(p.HeaderName(0, 2, false), QStringLiteral("パイプ歪計\r\n日変位\r\n（累積）"));
    EXPECT_EQ(p.HeaderName(1, 3, false), QStringLiteral(" 1.00m\r\n(us/m)"));
    EXPECT_EQ(p.DataTypeName(1), QStringLiteral("変位値（累積）"));
    // There is no data type 4: the name shrinks to the accumulation suffix and the unit is empty,
    // without an exception. The tilt meter below, not accumulating, returns an empty name.
    EXPECT_EQ(p.DataTypeName(4), QStringLiteral("（累積）"));
    EXPECT_EQ(p.Unit(4), QString());

    clsSensor_Keisya k;
    k.setIsUseStartValue(false);
    // Unlike the pipe strain gauge, the tilt meter also has a suffix when it does not accumulate.
    EXPECT_EQ(k.HeaderName(0, 1, false), QStringLiteral("孔内傾斜計\r\n測定値\r\n（区間変位）"));
    k.setIsUseRuiseki(true);
    EXPECT_EQ(k.HeaderName(0, 3, false), QStringLiteral("孔内傾斜計\r\n月変位\r\n（深度累積）"));
    k.setIsUseRuiseki(false);
    k.MoveSpeed1()->setUnit(QStringLiteral("h"));
    k.MoveSpeed1()->setValue(6);
    EXPECT_EQ(k.DataTypeName(2), QStringLiteral("6時間変位値"));
    EXPECT_EQ(k.Unit(1), QStringLiteral("mm"));
    // Built from the move speed settings, 6 and h; the second speed keeps its default month.
    EXPECT_EQ(k.Unit(2), QStringLiteral("mm/6h"));
    EXPECT_EQ(k.Unit(3), QStringLiteral("mm/m"));
    EXPECT_EQ(k.DataTypeName(4), QString());
}

TEST(SensorLayout, FormatValueAndLastLine)
{
    clsSensor_Keisya k;
    k.setFigureNum(2);
    // 1.005 has no exact double and lies just below the half, yet it must give 1.01, so the
    // rounding has to follow the decimal text. 100000 is out of range, OVERF becomes OVER_F, and
    // an empty cell stays empty.
    const struct { const char *in, *out; } cases[] = {
        {"1.005", "1.01"}, {"-2", "-2.00"}, {"abc", "#ERR"}, {"100000", "OVER_F"}, {"OVERF", "OVER_F"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(k.FormatValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    clsSensor_PipeHizumi p;
    EXPECT_EQ(p.FormatValue(QStringLiteral("12.6")), QStringLiteral("13"));

    // Stored form in, displayed form out, and back.
    k.Parts()->Item(1)->setStartJitu(4);
    // With a start value of 4, the 6.00 passed in is held as 6 + 4 = 10.00. GetLastLine(true)
    // takes the 4 off again, and GetLastLine(false) returns the cell as held. The speed cells are
    // not shifted.
    k.SetLastLine(QStringLiteral("2024/01/01 10:00,6.00,1.00,2.00"));
    EXPECT_EQ(k.LastLine().Line(), QStringLiteral("2024/01/01 10:00,10.00,1.00,2.00"));
    EXPECT_EQ(k.GetLastLine(true), QStringLiteral("2024/01/01 10:00,6.00,1.00,2.00"));
    EXPECT_EQ(k.GetLastLine(false), QStringLiteral("2024/01/01 10:00,10.00,1.00,2.00"));
    k.SetLastLine(QString());
    // Setting an empty line moves the time to the zero date but leaves the cells as they were.
    EXPECT_EQ(k.GetLastLine(false), QStringLiteral("1899/12/30 00:00,10.00,1.00,2.00"));
}

TEST(ValuePipeline, RawConversionOfThePipeStrainGauge)
{
    clsSensor_PipeHizumi p;
    // Two limits apply. The raw count is checked first, so 40000 fails even with coefficient 1;
    // the product is checked next, so 12345 x 10 = 123450 fails too.
    const struct { const char *raw; double coefficient; const char *value; } cases[] = {
        {"1234", 1, "1234"}, {"1234", 0.5, "617"}, {"12345", 10, "OVER_F"}, {"-3", 2, "-6"},
        {"OVERF", 1, "OVER_F"}, {"40000", 1, "OVER_F"}, {"12a", 1, "#ERR"}, {"#ERR", 1, "#ERR"}, {"", 1, ""},
    };
    for (const auto &c : cases) {
        p.Parts()->Item(1)->setCoefficient(c.coefficient);
        // A new store for each case means there is no earlier row to compare with, so a number
        // gets speeds of 0.
        clsCsvLines buf;
        const QString stored = gFeedRawRow(p, buf, (std::string("2024/01/01 10:00,") + c.raw).c_str());
        const QString v = QString::fromUtf8(c.value);
        const bool marker = v.isEmpty() || v.startsWith(QLatin1Char('#')) || v.startsWith(QLatin1Char('O'));
        // A marker or an empty value is copied into both speed cells, where a number would give 0.
        const QString speeds = marker ? v : QStringLiteral("0");
        EXPECT_EQ(stored, QStringLiteral("2024/01/01 10:00,") + v + QLatin1Char(',') + speeds + QLatin1Char(',') + speeds)
            << c.raw;
    }
}

TEST(ValuePipeline, RawConversionOfTheTiltMeter)
{
    clsSensor_Keisya k;
    clsSensorPart *part = k.Parts()->Item(1);
    part->setCoefficient(0.01);
    part->setParam1(0.5);
    EXPECT_EQ(k.ConvertNama(1, QStringLiteral("100")), QStringLiteral("8.7"));   // 500 x sin(1 degree)
    EXPECT_EQ(k.ConvertNama(1, QStringLiteral("-100")), QStringLiteral("-8.7"));
    part->setZero(250);
    part->setParam1(7);
    EXPECT_EQ(k.ConvertNama(1, QStringLiteral("250")), QStringLiteral("0.0"));
    // (150 - 250) x 0.01 = -1 degree, and 7000 x sin(-1 degree) = -122.17, rounded to -122.2.
    EXPECT_EQ(k.ConvertNama(1, QStringLiteral("150")), QStringLiteral("-122.2"));
    part->setParam1(1e6);
    EXPECT_EQ(k.ConvertNama(1, QStringLiteral("350")), QStringLiteral("OVER_F"));
    part->setZero(-2147483647);
    EXPECT_EQ(k.ConvertNama(1, QStringLiteral("32000")), QStringLiteral("OVER_F"));
    // A point that does not exist gives OVER_F here, whereas SensorPartName throws for it.
    EXPECT_EQ(k.ConvertNama(2, QStringLiteral("1")), QStringLiteral("OVER_F"));
}

TEST(ValuePipeline, AccumulationAndStartValues)
{
    clsSensor_Keisya k;
    k.SetSensorCount(3);
    k.setIsUseStartValue(false);
    k.setIsUseRuiseki(true);
    const QString shown = calc(k, "2024/01/01 10:00,1.0,,2.0,0.1,0.2,0.3,1.0,#ERR,3.0");
    // Sums run from the last point up to the first within each data type. For the speeds 0.1, 0.2,
    // 0.3 that gives 0.3, then 0.5, then 0.6. Empty and #ERR cells stay as they are and add
    // nothing: 3.0 at point 1 is 1.0 + 2.0 across the gap.
    EXPECT_EQ(shown, QStringLiteral("2024/01/01 10:00,3.0,,2.0,0.6,0.5,0.3,4.0,#ERR,3.0"));
    // The way back subtracts the next lower sum that is a number: 0.6 - 0.5 = 0.1, and 3.0 - 2.0 =
    // 1.0 across the empty point.
    EXPECT_EQ(recalc(k, shown), QStringLiteral("2024/01/01 10:00,1.0,,2.0,0.1,0.2,0.3,1.0,#ERR,3.0"));
    // The overflow marker adds nothing to the sums either. The row had three cells and comes out
    // filled up to nine.
    EXPECT_EQ(calc(k, "2024/01/01 10:00,OVERF,1.0,1.0"), QStringLiteral("2024/01/01 10:00,OVER_F,2.0,1.0,,,,,,"));
    // A sum out of range shows OVER_F; the points above still include it.
    EXPECT_EQ(calc(k, "2024/01/01 10:00,-70000,60000,50000"),
              QStringLiteral("2024/01/01 10:00,40000.0,OVER_F,50000.0,,,,,,"));

    clsSensor_PipeHizumi p;
    p.SetSensorCount(2);
    p.Parts()->Item(1)->setStartJitu(4);
    p.Parts()->Item(2)->setStartJitu(5);
    p.setIsUseRuiseki(false);
    // The start value is taken from the first data type only, 10 - 4 = 6; the speeds are
    // differences already and stay.
    EXPECT_EQ(calc(p, "2024/01/01 10:00,10,#ERR,1,1,2,2"), QStringLiteral("2024/01/01 10:00,6,#ERR,1,1,2,2"));
    // -99999 - 4 falls below the range and shows OVER_F, while the neighbour still becomes 20 - 5
    // = 15.
    EXPECT_EQ(calc(p, "2024/01/01 10:00,-99999,20"), QStringLiteral("2024/01/01 10:00,OVER_F,15"));
    p.setIsUseRuiseki(true);
    const QString both = calc(p, "2024/01/01 10:00,10,20,1,2,3,4");
    // Start values come off before the sum: 10 - 4 = 6 and 20 - 5 = 15, so point 1 shows 21. The
    // reverse call has to undo the steps in the opposite order.
    EXPECT_EQ(both, QStringLiteral("2024/01/01 10:00,21,15,3,2,7,4"));
    EXPECT_EQ(recalc(p, both), QStringLiteral("2024/01/01 10:00,10,20,1,2,3,4"));
}

TEST(ValuePipeline, StoreMergeLastLineAndSpeeds)
{
    clsSensor_PipeHizumi p;
    p.SetSensorCount(2);
    p.MoveSpeed1()->setUnit(QStringLiteral("h"));
    clsCsvLines buf;

    // The first row becomes the last line; speeds are 0 without history.
    EXPECT_EQ(gFeedRawRow(p, buf, "2024/01/01 10:00,100,200"), QStringLiteral("2024/01/01 10:00,100,200,0,0,0,0"));
    EXPECT_EQ(p.GetLastLine(false), QStringLiteral("2024/01/01 10:00,100,200,0,0,0,0"));
    // Both speeds find the 10:00 row, an hour earlier: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(gFeedRawRow(p, buf, "2024/01/01 11:00,130,190"), QStringLiteral("2024/01/01 11:00,130,190,30,-10,30,-10"));

    // An older row goes in by date and leaves the last line alone.
    gFeedRawRow(p, buf, "2024/01/01 09:00,90,");
    EXPECT_EQ(buf.RowText(1), QStringLiteral("2024/01/01 09:00,90,,0,,0,"));
    EXPECT_EQ(p.GetLastLine(false), QStringLiteral("2024/01/01 11:00,130,190,30,-10,30,-10"));

    // A row at the time of the last line merges, stored cells winning, and
    // the last line takes the merged row.
    p.LastLine().setLine(QStringLiteral("2024/01/01 11:00,1,1,1,1,1,1"));
    clsCsvLine jitu(QStringLiteral("2024/01/01 11:00,999,"));
    p.AddByJitu(buf, jitu, nullptr);
    EXPECT_EQ(buf.Count(), 3);
    // The stored 130 wins over the new 999, and the empty cell takes 190 from the store. The row
    // passed in is changed to the merged one, so a caller sees what was kept.
    EXPECT_EQ(jitu.Line(), QStringLiteral("2024/01/01 11:00,130,190,30,-10,30,-10"));
    EXPECT_EQ(p.GetLastLine(false), QStringLiteral("2024/01/01 11:00,130,190,30,-10,30,-10"));

    // Rows before BaseTime get no speeds.
    p.setBaseTime(*gMakeDateTime(2024, 1, 2, 0, 0));
    // The row is still stored and becomes the last line; just its speed cells stay empty.
    EXPECT_EQ(gFeedRawRow(p, buf, "2024/01/01 12:00,5,6"), QStringLiteral("2024/01/01 12:00,5,6,,,,"));
    EXPECT_EQ(p.GetLastLine(false).left(16), QStringLiteral("2024/01/01 12:00"));
}

TEST(ValuePipeline, AcceptedRowsAreCheckedForAlarms)
{
    clsSensor_Keisya k;
    k.setIsUseStartValue(false);
    // With coefficient 1 and span 1, a raw count is an angle in degrees and the value is 1000
    // times its sine.
    k.Parts()->Item(1)->setCoefficient(1);
    k.Parts()->Item(1)->setParam1(1);
    clsAlarmValue *v = k.AlarmValues()->Add(1, 1);
    v->setUpper(1, 500);
    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    clsCsvLines buf;
    gFeedRawRow(k, buf, "2024/01/01 10:00,10", &alarm);   // 1000 x sin(10 degrees) = 173.6
    EXPECT_EQ(alarm.AlarmItems().Count(), 0);
    // A count of 40 gives 642.8, above the limit of 500, but without an alarm object the row is
    // stored and nothing is recorded.
    gFeedRawRow(k, buf, "2024/01/01 10:10,40", nullptr);
    EXPECT_EQ(alarm.AlarmItems().Count(), 0);
    gFeedRawRow(k, buf, "2024/01/01 10:20,40", &alarm);   // 642.8
    ASSERT_EQ(alarm.AlarmItems().Count(), 1);
    EXPECT_EQ(alarm.AlarmItems().Item(1)->Value(), QStringLiteral("642.8"));
    // Crossing limit 1 leaves the level at 2, so the two numbers must not be taken for the same.
    EXPECT_EQ(v->Level(), 2);
}

TEST(ValuePipeline, WorkedCasesOfBothFormulas)
{
    // Tilt: 1000 x span x sin((count - zero) x coefficient degrees), worked
    // out by hand; the pipe strain gauge: count x coefficient.
    const struct { qint32 figures, zero; double coefficient, span; const char *raw, *value; } tilt[] = {
        {1, 0, 0.01, 0.5, "100", "8.7"},          // 500 sin 1 deg = 8.7262
        {3, 0, 0.01, 0.5, "100", "8.726"},
        {0, 0, 0.01, 0.5, "100", "9"},
        {1, 1000, 0.005, 0.5, "3000", "86.8"},    // 500 sin 10 deg = 86.824
        {1, 1000, 0.005, 0.5, "-1000", "-86.8"},
        {1, 1000, 0.005, 0.5, "1000", "0.0"},
        {2, 0, 0.03, 2, "1000", "1000.00"},       // 2000 sin 30 deg, just below 1000
        {1, 0, 0.09, 99.999, "1000", "99999.0"},  // sin 90 deg: the top of the range
        {1, 0, 0.09, 100, "1000", "OVER_F"},
        {1, 0, -0.01, 0.5, "100", "-8.7"},
        {1, 0, 0.01, 0.5, "32001", "OVER_F"},
        {1, 0, 0.01, 0.5, "OVERF", "OVER_F"},
        {1, 0, 0.01, 0.5, "x", "#ERR"},
    };
    clsSensor_Keisya k;
    clsSensorPart *kp = k.Parts()->Item(1);
    for (const auto &c : tilt) {
        k.setFigureNum(c.figures);
        kp->setZero(c.zero);
        kp->setCoefficient(c.coefficient);
        kp->setParam1(c.span);
        EXPECT_EQ(k.ConvertNama(1, QString::fromUtf8(c.raw)), QString::fromUtf8(c.value))
            << c.raw << " zero " << c.zero << " coefficient " << c.coefficient << " span " << c.span;
    }

    // 3.1 x 32000 = 99200 fits, 3.2 x 32000 = 102400 does not. Halves go away from zero, so -2.5
    // gives -3 here, unlike a StartValue read from the settings file, where -2.5 gives -2.
    const struct { double coefficient; const char *raw, *value; } strain[] = {
        {3.1, "32000", "99200"}, {3.1, "-32000", "-99200"}, {3.2, "32000", "OVER_F"},
        {0.5, "5", "3"}, {0.5, "-5", "-3"},                  // halves away from zero
        {0.1, "15", "2"}, {1, "-32000", "-32000"}, {1, "-32001", "OVER_F"}, {0, "123", "0"},
    };
    clsSensor_PipeHizumi p;
    for (const auto &c : strain) {
        p.Parts()->Item(1)->setCoefficient(c.coefficient);
        EXPECT_EQ(p.ConvertNama(1, QString::fromUtf8(c.raw)), QString::fromUtf8(c.value)) << c.raw;
    }
}

TEST(ValuePipeline, RawRowsStoreAsTheirConvertedValuesWould)
{
    // AddByNama hands its converted row on without writing the values a
    // second time; the store must hold exactly what AddByJitu makes of the
    // same values.
    for (qint32 figures : {0, 1, 3}) {
        clsSensor_Keisya byRaw, byValue;
        for (clsSensor_Keisya *s : {&byRaw, &byValue}) {
            s->SetSensorCount(2);
            s->setFigureNum(figures);
            s->MoveSpeed1()->setUnit(QStringLiteral("h"));
            for (clsSensorPart *part : *s->Parts()) {
                // Each point gets its own coefficient, 0.0137 and 0.0274, so that a mix-up of the
                // two points would change the values.
                part->setCoefficient(0.0137 * part->Index());
                part->setParam1(0.75);
                part->setZero(-40);
            }
        }
        clsCsvLines rawBuf, valueBuf;
        // The rows include a text, an empty cell, a count out of range, a row out of date order
        // and a second row for 11:00, so that markers, insertion and merging are all compared.
        const char *rows[] = {"2024/01/01 10:00,100,-250", "2024/01/01 10:30,133,x", "2024/01/01 11:00,171,-251",
                              "2024/01/01 10:40,,40000", "2024/01/01 11:00,5,6"};
        for (const char *raw : rows) {
            clsCsvLine row(QString::fromUtf8(raw));
            byRaw.AddByNama(rawBuf, row, nullptr);
            // The row is read again after AddByNama, so the test relies on its cells still being
            // the raw counts.
            clsCsvLine values(row.DateTimeByText());
            for (qint32 i = 1; i <= 2; ++i)
                values.setItem(i, byValue.ConvertNama(i, row.Item(i)));
            byValue.AddByJitu(valueBuf, values, nullptr);
        }
        ASSERT_EQ(rawBuf.Count(), valueBuf.Count());
        for (qint32 r = 1; r <= rawBuf.Count(); ++r)
            EXPECT_EQ(rawBuf.RowText(r), valueBuf.RowText(r)) << figures << " decimals, row " << r;
        EXPECT_EQ(byRaw.GetLastLine(false), byValue.GetLastLine(false));
    }
}

TEST(ValuePipeline, GridRowRecalculationLooksBackInTheGrid)
{
    clsSensor_PipeHizumi p;
    p.SetSensorCount(2);
    p.MoveSpeed1()->setUnit(QStringLiteral("h"));
    p.setBaseTime(*gMakeDateTime(2024, 1, 1, 0, 0));
    // The x cells stand for old speeds that must be overwritten. Grid rows count from 1 but the
    // vector from 0, so grid row 2 is rows.at(1).
    FakeDataGrid grid{{QStringLiteral("2024/01/01 09:00,100,10,0,0,0,0"),
                       QStringLiteral("2024/01/01 10:00,130,7,x,x,x,x"),
                       QStringLiteral("2024/01/01 10:30,#ERR,9,,,,")}};
    p.GridReCalcLineOn(grid, 2);
    EXPECT_EQ(grid.rows.at(1), QStringLiteral("2024/01/01 10:00,130,7,30,-3,30,-3"));
    // Speed 1 looks from 09:30 on (the 10:00 row), speed 2 from the base
    // time on (the 09:00 row).
    p.GridReCalcLineOn(grid, 3);
    // The value is #ERR for point 1, so its speeds are too. Point 2 gives 9 - 7 = 2 against 10:00
    // and 9 - 10 = -1 against 09:00.
    EXPECT_EQ(grid.rows.at(2), QStringLiteral("2024/01/01 10:30,#ERR,9,#ERR,2,#ERR,-1"));
    EXPECT_EQ(grid.rows.at(0), QStringLiteral("2024/01/01 09:00,100,10,0,0,0,0"));
}
