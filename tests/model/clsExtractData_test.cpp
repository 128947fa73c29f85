/*
 * Pins a row filter made of two independent tests on a row's date and time, a range and an
 * interval; Check passes a row when each test switched on accepts it. The interval's length in
 * minutes selects the mode, and the mode decides which base the steps are counted from: the hour,
 * BaseTime or BaseDateTime. The settings are also put into words for display and copied as a
 * whole.
 */
#include "core/KvError.h"
#include "model/clsExtractData.h"

#include <gtest/gtest.h>

namespace {

// UTC keeps the expected steps free of the machine's time zone and of daylight saving jumps.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

TEST(clsExtractData, NewFilterPassesEverything)
{
    clsExtractData f;
    EXPECT_FALSE(f.IsUseRange());
    EXPECT_FALSE(f.IsUseInterval());
    EXPECT_EQ(f.Interval(), 60);
    EXPECT_EQ(f.IntervalMode(), "M");
    EXPECT_EQ(f.BaseTime(), dt(1900, 1, 1));
    EXPECT_EQ(f.BaseDateTime(), dt(2000, 1, 1));
    EXPECT_EQ(f.RangeStart(), dt(1899, 12, 30));
    for (const QDateTime &v : {dt(1899, 12, 30), dt(2024, 5, 6, 7, 8, 9), dt(9999, 12, 31, 23, 59)})
        EXPECT_TRUE(f.Check(v));
    EXPECT_EQ(f.GetSettingText(), "すべて");
    EXPECT_EQ(f.GetSettingTextSimple(), "すべて");
}

// The mode follows from the length alone: up to 60 minutes is M, 61 to 1440 is H, and the rest is
// D, zero and negative lengths included.
TEST(clsExtractData, TheIntervalModeIsMinutesHoursOrDaysByItsLength)
{
    const struct { qint16 interval; const char *mode; } cases[] = {
        {1, "M"}, {60, "M"}, {61, "H"}, {1440, "H"}, {1441, "D"}, {0, "D"}, {-5, "D"}};
    clsExtractData f;
    for (const auto &c : cases) {
        f.setInterval(c.interval);
        EXPECT_EQ(f.IntervalMode(), c.mode) << c.interval;
    }
}

TEST(clsExtractData, TheRangeTakesBothEndsAndIgnoresSeconds)
{
    clsExtractData f;
    f.setIsUseRange(true);
    f.setRangeStart(dt(2024, 1, 1));
    f.setRangeEnd(dt(2024, 1, 31, 23, 59));
    EXPECT_TRUE(f.Check(dt(2024, 1, 1)));
    EXPECT_TRUE(f.Check(dt(2024, 1, 31, 23, 59)));
    // 23:59:30 lies after the end of 23:59:00 but passes, since the row's seconds are dropped
    // before comparing.
    EXPECT_TRUE(f.Check(dt(2024, 1, 31, 23, 59, 30)));     // seconds ignored
    EXPECT_FALSE(f.Check(dt(2023, 12, 31, 23, 59)));
    EXPECT_FALSE(f.Check(dt(2024, 2, 1)));
    EXPECT_FALSE(f.CheckRange(dt(2024, 2, 1)));
    // The interval test is off, so it accepts a row that the range test has just refused.
    EXPECT_TRUE(f.CheckInterval(dt(2024, 2, 1)));
}

TEST(clsExtractData, TheIntervalTakesOnlyRowsOnItsSteps)
{
    clsExtractData m;
    m.setIsUseInterval(true);
    m.setInterval(10);
    for (int mi : {0, 10, 50})
        EXPECT_TRUE(m.Check(dt(2024, 1, 1, 10, mi))) << mi;
    EXPECT_FALSE(m.Check(dt(2024, 1, 1, 10, 5)));
    // Steps in minute mode start afresh each hour: 10:45 passes although it is 645 minutes after
    // midnight, no multiple of 45, and 10:30 fails although its 630 minutes are one.
    m.setInterval(45);
    EXPECT_TRUE(m.Check(dt(2024, 1, 1, 10, 45)));
    EXPECT_FALSE(m.Check(dt(2024, 1, 1, 10, 30)));

    clsExtractData h;
    h.setIsUseInterval(true);
    h.setInterval(180);
    // Only the hour and minute of the base survive; its day becomes 1900/01/01. From 02:00 in
    // steps of 180 minutes, 23:00 is 1260 minutes on, seven steps, while 03:00 leaves a remainder
    // of 60.
    h.setBaseTime(dt(2024, 5, 6, 2, 0, 45));
    EXPECT_EQ(h.BaseTime(), dt(1900, 1, 1, 2, 0));
    for (int hour : {2, 5, 23})
        EXPECT_TRUE(h.Check(dt(2024, 3, 3, hour))) << hour;
    EXPECT_FALSE(h.Check(dt(2024, 3, 3, 3)));
    EXPECT_TRUE(h.Check(dt(1899, 12, 31, 2)));             // before the base: remainder 0 counts

    clsExtractData d;
    d.setIsUseInterval(true);
    // 2880 minutes are two days, so with a base of 2024/01/01 06:00 a row must fall on 06:00 of
    // every second day, before the base as well as after it.
    d.setInterval(2880);
    d.setBaseDateTime(dt(2024, 1, 1, 6, 0, 59));
    EXPECT_EQ(d.BaseDateTime(), dt(2024, 1, 1, 6, 0));
    EXPECT_TRUE(d.Check(dt(2024, 1, 3, 6)));
    EXPECT_TRUE(d.Check(dt(2023, 12, 30, 6)));
    EXPECT_FALSE(d.Check(dt(2024, 1, 3, 6, 1)));
    EXPECT_FALSE(d.Check(dt(2024, 1, 2, 6)));
    // With the date alone, whole days are counted and the time is ignored: 2024/01/03 is two days
    // on and passes at any hour, 2024/01/02 is one day on and fails at any hour.
    d.setBaseDateTimeIsDateOnly(true);
    for (const QDateTime &v : {dt(2024, 1, 3), dt(2024, 1, 3, 23, 59), dt(2024, 1, 5, 12), dt(2023, 12, 30, 1)})
        EXPECT_TRUE(d.Check(v)) << v.toString().toStdString();
    EXPECT_FALSE(d.Check(dt(2024, 1, 2, 6)));
    EXPECT_FALSE(d.Check(dt(2024, 1, 2, 23, 59)));
}

// A length of zero has no remainder to take, so such a filter lets rows through instead of
// dividing, with the base's time in use or not.
TEST(clsExtractData, IntervalZeroOrLessPassesEveryRow)
{
    clsExtractData f;
    f.setIsUseInterval(true);
    for (qint16 i : {0, -5}) {
        f.setInterval(i);
        EXPECT_TRUE(f.Check(dt(2024, 1, 1, 10, 7))) << i;
        f.setBaseDateTimeIsDateOnly(true);
        EXPECT_TRUE(f.Check(dt(2024, 1, 2, 3, 4))) << i;
        f.setBaseDateTimeIsDateOnly(false);
    }
}

TEST(clsExtractData, InvalidDateTimeThrows)
{
    clsExtractData f;
    // An invalid time passes while both tests are off and throws once one has to look at it, so
    // switching a test on can make the same row raise.
    EXPECT_TRUE(f.Check(QDateTime()));            // no test on: nothing to evaluate
    f.setIsUseRange(true);
    EXPECT_THROW(f.Check(QDateTime()), KvError);
    EXPECT_THROW(f.setRangeStart(QDateTime()), KvError);
    EXPECT_THROW(f.setBaseTime(QDateTime()), KvError);
}

TEST(clsExtractData, TheSettingIsDescribedInWords)
{
    clsExtractData f;
    f.setIsUseInterval(true);
    f.setInterval(10);
    EXPECT_EQ(f.GetSettingText(), "10分ごと");
    EXPECT_EQ(f.GetSettingTextSimple(), "10分");

    f.setInterval(120);
    f.setBaseTime(dt(2024, 1, 1, 6, 30));
    // The space before the line break belongs to the hour text only; the day text below has none.
    EXPECT_EQ(f.GetSettingText(), "2時間ごと \r\n基準：06:30");
    EXPECT_EQ(f.GetSettingTextSimple(), "2時間 06:30");
    // Hours are shown as a fraction where needed: 90 minutes give 1.5.
    f.setInterval(90);
    EXPECT_EQ(f.GetSettingTextSimple(), "1.5時間 06:30");

    f.setInterval(10080);
    f.setBaseDateTime(dt(2024, 4, 1));
    f.setBaseDateTimeIsDateOnly(true);
    EXPECT_EQ(f.GetSettingText(), "7日ごと\r\n基準：2024/04/01");
    EXPECT_EQ(f.GetSettingTextSimple(), "7日 2024/04/01");
    f.setBaseDateTimeIsDateOnly(false);
    EXPECT_EQ(f.GetSettingText(), "7日ごと\r\n基準：2024/04/01 00:00");
    // With a time in the base, the short text shows just that time and leaves the date out; with
    // the date alone it shows the date.
    EXPECT_EQ(f.GetSettingTextSimple(), "7日 00:00");
}

TEST(clsExtractData, CreateCopyIsIndependent)
{
    clsExtractData f;
    f.setIsUseRange(true);
    f.setRangeStart(dt(2024, 1, 1));
    f.setRangeEnd(dt(2024, 2, 1));
    f.setIsUseInterval(true);
    f.setInterval(2880);
    f.setBaseTime(dt(1900, 1, 1, 3, 15));
    f.setBaseDateTime(dt(2023, 5, 5, 5, 5));
    f.setBaseDateTimeIsDateOnly(true);

    std::unique_ptr<clsExtractData> c = f.CreateCopy();
    EXPECT_EQ(c->IsUseRange(), true);
    EXPECT_EQ(c->RangeStart(), dt(2024, 1, 1));
    EXPECT_EQ(c->RangeEnd(), dt(2024, 2, 1));
    EXPECT_EQ(c->IsUseInterval(), true);
    EXPECT_EQ(c->Interval(), 2880);
    EXPECT_EQ(c->IntervalMode(), "D");
    EXPECT_EQ(c->BaseTime(), dt(1900, 1, 1, 3, 15));
    EXPECT_EQ(c->BaseDateTime(), dt(2023, 5, 5, 5, 5));
    EXPECT_EQ(c->BaseDateTimeIsDateOnly(), true);
    // This row passes only if the date-only flag was copied too: 2024/01/10 is 250 days after the
    // base day, an even number, but 08:00 is not the base's 05:05.
    EXPECT_EQ(c->Check(dt(2024, 1, 10, 8)), f.Check(dt(2024, 1, 10, 8)));

    // Changes to the copy must not reach the filter it was made from.
    c->setInterval(10);
    c->setIsUseRange(false);
    EXPECT_EQ(f.Interval(), 2880);
    EXPECT_TRUE(f.IsUseRange());
}
