/*
 * Checks the four values a rain sensor derives for each row: the 1-hour and 24-hour sums, the
 * continuous rainfall and the effective rainfall. The sensor can get them from running sums that
 * it carries along or by scanning the store back, and both ways must give the same text. Most
 * sequences therefore run once in each way, and longer ones feed two sensors side by side. Each
 * row builds on cells already stored, so the order of adding matters, and markers, empty cells,
 * gaps and late rows each have a case. The grid recalculation at the end derives the same columns
 * from the rows above.
 */
#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"

#include "FakeDataGrid.h"
#include "TestDataDir.h"
#include "SensorFeed.h"
#include "QStringPrint.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// minutes may be negative or pass midnight: hour 0 and -100 give 22:20 of the day before.
QString minuteText(int startHour, int minutes)
{
    return gDateTimeToText(gDateAdd(QStringLiteral("n"), minutes, *gMakeDateTime(2024, 6, 1, startHour)));
}

// Adds actual rows to the store; gives the stored rows.
QStringList addRows(clsSensor_Rain &s, clsCsvLines &buf, const QStringList &rows)
{
    for (const QString &r : rows) {
        // AddByJitu writes the finished row back into its argument, so a named row is needed here
        // and the texts in rows stay as they were.
        clsCsvLine row(r);
        s.AddByJitu(buf, row, nullptr);
    }
    return buf.Rows();
}

// Every sequence runs once with the running sums and once scanning back.
class RainSums : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { s.setIsUseRunningSums(GetParam()); }
    clsSensor_Rain s;
    clsCsvLines buf;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothWays, RainSums, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Running" : "Scanning"; });

TEST_P(RainSums, HalfMillimetreEveryMinuteFromNine)
{
    // Raw counts of 1 (0.50 mm) from 09:00 to 10:00 into an empty store.
    for (int m = 0; m <= 60; ++m)
        gFeedRawRow(s, buf, (minuteText(9, m) + QStringLiteral(",1")).toUtf8().constData());
    EXPECT_EQ(buf.RowText(1), QStringLiteral("2024/06/01 09:00,0.50,0.50,0.50,0.50,0.50"));
    // The fifth value is worked out only on the full hour, so it is empty at 09:01.
    EXPECT_EQ(buf.RowText(2), QStringLiteral("2024/06/01 09:01,0.50,1.00,1.00,1.00,"));
    // The row of 09:00 lies exactly one hour back and is not counted.
    EXPECT_EQ(buf.RowText(61), QStringLiteral("2024/06/01 10:00,0.50,30.00,30.50,30.50,30.31"));
    EXPECT_EQ(s.GetLastLine(), QStringLiteral("2024/06/01 10:00,0.50,30.00,30.50,30.50,30.31"));
}

