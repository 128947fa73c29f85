/*
 * Checks how a water-level gauge turns raw counts into depths and how it presents them. Raw rows
 * go in through gFeedRawRow, which applies the chosen formula, adds the result to the buffer and
 * moves the last line on. gCalcRow, GetLastLine and HeaderName cover the display side, where the
 * altitude option converts depths to heights and changes names and units. Stored rows stay depths
 * throughout, so the two sides are tested apart.
 */
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

TEST(WaterLevel, ANewWaterLevelGaugeHasItsTypesDefaults)
{
    clsSensor_WaterLevel s;
    // The same object is seen through its base class, because some calls answer differently there
    // than on the concrete type.
    const clsSensor &i = s;
    EXPECT_EQ(i.SensorType(), 3);
    EXPECT_EQ(i.SensorTypeName(), QStringLiteral("孔内水位計"));
    EXPECT_EQ(i.FigureNum(), 2);
    EXPECT_EQ(i.NameColor(), 16744448);
    EXPECT_EQ(s.WLCalcType(), 0);
    EXPECT_EQ(i.Cols(), 1);
    EXPECT_EQ(i.DataTypeCount(), 1);
    EXPECT_EQ(i.DataTypeName(1), QStringLiteral("測定値（GL-）"));
    EXPECT_EQ(i.Unit(1), QStringLiteral("GL-M"));
    // A data type outside the range gives an empty name and no error.
    EXPECT_EQ(i.DataTypeName(2), QString());
    EXPECT_EQ(i.MoveSpeed1(), nullptr);
    EXPECT_EQ(i.MoveSpeed2(), nullptr);
    EXPECT_EQ(i.Parts()->Item(1)->Coefficient(), 1);
    EXPECT_EQ(i.Parts()->Item(1)->Depth(), 1);
    EXPECT_EQ(i.GraphTypeCount(), 1);
    EXPECT_EQ(i.GraphTypeName(1), QStringLiteral("経時変化グラフ"));
    // The graph number is not checked: 7 does not exist, yet it maps to data type 1.
    EXPECT_EQ(i.GraphTypeToDataType(7), 1);
    EXPECT_EQ(i.GetLastLine(), QStringLiteral("1899/12/30 00:00,"));
    // Through the interface the start-value flag is the cumulative flag.
    EXPECT_FALSE(i.IsUseStartValue());
    EXPECT_TRUE(s.OwnIsUseStartValue());
    s.setIsUseRuiseki(true);
    EXPECT_TRUE(i.IsUseStartValue());
}

TEST(WaterLevel, RawCountsByBothFormulas)
{
    // Both formulas compute start - (raw - origin) * coefficient. Type 0 takes StartJitu and
    // StartNama, the others shown take Depth and Zero. In the first row 10.256 - (1335 - 1235) *
    // 0.001 = 10.156, stored as 10.16. The row with the smallest qint32 needs 1 + 2147483648, one
    // count difference that no longer fits 32 bits and must end as OVER_F, not wrap round.
    const struct { qint32 type; double start, coefficient; qint32 origin; const char *raw, *stored; } cases[] = {
        {0, 10.256, 0.001, 1235, "1335", "10.16"},
        {0, 10.256, 0.001, 1235, "1235", "10.26"},
        {1, 20, 0.01, 50, "1050", "10.00"},
        {7, 20, 0.01, 50, "50", "20.00"},
        {0, 0, 1e9, 0, "1", "OVER_F"},                     // out of range
        {1, 0, 1, std::numeric_limits<qint32>::min(), "1", "OVER_F"},   // the count difference overflows
        {0, 0, 1, 0, "OVERF", "OVER_F"},
        {0, 0, 1, 0, "32001", "OVER_F"},
        {0, 0, 1, 0, "#ERR", "#ERR"},
        {0, 0, 1, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        clsSensor_WaterLevel s;
        s.setWLCalcType(c.type);
        clsSensorPart *p = s.Parts()->Item(1);
        p->setCoefficient(c.coefficient);
        // The other formula's settings must not count.
        if (c.type == 0) {
            p->setStartJitu(c.start);
            p->setStartNama(c.origin);
            p->setDepth(99);
            p->setZero(-7);
        } else {
            // If type 7 fell back to the first formula, a count of 50 would give 99 - (50 + 7) *
            // 0.01 = 98.43 and not the expected 20.00.
            p->setDepth(c.start);
            p->setZero(c.origin);
            p->setStartJitu(99);
            p->setStartNama(-7);
        }
        clsCsvLines buf;
        const QString raw = QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.raw);
        EXPECT_EQ(gFeedRawRow(s, buf, raw.toUtf8().constData()),
                  QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.stored));
    }
}

