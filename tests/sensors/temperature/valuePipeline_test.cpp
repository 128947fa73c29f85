/*
 * Sends rows of measured values through the two temperature sensors and compares the stored text,
 * the last line and the labels. Raw rows go in through gFeedRawRow: the zero is subtracted, the
 * coefficient applied, and the result written with one decimal or as a marker such as OVER_F or
 * #ERR. Actual rows go in through AddByJitu, which skips the calibration, writes the result back
 * into the row and merges rows of equal time. Both ways can move the sensor's last line forward.
 * The point count of the borehole thermometer sets the number of cells.
 */
#include "core/KvError.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

TEST(ThermometerPipeline, RawCountsBecomeTemperaturesWithOneDecimal)
{
    // The stored value is (raw - zero) x coefficient: (350 - 100) x 0.1 = 25.0. At the limits,
    // (30000 + 3333) x 3 = 99999 is still a value. The raw count has its own limit: 32001 is
    // refused although its result would fit, while -32000 passes. For the zero -2147483647, 100 -
    // zero is 2147483747, just above the 32-bit maximum.
    const struct { qint32 zero; double coefficient; const char *raw; const char *stored; } cases[] = {
        {0, 1, "250", "250.0"},
        {100, 0.1, "350", "25.0"},
        {0, 1, "-32000", "-32000.0"},
        {0, 5, "30000", "OVER_F"},        // 150000 beyond the value range
        {-3333, 3, "30000", "99999.0"},   // both ends of the value range are values
        {3333, 3, "-30000", "-99999.0"},
        {0, 3.33333, "30000", "OVER_F"},  // 99999.9: checked before rounding
        {0, 1, "32001", "OVER_F"},
        {0, 1, "OVERF", "OVER_F"},
        {0, 1, "OVER_F", "OVER_F"},
        {0, 1, "#ERR", "#ERR"},
        {0, 1, "abc", "#ERR"},
        {0, 1, "", ""},
        // The subtraction of the zero runs in 32 bits: an overflow is a failure.
        {-2147483647, 1, "100", "OVER_F"},
        {0, 1e308, "30000", "OVER_F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        // A new sensor and buffer per case keep earlier rows from merging with this one, since all
        // cases share one time.
        clsSensor_Temp s;
        s.Parts()->Item(1)->setZero(c.zero);
        s.Parts()->Item(1)->setCoefficient(c.coefficient);
        clsCsvLines buf;
        const QString raw = QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.raw);
        EXPECT_EQ(gFeedRawRow(s, buf, raw.toUtf8().constData()),
                  QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.stored));
    }
}

TEST(ThermometerPipeline, ActualRowsAreFormattedMergedAndMoveTheLastLineForward)
{
    clsSensor_Temp s;
    clsCsvLines buf;
    // The times run backwards, so the first row is the newest and the later ones must not replace
    // the last line. 100000 exceeds the value range; -99999 sits on its edge.
    const struct { const char *in; const char *stored; } rows[] = {
        {"2024/01/01 10:00,12.34", "2024/01/01 10:00,12.3"},
        {"2024/01/01 09:00,100000", "2024/01/01 09:00,OVER_F"},
        {"2024/01/01 08:00,#ERR", "2024/01/01 08:00,#ERR"},
        {"2024/01/01 07:00,-99999", "2024/01/01 07:00,-99999.0"},
    };
    for (const auto &r : rows) {
        clsCsvLine row(QString::fromUtf8(r.in));
        s.AddByJitu(buf, row, nullptr);
        EXPECT_EQ(row.Line(), QString::fromUtf8(r.stored));
    }
    // An older row never moves the last line back.
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 10:00,12.3"));

    // A row of a stored time merges: the stored cell wins, the row receives it.
    clsCsvLine same(QStringLiteral("2024/01/01 10:00,5"));
    s.AddByJitu(buf, same, nullptr);
    EXPECT_EQ(same.Line(), QStringLiteral("2024/01/01 10:00,12.3"));
    // Five rows were added but two share a time, so four are stored.
    EXPECT_EQ(buf.Count(), 4);

    // An empty line puts the date-time back to 1899/12/30 00:00, yet asking with true still
    // returns the value 12.3.
    s.SetLastLine(QString());
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("1899/12/30 00:00,12.3"));
    EXPECT_EQ(s.FormatValue(QStringLiteral("12.34")), QStringLiteral("12.3"));
    EXPECT_EQ(s.FormatValue(QStringLiteral("x")), QStringLiteral("#ERR"));
}

