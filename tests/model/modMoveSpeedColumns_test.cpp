/*
 * Checks the columns that gCalcMoveSpeedColumns adds to a measurement row: for each point, the
 * current value minus an earlier stored one, for two windows of different length. The result is a
 * plain difference, not divided by the time. The earlier row comes from a clsCsvLines store or
 * from grid rows, and gFindMoveSpeedBaseRow picks it by window and base time. Empty, "#ERR" and
 * overflow markers take the place of a number they make impossible.
 */
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/modMoveSpeedColumns.h"

#include "clsSensorTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Two decimals, speed 1 over one hour, speed 2 over one day.
class MoveSpeedTest : public ::testing::Test
{
protected:
    explicit MoveSpeedTest(qint32 points = 1)
        : m_sensor(clsSensorTest::Layout{99, QStringLiteral("テスト計"), points, 3, true})
    {
        m_sensor.MoveSpeed1()->setUnit(QStringLiteral("h"));
        m_sensor.MoveSpeed1()->setValue(1);
        m_sensor.MoveSpeed2()->setUnit(QStringLiteral("d"));
        m_sensor.MoveSpeed2()->setValue(1);
    }
    void store(const char *line) { m_buf.AddLine2(QString::fromUtf8(line)); }
    // The calculation rewrites the row in place, so the returned text holds the formatted value
    // followed by its speeds. History comes from m_buf; the last argument, the grid, stays null.
    QString calc(const char *line)
    {
        clsCsvLine row(QString::fromUtf8(line));
        gCalcMoveSpeedColumns(m_sensor, QStringLiteral("0.00"), row, &m_buf, nullptr);
        return row.Line();
    }

    clsSensorTest m_sensor;
    clsCsvLines m_buf;
};

// The test framework builds fixtures without arguments, so another number of points needs a class
// of its own.
class MoveSpeedThreePoints : public MoveSpeedTest
{
protected:
    MoveSpeedThreePoints() : MoveSpeedTest(3) {}
};

// A grid as the speeds read it: rows of text, 1-based.
struct FakeGrid
{
    QStringList rows;
    qint32 DataRows() const { return qint32(rows.size()); }
    QString CsvLine(qint32 i) const { return rows.at(i - 1); }
};

} // namespace

TEST_F(MoveSpeedTest, WithinTheFirstWindowSpeedsRunFromBaseTime)
{
    m_sensor.setBaseTime(*gMakeDateTime(2024, 1, 1, 10, 0));
    store("2024/01/01 10:00,1.00,,");
    // Thirty minutes after the base time both windows would reach back past it, so both use the
    // 10:00 row: 1.25 - 1.00 = 0.25.
    EXPECT_EQ(calc("2024/01/01 10:30,1.25"), QStringLiteral("2024/01/01 10:30,1.25,0.25,0.25"));
}

TEST_F(MoveSpeedTest, FullWindowsLookAnHourAndADayBack)
{
    // Base time never set: every row uses the full windows.
    for (int day = 1; day <= 2; ++day)
        for (int m = 0; m < 24 * 60; m += 10) {
            const QString when = gDateTimeToText(*gMakeDateTime(2024, 1, day, m / 60, m % 60));
            // Day 2 steps from 2.00 at 11:00 to 3.00 at 11:10, so picking the row just after the
            // right one would show as a speed of 2.00 instead of 3.00.
            const double v = day == 1 ? 1.0 : (m < 11 * 60 + 10 ? 2.0 : 3.0);
            m_buf.AddLine2(when + QLatin1Char(',') + gFormatFixed(v, 2) + QStringLiteral(",,"));
        }
    // At 12:00 of day 2 an hour back is 11:00 (2.00), a day back 12:00 of
    // day 1 (1.00).
    EXPECT_EQ(calc("2024/01/02 12:00,5"), QStringLiteral("2024/01/02 12:00,5.00,3.00,4.00"));
    // Nothing stored within the hour before 12:00 of day 3.
    EXPECT_EQ(calc("2024/01/03 12:00,5"), QStringLiteral("2024/01/03 12:00,5.00,0.00,2.00"));
}