TEST(WaterLevel, TheAltitudeOptionTurnsDepthsIntoHeightsAndRenamesTheColumn)
{
    clsSensor_WaterLevel s;
    s.Parts()->Item(1)->setParam1(100);
    // With the option off the row passes unchanged, even though an altitude of 100 is already set.
    EXPECT_EQ(gCalcRow(s, "2024/01/01 00:00,10.00", true), QStringLiteral("2024/01/01 00:00,10.00"));
    s.setIsUseAltitude(true);
    EXPECT_EQ(s.DataTypeName(1), QStringLiteral("測定値（標高）"));
    EXPECT_EQ(s.Unit(1), QStringLiteral("標高 M"));
    // The conversion is altitude minus value and so is its own inverse: 10 becomes 90 and 90
    // becomes 10, which is why both directions can share one table. Empty and #ERR cells pass
    // through untouched. The last row gives 100 + 99950 = 100050, which is too large and becomes
    // OVER_F.
    const struct { const char *in, *out; } both[] = {
        {"2024/01/01 00:00,10.00", "2024/01/01 00:00,90.00"},
        {"2024/01/01 00:00,90", "2024/01/01 00:00,10.00"},
        {"2024/01/01 00:00,100.00", "2024/01/01 00:00,0.00"},
        {"2024/01/01 00:00,", "2024/01/01 00:00,"},
        {"2024/01/01 00:00,#ERR", "2024/01/01 00:00,#ERR"},
        {"2024/01/01 00:00,-99950", "2024/01/01 00:00,OVER_F"},
    };
    for (const auto &c : both) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(gCalcRow(s, c.in, true), QString::fromUtf8(c.out));
        EXPECT_EQ(gCalcRow(s, c.in, false), QString::fromUtf8(c.out));
    }
    // The last line holds the depth; only what is shown changes.
    s.SetLastLine(QStringLiteral("2024/01/01 00:00,90.00"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,90.00"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,10.00"));
    s.SetLastLine(QString());
    // An empty line puts the time back to the 1899 start, while the value shown is still 100 - 90
    // = 10.
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("1899/12/30 00:00,10.00"));
    // Rows are stored as depths whatever the option.
    clsCsvLines buf;
    s.Parts()->Item(1)->setStartJitu(5);
    // With a start of 5 and a count of 0 the stored depth is 5.00; a converted row would hold
    // 95.00.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/02 00:00,0"), QStringLiteral("2024/01/02 00:00,5.00"));
}

TEST(WaterLevel, HeadersNameTheValueAndItsUnitOnTwoLines)
{
    clsSensor_WaterLevel s;
    s.setIsUseAltitude(true);
    // Passing true asks for the depth unit although the altitude option is on, and the next check
    // makes sure that the option itself is not changed by the call.
    EXPECT_EQ(s.HeaderName(1, 1, true), QStringLiteral("測定値\r\n(GL-M)"));
    EXPECT_TRUE(s.IsUseAltitude());
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(標高 M)"));
    EXPECT_EQ(s.HeaderName(1, 2, false), QString());
    // Row 0 carries the sensor type name in place of a column header.
    EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("孔内水位計"));
    s.setIsUseAltitude(false);
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(GL-M)"));
}

TEST(WaterLevel, ChangingTheFormulaTouchesOnlyNewRows)
{
    clsSensor_WaterLevel s;
    s.Parts()->Item(1)->setStartJitu(3);
    s.Parts()->Item(1)->setDepth(8);
    clsCsvLines buf;
    // Type 0 with the default coefficient of 1 gives 3 - 1 = 2.00. After the switch the same count
    // gives 8 - 1 = 7.00, while the first row keeps its value.
    gFeedRawRow(s, buf, "2024/01/01 00:00,1");
    s.setWLCalcType(1);
    gFeedRawRow(s, buf, "2024/01/01 00:10,1");
    EXPECT_EQ(buf.Rows(), (QStringList{"2024/01/01 00:00,2.00", "2024/01/01 00:10,7.00"}));
    EXPECT_EQ(s.GetLastLine(), QStringLiteral("2024/01/01 00:10,7.00"));
}