TEST_P(RainSums, FirstRowOfAnEmptyStore)
{
    // With nothing before it, a row's own value fills the sums, and on the full hour the effective
    // rainfall too. Markers and an empty value spread in the same way.
    const struct { const char *row; const char *stored; } cases[] = {
        {"2024/06/01 10:00,1.5", "2024/06/01 10:00,1.50,1.50,1.50,1.50,1.50"},
        {"2024/06/01 10:05,1.5", "2024/06/01 10:05,1.50,1.50,1.50,1.50,"},
        {"2024/06/01 10:00,0", "2024/06/01 10:00,0.00,0.00,0.00,0.00,0.00"},
        {"2024/06/01 10:00,OVERF", "2024/06/01 10:00,OVER_F,OVER_F,OVER_F,OVER_F,OVER_F"},
        {"2024/06/01 10:05,abc", "2024/06/01 10:05,#ERR,#ERR,#ERR,#ERR,"},
        {"2024/06/01 10:05,", "2024/06/01 10:05,,,,,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        clsSensor_Rain fresh;
        fresh.setIsUseRunningSums(GetParam());
        fresh.setRenzokuResetExecFlag(true);
        clsCsvLines store;
        EXPECT_EQ(addRows(fresh, store, {QString::fromUtf8(c.row)}), QStringList{QString::fromUtf8(c.stored)});
        // An empty store leaves the reset flag set.
        EXPECT_TRUE(fresh.RenzokuResetExecFlag());
    }
}

TEST_P(RainSums, StoredCellsInTheWindow)
{
    // The rows are put into the store as they stand, so their derived cells need not agree with
    // the rainfall. This shows which cells are used: in the second case the sums add column 1 (1 +
    // 2 + 1 = 4), while the continuous rainfall adds to the nearest row's cell (5 + 1 = 6). In the
    // fourth, the 10.00 of three hours ago halves twice: 2 + 2.5 = 4.50. In the last, the 3.00 of
    // 08:30 lies within the two hours before 10:10, so the event goes on.
    const struct { const char *name; QStringList stored; const char *row; const char *expected; } cases[] = {
        {"a marker ends the sums with it",
         {"2024/06/01 09:30,1.00,1.00,1.00,1.00,", "2024/06/01 09:40,#ERR,#ERR,#ERR,#ERR,",
          "2024/06/01 09:50,2.00,3.00,4.00,5.00,"},
         "2024/06/01 10:00,1", "2024/06/01 10:00,1.00,#ERR,#ERR,#ERR,#ERR"},
        {"empty cells are passed over",
         {"2024/06/01 09:30,1.00,1.00,1.00,1.00,", "2024/06/01 09:40,,,,,", "2024/06/01 09:50,2.00,3.00,4.00,5.00,"},
         "2024/06/01 10:00,1", "2024/06/01 10:00,1.00,4.00,4.00,6.00,4.00"},
        {"a marker older than one hour counts only for the 24 hours",
         {"2024/06/01 08:30,OVER_F,OVER_F,OVER_F,OVER_F,", "2024/06/01 09:30,1.00,1.00,1.00,1.00,"},
         "2024/06/01 10:00,1", "2024/06/01 10:00,1.00,2.00,OVER_F,2.00,2.00"},
        {"the effective value comes from the last row on the hour holding one",
         {"2024/06/01 07:00,0.00,0.00,0.00,0.00,10.00", "2024/06/01 08:00,0.00,0.00,0.00,0.00,",
          "2024/06/01 09:00,0.00,0.00,0.00,0.00,#ERR"},
         "2024/06/01 10:00,2", "2024/06/01 10:00,2.00,2.00,2.00,2.00,4.50"},
        {"a marker in the nearest row's continuous rainfall is taken over while it rains",
         {"2024/06/01 09:50,1.00,1.00,1.00,#ERR,"}, "2024/06/01 10:00,1", "2024/06/01 10:00,1.00,2.00,2.00,#ERR,2.00"},
        {"an empty continuous rainfall of the nearest row stays empty",
         {"2024/06/01 09:50,1.00,1.00,1.00,,"}, "2024/06/01 10:00,1", "2024/06/01 10:00,1.00,2.00,2.00,,2.00"},
        {"a dry hour at the limit is dry",
         {"2024/06/01 08:30,0.00,0.00,0.00,0.00,", "2024/06/01 09:30,0.00,0.00,0.00,0.00,"},
         "2024/06/01 10:10,0", "2024/06/01 10:10,0.00,0.00,0.00,0.00,"},
        {"one rainy hour within the window keeps the event going",
         {"2024/06/01 08:30,3.00,3.00,3.00,7.00,", "2024/06/01 09:30,0.00,0.00,3.00,7.00,"},
         "2024/06/01 10:10,0", "2024/06/01 10:10,0.00,0.00,3.00,7.00,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clsSensor_Rain fresh;
        fresh.setIsUseRunningSums(GetParam());
        clsCsvLines store;
        for (const QString &r : c.stored)
            store.AddLine2(r);
        addRows(fresh, store, {QString::fromUtf8(c.row)});
        EXPECT_EQ(store.RowText(store.Count()), QString::fromUtf8(c.expected));
    }
}

TEST_P(RainSums, AFiveHourGapEndsTheWindowButNotTheSum)
{
    buf.AddLine2(QStringLiteral("2024/06/01 04:00,2.00,2.00,10.00,12.00,3.00"));
    // The first row gives 12 + 1.5 = 13.50 for the event and 1.5 + 3 x 0.5^(5 / 1.5) = 1.80 for
    // the effective rainfall. The second takes the 13.50 over, as its last hour still has rain.
    addRows(s, buf, {QStringLiteral("2024/06/01 09:00,1.5"), QStringLiteral("2024/06/01 09:10,0")});
    // Rain of its own continues the old event (the row of 04:00 still
    // counts for the 24 hours, and its effective value has halved 5 / 1.5
    // times); no rain since gives 0.
    EXPECT_EQ(buf.RowText(2), QStringLiteral("2024/06/01 09:00,1.50,1.50,3.50,13.50,1.80"));
    EXPECT_EQ(buf.RowText(3), QStringLiteral("2024/06/01 09:10,0.00,1.50,3.50,13.50,"));
    clsSensor_Rain dry;
    dry.setIsUseRunningSums(GetParam());
    clsCsvLines store;
    store.AddLine2(QStringLiteral("2024/06/01 04:00,2.00,2.00,10.00,12.00,3.00"));
    addRows(dry, store, {QStringLiteral("2024/06/01 09:00,0")});
    // The 24-hour sum is 2.00, not the stored 10.00, because it adds the rainfall column again.
    // The continuous rainfall drops to 0.
    EXPECT_EQ(store.RowText(2), QStringLiteral("2024/06/01 09:00,0.00,0.00,2.00,0.00,0.30"));
}

TEST_P(RainSums, RowsOfAStoredTime)
{
    buf.AddLine2(QStringLiteral("2024/06/01 09:50,1.00,1.00,1.00,1.00,"));
    buf.AddLine2(QStringLiteral("2024/06/01 10:00,5.00,9.00,,7.00,"));
    buf.AddLine2(QStringLiteral("2024/06/01 10:10,,,,,"));
    s.setRenzokuResetExecFlag(true);
    // A stored value wins: the row stays, the caller's row gets it, the
    // reset flag is kept.
    clsCsvLine same(QStringLiteral("2024/06/01 10:00,2"));
    s.AddByJitu(buf, same, nullptr);
    EXPECT_EQ(same.Line(), QStringLiteral("2024/06/01 10:00,5.00,9.00,,7.00,"));
    EXPECT_EQ(buf.RowText(2), same.Line());
    EXPECT_TRUE(s.RenzokuResetExecFlag());
    // A stored row with an empty value is computed (passing over itself
    // for the sums, from the row before it for the rest) and merged; the
    // reset flag is consumed.
    clsCsvLine fill(QStringLiteral("2024/06/01 10:10,3"));
    s.AddByJitu(buf, fill, nullptr);
    // 1 + 5 + 3 = 9.00 for both sums. The reset makes the continuous rainfall start at 3.00;
    // without it the 7.00 of 10:00 would make it 10.00.
    EXPECT_EQ(buf.RowText(3), QStringLiteral("2024/06/01 10:10,3.00,9.00,9.00,3.00,"));
    EXPECT_FALSE(s.RenzokuResetExecFlag());
    EXPECT_EQ(buf.Count(), 3);
}

TEST_P(RainSums, TheResetFlagWaitsForANumber)
{
    buf.AddLine2(QStringLiteral("2024/06/01 09:50,1.00,1.00,1.00,8.00,"));
    s.setRenzokuResetExecFlag(true);
    addRows(s, buf, {QStringLiteral("2024/06/01 10:00,#ERR")});
    // A marker can't start a new event, so the reset stays pending for a later row.
    EXPECT_TRUE(s.RenzokuResetExecFlag());
    buf.AddLine2(QStringLiteral("2024/06/01 10:05,1.00,#ERR,1.00,8.00,"));
    addRows(s, buf, {QStringLiteral("2024/06/01 10:10,1")});
    // The 1-hour rainfall is the marker of 10:00: the flag stays.
    EXPECT_EQ(buf.RowText(4), QStringLiteral("2024/06/01 10:10,1.00,#ERR,#ERR,#ERR,"));
    EXPECT_TRUE(s.RenzokuResetExecFlag());
    addRows(s, buf, {QStringLiteral("2024/06/01 11:20,1")});
    // By 11:20 the marker of 10:00 has left the hour but not the 24 hours. With a number in the
    // 1-hour sum the reset takes effect: the event starts at 1.00 and does not take over the
    // marker of the row before.
    EXPECT_EQ(buf.RowText(5), QStringLiteral("2024/06/01 11:20,1.00,1.00,#ERR,1.00,"));
    EXPECT_FALSE(s.RenzokuResetExecFlag());
}

TEST_P(RainSums, ARowOlderThanEveryStoredRowIsAFirstRow)
{
    buf.AddLine2(QStringLiteral("2024/06/01 10:00,1.00,1.00,1.00,1.00,1.00"));
    addRows(s, buf, {QStringLiteral("2024/06/01 08:00,1.5"), QStringLiteral("2024/06/01 07:50,0")});
    // Each late row counts as a first row although newer ones exist, and the 10:00 row is not
    // worked out again.
    EXPECT_EQ(buf.Rows(), (QStringList{"2024/06/01 07:50,0.00,0.00,0.00,0.00,",
                                       "2024/06/01 08:00,1.50,1.50,1.50,1.50,1.50",
                                       "2024/06/01 10:00,1.00,1.00,1.00,1.00,1.00"}));
    s.setRenzokuResetExecFlag(true);
    addRows(s, buf, {QStringLiteral("2024/06/01 07:00,0")});
    EXPECT_EQ(buf.RowText(1), QStringLiteral("2024/06/01 07:00,0.00,0.00,0.00,0.00,0.00"));
    // Here the flag is used up, unlike with an empty store, where it stays set.
    EXPECT_FALSE(s.RenzokuResetExecFlag());

    // The first stored row has this time but no value: nothing is earlier.
    clsSensor_Rain fresh;
    fresh.setIsUseRunningSums(GetParam());
    clsCsvLines store;
    store.AddLine2(QStringLiteral("2024/06/01 10:00,,,,,"));
    addRows(fresh, store, {QStringLiteral("2024/06/01 10:00,1")});
    EXPECT_EQ(store.Rows(), QStringList{"2024/06/01 10:00,1.00,1.00,1.00,1.00,1.00"});
}

TEST_P(RainSums, AHalfLifeOfZeroOrLessMarksTheEffectiveRainfall)
{
    for (const double hangenki : {0.0, -1.0}) {
        clsSensor_Rain fresh;
        fresh.setIsUseRunningSums(GetParam());
        fresh.setHangenki(hangenki);
        clsCsvLines store;
        // The second row is needed: only there is an earlier effective value to fade, and fading
        // divides by the half-life.
        addRows(fresh, store, {QStringLiteral("2024/06/01 09:00,1"), QStringLiteral("2024/06/01 10:00,1")});
        EXPECT_EQ(store.RowText(2), QStringLiteral("2024/06/01 10:00,1.00,1.00,2.00,2.00,OVER_F"));
    }
}

TEST_P(RainSums, TheLastLine)
{
    addRows(s, buf, {QStringLiteral("2024/06/01 10:00,1"), QStringLiteral("2024/06/01 10:10,2")});
    // Columns 1 to 4 of the newest row; the effective value of 10:00 stays.
    EXPECT_EQ(s.GetLastLine(), QStringLiteral("2024/06/01 10:10,2.00,3.00,3.00,3.00,1.00"));
    // An older row on the hour behind newer data changes nothing shown.
    addRows(s, buf, {QStringLiteral("2024/06/01 09:00,4")});
    // The late row changes no cell of the newer rows, so the 1.00 of 10:00 still stands although 4
    // mm now lie before it.
    EXPECT_EQ(s.GetLastLine(), QStringLiteral("2024/06/01 10:10,2.00,3.00,3.00,3.00,1.00"));
    addRows(s, buf, {QStringLiteral("2024/06/01 11:00,0")});
    // On the hour the effective value is new: 2 + 0.5^(1 / 1.5) x 1.
    EXPECT_EQ(s.GetLastLine(), QStringLiteral("2024/06/01 11:00,0.00,2.00,7.00,3.00,2.63"));
}

// The running sums and the scans give the same texts, row after row, on
// a mix of appended, inserted and merged rows.
TEST(RainSumsBothWays, SameTextsOnMixedRows)
{
    QStringList rows;
    for (int m = 0; m < 3000; m += 7) {
        const QString t = minuteText(0, m);
        // A fixed pattern instead of random numbers, so a failure can be repeated. Remainders 3 to
        // 8 give dry rows, and those from 9 up give 2.25 to 5.50 mm.
        const int r = (m * 37) % 23;
        QString cell;
        if (r == 0)
            cell = QStringLiteral("#ERR");
        else if (r == 1)
            cell = QString();
        else if (r == 2)
            cell = QStringLiteral("0.125");   // more decimals than shown
        else if (r < 9)
            cell = QStringLiteral("0");
        else
            cell = QString::number(r * 0.25);
        rows << t + QLatin1Char(',') + cell;
        if (m % 350 == 0)
            rows << minuteText(0, m - 100) + QStringLiteral(",1.5");   // behind newer rows
        if (m % 490 == 0)
            rows << t + QStringLiteral(",9");                         // a row of the same time
        // Steps on from inside the loop, so the next row is 307 minutes later and both windows
        // have to cope with the gap.
        if (m == 1400)
            m += 300;                                                  // a five-hour gap
    }
    clsSensor_Rain running, scanning;
    scanning.setIsUseRunningSums(false);
    for (clsSensor_Rain *s : {&running, &scanning}) {
        // Values other than the defaults 0 and 1.5, so a way that ignored its settings would
        // differ.
        s->setRenzokuLimit(0.5);
        s->setHangenki(2.5);
    }
    clsCsvLines a, b;
    for (const QString &r : rows) {
        clsCsvLine ra(r), rb(r);
        running.AddByJitu(a, ra, nullptr);
        scanning.AddByJitu(b, rb, nullptr);
        // Stops at the first difference: later rows build on this one and would only repeat the
        // failure.
        ASSERT_EQ(ra.Line(), rb.Line()) << r.toStdString();
        ASSERT_EQ(running.GetLastLine(), scanning.GetLastLine());
    }
    EXPECT_EQ(a.Rows(), b.Rows());
    // The rows have 391 different times, 386 from the steps and 5 behind them; a time given twice
    // adds no row. The bound makes sure that the comparison was not made on a nearly empty store.
    EXPECT_GT(a.Count(), 350);
}

TEST(RainSumsBothWays, SameTextsWhenTheOldestMonthMovesToABackup)
{
    TestDataDir dir;
    clsSensor_Rain running, scanning;
    scanning.setIsUseRunningSums(false);
    clsCsvLines a, b;
    for (clsCsvLines *buf : {&a, &b}) {
        buf->setMaxRows(100);
        // Each store gets its own folder, so that the two do not write their backups over each
        // other.
        buf->setBackupDir(dir.path() + (buf == &a ? QStringLiteral("a/") : QStringLiteral("b/")));
        QDir().mkpath(buf->BackupDir());
    }
    // One row a minute from 2024/05/31 23:00: past 100 rows May leaves.
    for (int m = 0; m < 160; ++m) {
        const QString r = gDateTimeToText(gDateAdd(QStringLiteral("n"), m, *gMakeDateTime(2024, 5, 31, 23)))
                          + QLatin1Char(',') + QString::number(m % 3);
        clsCsvLine ra(r), rb(r);
        running.AddByJitu(a, ra, nullptr);
        scanning.AddByJitu(b, rb, nullptr);
        // Once May has left, rows shortly after 00:40 still look back an hour to before midnight.
        // The running sums must then drop the rows that a scan no longer finds.
        ASSERT_EQ(ra.Line(), rb.Line()) << r.toStdString();
    }
    EXPECT_TRUE(a.IsBackupExec());
    // 60 of the 160 rows belong to May, which leaves the 100 of June.
    EXPECT_EQ(a.Count(), 100);
    EXPECT_EQ(a.Rows(), b.Rows());
}

TEST(RainSumsBothWays, AStoreChangedBetweenRowsIsReadAgain)
{
    clsSensor_Rain s;
    clsCsvLines buf;
    addRows(s, buf, {QStringLiteral("2024/06/01 09:00,1"), QStringLiteral("2024/06/01 09:10,1")});
    // Changes a row behind the sensor's back. Sums carried on from the old values would give 3.00
    // for the next row; read again they give 1 + 5 + 1 = 7.00.
    buf.setRowText(2, QStringLiteral("2024/06/01 09:10,5.00,6.00,6.00,6.00,"));
    addRows(s, buf, {QStringLiteral("2024/06/01 09:20,1")});
    EXPECT_EQ(buf.RowText(3), QStringLiteral("2024/06/01 09:20,1.00,7.00,7.00,7.00,"));
    // Another store at the same place with the same rows but other values.
    clsCsvLines other;
    other.AddLine2(QStringLiteral("2024/06/01 09:00,2.00,2.00,2.00,2.00,2.00"));
    other.AddLine2(QStringLiteral("2024/06/01 09:10,2.00,4.00,4.00,4.00,"));
    other.AddLine2(QStringLiteral("2024/06/01 09:20,2.00,6.00,6.00,6.00,"));
    // Times and row count stay the same, so only the contents tell the stores apart. Sums kept
    // from before would make 8.00; the new rows give 2 + 2 + 2 + 1 = 7.00.
    buf = other;
    addRows(s, buf, {QStringLiteral("2024/06/01 09:30,1")});
    EXPECT_EQ(buf.RowText(4), QStringLiteral("2024/06/01 09:30,1.00,7.00,7.00,7.00,"));
}

TEST(RainGridRecalc, RowsFromTheRowsAboveThem)
{
    clsSensor_Rain s;
    s.setRenzokuResetExecFlag(true);
    FakeDataGrid grid;
    grid.rows = QStringList{"2024/06/01 09:50,2,x,x,x,x", "2024/06/01 10:00,1.5,,,,", "2024/06/01 10:10,#ERR,1,1,1,1",
                            "2024/06/01 10:20,0.5,,,,"};
    // From top to bottom, because a row uses the cells just written above it: row 2 adds its 1.50
    // to the 2.00 that replaced the x in row 1.
    for (qint32 r = 1; r <= 4; ++r)
        s.GridReCalcLineOn(grid, r);
    EXPECT_EQ(grid.rows, (QStringList{"2024/06/01 09:50,2.00,2.00,2.00,2.00,", "2024/06/01 10:00,1.50,3.50,3.50,3.50,3.50",
                                      "2024/06/01 10:10,#ERR,#ERR,#ERR,#ERR,", "2024/06/01 10:20,0.50,#ERR,#ERR,#ERR,"}));
    // The grid neither uses nor clears the reset: row 2 went on to 3.50 and did not start again at
    // 1.50.
    EXPECT_TRUE(s.RenzokuResetExecFlag());
    // Row 1 is a first row whatever lies above it in time.
    grid.rows = QStringList{"2024/06/01 11:00,0,,,,"};
    s.GridReCalcLineOn(grid, 1);
    EXPECT_EQ(grid.rows.at(0), QStringLiteral("2024/06/01 11:00,0.00,0.00,0.00,0.00,0.00"));
}