TEST(ThermometerPipeline, NamesAndLayout)
{
    clsSensor_Temp s;
    EXPECT_EQ(s.SensorType(), 6);
    EXPECT_EQ(s.SensorTypeName(), QStringLiteral("温度計"));
    s.setName(QStringLiteral("T-1"));
    EXPECT_EQ(s.NameWithType(), QStringLiteral("（温度計）T-1"));
    EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("温度計"));
    EXPECT_EQ(s.HeaderName(1, 1, true), QStringLiteral("測定値\r\n(℃)"));
    EXPECT_EQ(s.HeaderName(1, 2, false), QString());
    EXPECT_EQ(s.DataTypeName(2), QString());
    EXPECT_EQ(s.Unit(2), QString());
    // There is one column whatever point number is passed.
    EXPECT_EQ(s.Col(5, 1), 1);
    EXPECT_EQ(s.Cols(), 1);
    EXPECT_EQ(s.SensorPartName(1), QString());
    EXPECT_EQ(s.GraphTypeName(2), QString());
    EXPECT_EQ(s.GraphTypeToDataType(7), 1);
    EXPECT_EQ(s.MoveSpeed1(), nullptr);
    EXPECT_EQ(s.MoveSpeed2(), nullptr);
    // A sensor that has received nothing has the start date and one empty cell, hence the comma at
    // the end.
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("1899/12/30 00:00,"));

    // No display options, whatever the switches say.
    s.setIsUseStartValue(true);
    s.setIsUseRuiseki(true);
    // A start value of 5 would turn 7.0 into 2.0 if the start switch had an effect.
    s.Parts()->Item(1)->setStartJitu(5);
    clsCsvLine row(QStringLiteral("2024/01/01 00:00,7.0"));
    s.CalcValue(row);
    s.ReCalcValue(row);
    EXPECT_EQ(row.Line(), QStringLiteral("2024/01/01 00:00,7.0"));

    // Web bits of the sensor and of its one data type.
    EXPECT_TRUE(s.WebPermission(0));
    // The mask 255 has bits 0 to 7, so number 8 is answered with false.
    EXPECT_FALSE(s.WebPermission(8));
    s.setWebPermission(2, false);
    // Clearing bit 2 takes 4 from 255.
    EXPECT_EQ(s.WebPermissionNum(), 251);
    s.setWebPermission(2, true);
    EXPECT_EQ(s.WebPermissionNum(), 255);
    // The sensor has one data type; asking for the second throws instead of returning false.
    EXPECT_THROW(s.WebDataTypePermission(2, 0), KvError);
}

namespace {

// A borehole thermometer with points at the given depths, zero i x 10 and
// coefficient 0.1.
void setPoints(clsSensor_Temp2 &s, std::initializer_list<double> depths)
{
    // The count comes first because it creates the points that Item(i) returns below.
    s.SetSensorCount(qint32(depths.size()));
    qint32 i = 1;
    for (double d : depths) {
        clsSensorPart *p = s.Parts()->Item(i);
        p->setDepth(d);
        p->setZero(i * 10);
        p->setCoefficient(0.1);
        ++i;
    }
}

} // namespace

