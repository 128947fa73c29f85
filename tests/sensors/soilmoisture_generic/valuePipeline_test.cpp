/*
 * Checks how the soil-moisture meter and the generic sensor turn raw counts into stored text, and
 * stored text into shown text. A raw count goes through the type's formula with the part's
 * parameters, then a range check, and is written with the sensor's number of decimals. Rows are
 * stored in a clsCsvLines buffer while the sensor keeps its own last line, so several tests feed
 * rows in a fixed order and compare the two. The generic sensor also subtracts a start value for
 * display and for its alarm limits.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "core/KvError.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

TEST(SoilMoistureAndGeneric, NewSensorsOfBothTypesHaveTheirTypesDefaults)
{
    clsSensor_SoilMoist sm;
    clsSensor_Any ay;
    EXPECT_EQ(sm.SensorType(), 11);
    EXPECT_EQ(sm.SensorTypeName(), QStringLiteral("土壌水分計"));
    EXPECT_EQ(sm.FigureNum(), 1);
    EXPECT_EQ(sm.NumberFormat(), QStringLiteral("0.0"));
    EXPECT_EQ(sm.NameColor(), 16744448);
    EXPECT_EQ(sm.Parts()->Item(1)->Param1(), 1.6);
    EXPECT_EQ(sm.Parts()->Item(1)->Param2(), 8.4);

    EXPECT_EQ(ay.SensorType(), 99);
    EXPECT_EQ(ay.SensorTypeName(), QStringLiteral("汎用センサ"));
    EXPECT_EQ(ay.Unit(1), QString());
    EXPECT_EQ(ay.FigureNum(), 2);
    EXPECT_EQ(ay.NumberFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(ay.NameColor(), 0);
    EXPECT_EQ(ay.Parts()->Item(1)->Coefficient(), 1);
    EXPECT_EQ(ay.Parts()->Item(1)->Param1(), 0);
    EXPECT_EQ(ay.Parts()->Item(1)->StartJitu(), 0);

    // A braced list in a range-for needs one element type, hence the casts to the shared base.
    for (const clsSensorSinglePoint *s : {static_cast<const clsSensorSinglePoint *>(&sm),
                                          static_cast<const clsSensorSinglePoint *>(&ay)}) {
        SCOPED_TRACE(s->SensorType());
        ASSERT_EQ(s->Parts()->Count(), 1);
        EXPECT_EQ(s->MoveSpeed1(), nullptr);
        EXPECT_EQ(s->MoveSpeed2(), nullptr);
        EXPECT_TRUE(s->IsUseStartValue());
        EXPECT_TRUE(s->IsWebOutput());
        EXPECT_EQ(s->WebPermissionNum(), 255);
        EXPECT_EQ(s->WebDataTypePermissionNum(1), 255);
        for (qint32 g = 0; g <= 7; ++g)
            EXPECT_TRUE(s->WebPermission(g) && s->WebDataTypePermission(1, g));
        // An index past the single data type throws here, while the name and unit getters below
        // answer it with an empty string.
        EXPECT_THROW(s->WebDataTypePermissionNum(2), KvError);
        EXPECT_EQ(s->Cols(), 1);
        EXPECT_EQ(s->DataTypeCount(), 1);
        EXPECT_EQ(s->Col(3, 1), 1);
        EXPECT_EQ(s->SensorPartName(1), QString());
        EXPECT_EQ(s->GraphTypeCount(), 1);
        EXPECT_EQ(s->GraphTypeName(1), QStringLiteral("経時変化グラフ"));
        EXPECT_EQ(s->GraphTypeName(2), QString());
        EXPECT_EQ(s->GraphTypeToDataType(3), 1);
        EXPECT_EQ(s->DataTypeName(1), QStringLiteral("測定値"));
        EXPECT_EQ(s->DataTypeName(2), QString());
        EXPECT_EQ(s->Unit(2), QString());
        EXPECT_EQ(s->HeaderName(1, 2, false), QString());
        // Before a row arrives the last line is the zero date without a value, so a row from 2024
        // counts as newer.
        EXPECT_EQ(s->GetLastLine(false), QStringLiteral("1899/12/30 00:00,"));
    }
    EXPECT_EQ(sm.Unit(1), QStringLiteral("%"));
    EXPECT_EQ(sm.HeaderName(0, 1, false), QStringLiteral("土壌水分計"));
    EXPECT_EQ(sm.HeaderName(1, 1, true), QStringLiteral("測定値\r\n(%)"));
    EXPECT_EQ(ay.HeaderName(0, 1, false), QStringLiteral("汎用センサ"));
    EXPECT_EQ(ay.HeaderName(1, 1, false), QStringLiteral("測定値\r\n()"));
    ay.setName(QStringLiteral("A-1"));
    EXPECT_EQ(ay.NameWithType(), QStringLiteral("（汎用センサ）A-1"));
    EXPECT_EQ(sm.NameWithType(), QStringLiteral("（土壌水分計）"));
}

TEST(SoilMoistureAndGeneric, SoilMoistureFromRawCounts)
{
    // V is the count divided by 1000, p is a fifth-degree polynomial in V, and the value is (p -
    // a0) / a1 in percent. For 500, V = 0.5 gives p = 4.5872, and (4.5872 - 1.6) / 8.4 is 35.562
    // %, or 35.6 with one decimal. Raw 0 leaves p = 1, hence -7.1. Results below 0 or above 100 %
    // are kept as they are; 32000 overflows because V = 32 makes p huge.
    const struct { qint32 figures; double a0, a1; const char *raw, *value; } cases[] = {
        {1, 1.6, 8.4, "0", "-7.1"},
        {1, 1.6, 8.4, "250", "20.1"},
        {1, 1.6, 8.4, "500", "35.6"},
        {3, 1.6, 8.4, "500", "35.562"},
        {1, 1.6, 8.4, "1000", "69.0"},
        {1, 1.6, 8.4, "2000", "637.6"},
        {1, 1.6, 8.4, "-1000", "-1697.9"},
        {1, 1.6, 8.4, "32000", "OVER_F"},
        {1, 1.6, 8.4, "-32000", "OVER_F"},
        {1, 1.6, 8.4, "32001", "OVER_F"},
        {1, 1.6, 8.4, "-32001", "OVER_F"},
        {1, 1.6, 8.4, "OVERF", "OVER_F"},
        {1, 1.6, 8.4, "OVER_F", "OVER_F"},
        {1, 1.6, 8.4, "#ERR", "#ERR"},
        {1, 1.6, 8.4, "abc", "#ERR"},
        {1, 1.6, 8.4, "", ""},
        // a1 = 0: a division by zero, also where p - a0 is 0 (no number).
        {1, 1.6, 0, "500", "OVER_F"},
        {1, 1, 0, "0", "OVER_F"},
        {2, 0, 1, "0", "100.00"},
    };
    clsSensor_SoilMoist s;
    for (const auto &c : cases) {
        s.setFigureNum(c.figures);
        s.Parts()->Item(1)->setParam1(c.a0);
        s.Parts()->Item(1)->setParam2(c.a1);
        EXPECT_EQ(s.ConvertNama(QString::fromUtf8(c.raw)), QString::fromUtf8(c.value)) << c.raw << " a1=" << c.a1;
    }
}

TEST(SoilMoistureAndGeneric, GenericValueFromRawCounts)
{
    // The value is count times coefficient minus offset: 1234 × 0.1 - 3 = 120.4. Two limits apply.
    // The count must lie within ±32000, so 32001 overflows although it would fit as a value. The
    // result must lie within ±99999, ends included: 32000 × 3.125 - 1 = 99999 passes, 32000 × 4 =
    // 128000 does not.
    const struct { qint32 figures; double coefficient, offset; const char *raw, *value; } cases[] = {
        {2, 0.1, 3, "1234", "120.40"},
        {0, 0.1, 3, "1234", "120"},
        {2, 1, 0, "", ""},
        {2, 1, 0, "OVERF", "OVER_F"},
        {2, 1, 0, "#ERR", "#ERR"},
        {2, 1, 0, "x1", "#ERR"},
        {2, 1, 0, "32001", "OVER_F"},
        {2, 4, 0, "32000", "OVER_F"},
        {2, 3.125, 1, "32000", "99999.00"},
        {2, 3.125, -1, "-32000", "-99999.00"},
        {2, 3.125, 0.99, "32000", "OVER_F"},   // 99999.01
    };
    clsSensor_Any s;
    for (const auto &c : cases) {
        s.setFigureNum(c.figures);
        s.Parts()->Item(1)->setCoefficient(c.coefficient);
        s.Parts()->Item(1)->setParam1(c.offset);
        EXPECT_EQ(s.ConvertNama(QString::fromUtf8(c.raw)), QString::fromUtf8(c.value)) << c.raw;
    }
}

// These rows already hold physical values: 35.56 becomes 35.6, so the moisture formula is not
// applied. What remains is the range check and the type's decimals.
TEST(SoilMoistureAndGeneric, ActualValuesAreWrittenAgainWithTheNumberFormat)
{
    clsSensor_SoilMoist sm;
    clsSensor_Any ay;
    const struct { clsSensor *s; const char *in, *out; } cases[] = {
        {&sm, "2024/01/01 00:00,35.56", "2024/01/01 00:00,35.6"},
        {&sm, "2024/01/01 00:10,100000", "2024/01/01 00:10,OVER_F"},
        {&sm, "2024/01/01 00:20,", "2024/01/01 00:20,"},
        {&sm, "2024/01/01 00:30,OVERF", "2024/01/01 00:30,OVER_F"},
        {&sm, "2024/01/01 00:40,x", "2024/01/01 00:40,#ERR"},
        {&ay, "2024/01/01 00:00,25", "2024/01/01 00:00,25.00"},
        {&ay, "2024/01/01 00:10,-99999", "2024/01/01 00:10,-99999.00"},
        {&ay, "2024/01/01 00:20,-99999.01", "2024/01/01 00:20,OVER_F"},
    };
    clsCsvLines smBuf, ayBuf;
    for (const auto &c : cases) {
        clsCsvLine row(QString::fromUtf8(c.in));
        // AddByJitu also rewrites the row it is given, which is why the result is read from row.
        // Each sensor needs its own buffer because rows of equal time are merged.
        c.s->AddByJitu(c.s == &sm ? smBuf : ayBuf, row, nullptr);
        EXPECT_EQ(row.Line(), QString::fromUtf8(c.out));
    }
    EXPECT_EQ(smBuf.Count(), 5);
    // A row in error is stored like the others and can become the last line.
    EXPECT_EQ(sm.GetLastLine(false), QStringLiteral("2024/01/01 00:40,#ERR"));
    EXPECT_EQ(sm.FormatValue(QStringLiteral("35.56")), QStringLiteral("35.6"));
    EXPECT_EQ(ay.FormatValue(QStringLiteral("abc")), QStringLiteral("#ERR"));
}

TEST(SoilMoistureAndGeneric, TheLastLineFollowsTheNewestStoredRow)
{
    clsSensor_SoilMoist sm;
    clsSensor_Any ay;
    // With the option on, SetLastLine takes its text as a shown value and converts it. With it off
    // the text comes back as given, so the two-decimal generic sensor also returns the 1.0 used
    // below.
    ay.setIsUseStartValue(false);
    for (clsSensor *s : {static_cast<clsSensor *>(&sm), static_cast<clsSensor *>(&ay)}) {
        SCOPED_TRACE(s->SensorType());
        clsCsvLines buf;
        gFeedRawRow(*s, buf, "2024/01/02 00:00,500");
        // The text is kept now, so the later comparison does not depend on where the buffer places
        // the older row.
        const QString newest = buf.RowText(1);
        // Older than the newest row: the last line stays there.
        gFeedRawRow(*s, buf, "2024/01/01 00:00,1000");
        EXPECT_EQ(s->GetLastLine(false), newest);
        // Only the first raw column counts.
        EXPECT_EQ(gFeedRawRow(*s, buf, "2024/01/02 00:10,,250"), QStringLiteral("2024/01/02 00:10,"));
        // The same time: the merged row (the empty cell takes the new value).
        const QString merged = gFeedRawRow(*s, buf, "2024/01/02 00:10,250");
        EXPECT_EQ(s->GetLastLine(false), merged);
        EXPECT_NE(merged, QStringLiteral("2024/01/02 00:10,"));
        // A last line newer than the store stays.
        s->SetLastLine(QStringLiteral("2024/03/01 00:00,1.0"));
        // The row is stored, but the last line stays: its own date decides, not the newest row in
        // the buffer.
        gFeedRawRow(*s, buf, "2024/01/03 00:00,0");
        EXPECT_EQ(s->GetLastLine(false), QStringLiteral("2024/03/01 00:00,1.0"));
        // Reset to the zero date: the value stays, the next row takes over.
        s->SetLastLine(QString());
        EXPECT_EQ(s->GetLastLine(false), QStringLiteral("1899/12/30 00:00,1.0"));
        gFeedRawRow(*s, buf, "2024/01/03 00:10,0");
        EXPECT_EQ(s->GetLastLine(false), buf.RowText(buf.Count()));
        // Six feeds give five rows, since the two for 2024/01/02 00:10 share one.
        EXPECT_EQ(buf.Count(), 5);
    }
}

TEST(SoilMoistureAndGeneric, SoilMoistureHasNoDisplayOption)
{
    clsSensor_SoilMoist s;
    ASSERT_TRUE(s.IsUseStartValue());
    // In the generic sensor this start value would show 25.0 as 15.0. Here the option is on as
    // well, yet both directions must leave the value alone.
    s.Parts()->Item(1)->setStartJitu(10);
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,25.0"), true), QStringLiteral("2024/01/01 00:00,25.0"));
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,25.0"), false), QStringLiteral("2024/01/01 00:00,25.0"));
    s.SetLastLine(QStringLiteral("2024/01/01 00:00,25.0"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,25.0"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,25.0"));
}

TEST(SoilMoistureAndGeneric, GenericStartValueOption)
{
    clsSensor_Any s;
    s.Parts()->Item(1)->setStartJitu(10);
    // The shown value is the stored one minus the start value, 25 - 10 = 15; cells without a
    // number pass through. The ±99999 limit holds for the result too, so -99995 - 10 = -100005 is
    // shown as OVER_F although the stored value is in range.
    const struct { const char *stored, *shown; } cases[] = {
        {"2024/01/01 00:00,25.00", "2024/01/01 00:00,15.00"},
        {"2024/01/01 00:00,", "2024/01/01 00:00,"},
        {"2024/01/01 00:00,OVER_F", "2024/01/01 00:00,OVER_F"},
        {"2024/01/01 00:00,#ERR", "2024/01/01 00:00,#ERR"},
        {"2024/01/01 00:00,-99995.00", "2024/01/01 00:00,OVER_F"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(gCalcRow(s, QString::fromUtf8(c.stored), true), QString::fromUtf8(c.shown)) << c.stored;
        // An overflowing display has lost its number: -99995.00 cannot be recovered from OVER_F,
        // so the way back is not checked there.
        if (QString::fromUtf8(c.shown) != QStringLiteral("2024/01/01 00:00,OVER_F")) {
            EXPECT_EQ(gCalcRow(s, QString::fromUtf8(c.shown), false), QString::fromUtf8(c.stored)) << c.shown;
        }
    }
    EXPECT_EQ(s.DataTypeName(1), QStringLiteral("測定値"));

    // The grid's newest row as shown becomes the stored last line.
    s.SetLastLine(QStringLiteral("2024/01/01 00:00,15.00"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,25.00"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,15.00"));

    // Off (also through the option backup): both directions change nothing.
    s.SensorOptionBackup();
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,25.00"), true), QStringLiteral("2024/01/01 00:00,25.00"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,25.00"));
    s.SensorOptionRestore();
    s.setIsUseStartValue(false);
    EXPECT_EQ(gCalcRow(s, QStringLiteral("2024/01/01 00:00,25.00"), false), QStringLiteral("2024/01/01 00:00,25.00"));
    EXPECT_EQ(s.DataTypeName(1), QStringLiteral("測定値"));
}

TEST(SoilMoistureAndGeneric, GenericLimitsApplyToTheDisplacement)
{
    clsSensor_Any s;
    s.Parts()->Item(1)->setStartJitu(10);
    // Upper limit 5 for level 1. Were it compared with the stored value instead of the
    // displacement, the first row's 14 would already raise an alarm.
    s.AlarmValues()->Add(1, 1)->setUpper(1, 5);
    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    clsCsvLines buf;
    // 14 - 10 stays below 5; 16 - 10 reaches it.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:00,14", &alarm), QStringLiteral("2024/01/01 00:00,14.00"));
    EXPECT_EQ(alarm.AlarmItems().Count(), 0);
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:10,16", &alarm), QStringLiteral("2024/01/01 00:10,16.00"));
    ASSERT_EQ(alarm.AlarmItems().Count(), 1);
    // The alarm item reports 16 - 10, while the row keeps 16.00.
    EXPECT_EQ(alarm.AlarmItems().Item(1)->Value(), QStringLiteral("6.00"));
}

TEST(SoilMoistureAndGeneric, GenericTypeNameAndUnitAreFreeText)
{
    clsSensor_Any s;
    s.setName(QStringLiteral("P-1"));
    // Type name and unit are kept character by character, with tabs, line breaks and outer blanks
    // untouched. Empty texts are accepted too; refusing them is left to the property dialog.
    const struct { const char *type, *unit, *withType, *header0, *header1; } cases[] = {
        {"雨量計もどき", "mm/h", "（雨量計もどき）P-1", "雨量計もどき", "測定値\r\n(mm/h)"},
        {"", "", "（）P-1", "", "測定値\r\n()"},
        {" a\tb\r\nc ", "k\nN", "（ a\tb\r\nc ）P-1", " a\tb\r\nc ", "測定値\r\n(k\nN)"},
    };
    for (const auto &c : cases) {
        s.SetSensorTypeName(QString::fromUtf8(c.type));
        s.SetUnit(QString::fromUtf8(c.unit));
        EXPECT_EQ(s.SensorTypeName(), QString::fromUtf8(c.type));
        EXPECT_EQ(s.Unit(1), QString::fromUtf8(c.unit));
        EXPECT_EQ(s.Unit(0), QString());
        EXPECT_EQ(s.NameWithType(), QString::fromUtf8(c.withType));
        EXPECT_EQ(s.HeaderName(0, 1, false), QString::fromUtf8(c.header0));
        EXPECT_EQ(s.HeaderName(1, 1, true), QString::fromUtf8(c.header1));
    }
}