TEST_F(MoveSpeedTest, CasesOfOnePoint)
{
    m_sensor.setBaseTime(*gMakeDateTime(2024, 1, 1, 0, 0));
    store("2024/01/01 08:00,#ERR,,");
    store("2024/01/01 09:00,-50000,,");
    store("2024/01/02 09:00,,,");
    // The window takes the first row at or after its start. For 09:30 of day 2, an hour back and a
    // day back both lead to the empty 09:00 row of that day, so both speeds stay empty.
    const struct { const char *row; const char *expected; } cases[] = {
        // nothing stored within the hour: speed 1 is 0; a day back the first
        // row after 08:30 of day 1 is -50000, too far below
        {"2024/01/02 08:30,60000", "2024/01/02 08:30,60000.00,0.00,OVER_F"},
        // the earlier value is empty / "#ERR": that speed takes its marker
        {"2024/01/02 09:30,1", "2024/01/02 09:30,1.00,,"},
        {"2024/01/01 08:30,1", "2024/01/01 08:30,1.00,#ERR,#ERR"},
        // a bad current value puts its marker into all three columns
        {"2024/01/02 10:00,OVERF", "2024/01/02 10:00,OVER_F,OVER_F,OVER_F"},
        {"2024/01/02 10:00,150000", "2024/01/02 10:00,OVER_F,OVER_F,OVER_F"},
        {"2024/01/02 10:00,abc", "2024/01/02 10:00,#ERR,#ERR,#ERR"},
        {"2024/01/02 10:00,", "2024/01/02 10:00,,,"},
        // before the base time: no speeds
        {"2023/12/31 23:00,2", "2023/12/31 23:00,2.00,,"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calc(c.row), QString::fromUtf8(c.expected)) << c.row;
}

TEST_F(MoveSpeedThreePoints, ColumnsAreGroupedByDataType)
{
    m_sensor.setBaseTime(*gMakeDateTime(2024, 1, 1, 10, 0));
    store("2024/01/01 10:00,1,2,3,,,,,,");
    // The three values come first, then speed 1 for all points, then speed 2. Both windows start
    // at the base row, so the differences 0.50, 0.00 and 1.00 appear twice.
    EXPECT_EQ(calc("2024/01/01 10:10,1.5,2,4"),
              QStringLiteral("2024/01/01 10:10,1.50,2.00,4.00,0.50,0.00,1.00,0.50,0.00,1.00"));
}

TEST_F(MoveSpeedTest, GridRowsServeAsTheHistory)
{
    m_sensor.setBaseTime(*gMakeDateTime(2024, 1, 1, 0, 0));
    // The last grid row has the same time as the row being calculated. Its 9.00 must not be used:
    // the speeds come from 09:00, giving 2.00 - 1.00.
    FakeGrid grid{{QStringLiteral("2024/01/01 09:00,1.00,,"), QStringLiteral("2024/01/01 09:50,1.50,,"),
                   QStringLiteral("2024/01/01 10:00,9.00,,")}};
    const MoveSpeedGridRows rows = MoveSpeedGridRows::Of(grid);
    clsCsvLine row(QStringLiteral("2024/01/01 10:00,2.00"));
    gCalcMoveSpeedColumns(m_sensor, QStringLiteral("0.00"), row, nullptr, &rows);
    EXPECT_EQ(row.Line(), QStringLiteral("2024/01/01 10:00,2.00,1.00,1.00"));

    clsCsvLine base;
    // The result is a status, not a row number: 0 for a negative second argument, 1 when the five
    // minutes before 10:00 hold no earlier row, and 2 when base has been filled, here from the
    // third row.
    EXPECT_EQ(gFindMoveSpeedBaseRow(60, -1, row, base, nullptr, &rows), 0);
    EXPECT_EQ(gFindMoveSpeedBaseRow(5, 100, row, base, nullptr, &rows), 1);
    EXPECT_EQ(gFindMoveSpeedBaseRow(0, 100, row, base, nullptr, &rows), 2);
    EXPECT_EQ(base.Item(1), QStringLiteral("9.00"));
}

TEST(DiffActualText, DifferencesKeepMarkersAndOverflowToOverF)
{
    // A marker in the earlier text is passed on, with "OVERF" rewritten as "OVER_F". 60000 + 50000
    // = 110000 is too large to show while 99999 still fits, and 1e308 + 1e308 exceeds even a
    // double.
    const struct { double v; const char *before; const char *format; const char *expected; } cases[] = {
        {1.25, "1.00", "0.00", "0.25"}, {1, "3", "0", "-2"},       {5, "", "0.00", ""},
        {5, "#ERR", "0.0", "#ERR"},      {5, "OVERF", "0.0", "OVER_F"}, {60000, "-50000", "0.00", "OVER_F"},
        {99999, "0", "0", "99999"},      {1e308, "-1e308", "0", "OVER_F"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gDiffActualText(c.v, QString::fromUtf8(c.before), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.v << " " << c.before;
}