TEST(BoreholeThermometerPipeline, EachPointConvertsWithItsOwnCalibration)
{
    clsSensor_Temp2 s;
    setPoints(s, {1, 2, 3});
    clsCsvLines buf;
    // Point 1 has zero 10: (110 - 10) x 0.1 = 10.0. The failures in the other two cells stay in
    // their own cells.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:00,110,OVERF,abc"), QStringLiteral("2024/01/01 00:00,10.0,OVER_F,#ERR"));
    // A raw row shorter than the points leaves the missing values empty;
    // cells beyond the points are not taken.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:10,20,40"), QStringLiteral("2024/01/01 00:10,1.0,2.0,"));
    // The zeros 10, 20 and 30 give 1.0, 2.0 and 3.0; the fourth cell is dropped.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:20,20,40,60,80"), QStringLiteral("2024/01/01 00:20,1.0,2.0,3.0"));
    // A point number beyond the count yields the failure text, not an exception.
    EXPECT_EQ(s.ConvertNama(4, QStringLiteral("10")), QStringLiteral("OVER_F"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:20,1.0,2.0,3.0"));

    // An actual row has every cell written with one decimal.
    clsCsvLine row(QStringLiteral("2024/01/01 00:30,1.26,100000,,x"));
    // The fourth cell has no point, so its x stays unformatted in the row and in the buffer. The
    // last line is cut to the three points.
    s.AddByJitu(buf, row, nullptr);
    EXPECT_EQ(row.Line(), QStringLiteral("2024/01/01 00:30,1.3,OVER_F,,x"));
    EXPECT_EQ(buf.RowText(buf.Count()), QStringLiteral("2024/01/01 00:30,1.3,OVER_F,,x"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:30,1.3,OVER_F,"));
}

TEST(BoreholeThermometerPipeline, NoPointsGiveRowsOfTheDateTimeOnly)
{
    clsSensor_Temp2 s;
    s.SetSensorCount(0);
    EXPECT_EQ(s.Cols(), 0);
    clsCsvLines buf;
    // The two values have no point to belong to, so not even a comma remains.
    EXPECT_EQ(gFeedRawRow(s, buf, "2024/01/01 00:00,1,2"), QStringLiteral("2024/01/01 00:00"));
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00"));
}

TEST(BoreholeThermometerPipeline, PointCountPrunesLinksAndKeepsTheLastLine)
{
    clsSensor_Temp2 s;
    s.SetSensorCount(5);
    for (clsSensorPart *p : *s.Parts())
        p->setDepth(p->Index());
    // Two link entries with five mappings each show that a change of the count reaches all
    // entries.
    for (int t = 0; t < 2; ++t) {
        clsLinkTm *tm = s.LinkTms()->Add();
        for (qint32 i = 1; i <= 5; ++i)
            tm->LinkChs().Add(i)->setLinkChNum(qint16(i + t * 10));
    }
    s.LastLine().setLine(QStringLiteral("2024/01/01 00:00,1.0,2.0,3.0,4.0,5.0"));

    s.SetSensorCount(3);
    EXPECT_EQ(s.Parts()->Count(), 3);
    EXPECT_EQ(s.Cols(), 3);
    for (const clsLinkTm *tm : *s.LinkTms()) {
        ASSERT_EQ(tm->LinkChs().Count(), 3);
        EXPECT_EQ(tm->LinkChs().ItemFromSensNum(4), nullptr);
    }
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,1.0,2.0,3.0"));

    // Growing adds points with their defaults and no mappings.
    s.SetSensorCount(5);
    ASSERT_EQ(s.Parts()->Count(), 5);
    EXPECT_EQ(s.Parts()->Item(3)->Depth(), 3);
    EXPECT_EQ(s.Parts()->Item(4)->Depth(), 1);
    EXPECT_EQ(s.Parts()->Item(4)->Coefficient(), 1);
    EXPECT_EQ(s.Parts()->Item(5)->Zero(), 0);
    EXPECT_EQ(s.LinkTms()->Item(1)->LinkChs().Count(), 3);
    // Cells 4 and 5 come back empty; their old values 4.0 and 5.0 were lost when the count shrank.
    EXPECT_EQ(s.GetLastLine(false), QStringLiteral("2024/01/01 00:00,1.0,2.0,3.0,,"));

    // An unchanged count still removes mappings above it.
    s.LinkTms()->Item(2)->LinkChs().Add(9);
    s.SetSensorCount(5);
    EXPECT_EQ(s.LinkTms()->Item(2)->LinkChs().ItemFromSensNum(9), nullptr);
    // Three remain, not five, because growing the count did not bring back the mappings of points
    // 4 and 5.
    EXPECT_EQ(s.LinkTms()->Item(2)->LinkChs().Count(), 3);

    // A negative count acts as zero and also clears the remaining mappings.
    s.SetSensorCount(-2);
    EXPECT_EQ(s.Parts()->Count(), 0);
    EXPECT_EQ(s.LinkTms()->Item(1)->LinkChs().Count(), 0);
}

TEST(BoreholeThermometerPipeline, LabelsHeadersAndCells)
{
    clsSensor_Temp2 s;
    setPoints(s, {0, 9.5, 45.25, 123.4, -12.5});
    // The number is padded to five characters, so 0.00 gets a leading space; longer ones such as
    // 123.40 are not cut.
    const char *labels[] = {" 0.00m", " 9.50m", "45.25m", "123.40m", "-12.50m"};
    for (qint32 i = 1; i <= 5; ++i)
        EXPECT_EQ(s.SensorPartName(i), QString::fromUtf8(labels[i - 1]));
    EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("孔内温度計"));
    EXPECT_EQ(s.HeaderName(2, 1, true), QStringLiteral(" 9.50m\r\n(℃)"));
    // A data type that does not exist leaves its unit empty between the brackets.
    EXPECT_EQ(s.HeaderName(2, 2, false), QStringLiteral(" 9.50m\r\n()"));
    EXPECT_THROW(s.SensorPartName(6), KvError);
    EXPECT_THROW(s.HeaderName(0 - 1, 1, false), KvError);
    EXPECT_EQ(s.Col(3, 1), 3);
    // Each data type takes a block of five columns: 3 + 5 = 8 for the second.
    EXPECT_EQ(s.Col(3, 2), 8);
    EXPECT_EQ(s.Cols(), 5);
    // About 5000000000 columns would be needed, which exceeds 32 bits, so the call throws instead
    // of wrapping round.
    EXPECT_THROW(s.Col(1, 1000000000), KvError);
    EXPECT_EQ(s.DataTypeCount(), 1);
    EXPECT_EQ(s.DataTypeName(1), QStringLiteral("測定値"));
    EXPECT_EQ(s.NameWithType(), QStringLiteral("（孔内温度計）"));
}
