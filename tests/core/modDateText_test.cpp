/*
 * Checks how date-times are read from text, written as text, shifted, compared and counted in
 * minutes. The expected values are built as UTC date-times, so wall-clock times carry a UTC label
 * and no daylight-saving shift enters the arithmetic. Several tests use one function as the
 * yardstick for another: written text is read back, the short text form is held against the
 * general formatter, and minute numbers are held against the date arithmetic. The tests share no
 * state except the process time zone, which one of them changes and puts back.
 */
#include "core/modDateText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {
// Builds an expected value labelled UTC, like the values under test. QDateTime compares instants,
// so a local label here would make results depend on the machine's zone.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
}

TEST(DateTimes, ZeroDateAndNow)
{
    EXPECT_EQ(gZeroDate(), dt(1899, 12, 30));
    EXPECT_EQ(gZeroDate().timeSpec(), Qt::UTC);
    EXPECT_TRUE(gIsZeroDate(gZeroDate()));
    EXPECT_TRUE(gIsZeroDate(QDateTime()));
    // One minute past midnight on the same day is already a real value, so the time counts as well
    // as the date.
    EXPECT_FALSE(gIsZeroDate(dt(1899, 12, 30, 0, 1)));
    const QDateTime now = gNow();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_EQ(now.time().msec(), 0);
    // the wall clock, not UTC
    const QDateTime local = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(now.date().daysTo(local.date())), 1);
    // The local clock reading is relabelled as UTC before the subtraction, so the digits are
    // compared and not the instants. In a zone nine hours ahead, the plain local value would
    // differ by 32400 seconds. Five seconds allow for the time between the two readings.
    EXPECT_LE(std::abs(QDateTime(local.date(), local.time(), Qt::UTC).secsTo(now)), 5);
}

TEST(DateTimes, AcceptedTextForms)
{
    struct Case { const char *text; std::optional<QDateTime> value; };
    // A time alone lands on the zero date. A date needs a four-digit year, one or two digits for
    // month and day, and the same separator twice; impossible days and hour 24 are refused, not
    // rolled over.
    const Case cases[] = {
        {"2024/3/5", dt(2024, 3, 5)},
        {"2024/03/05 07:08", dt(2024, 3, 5, 7, 8)},
        {"2024-3-5 7:08:09", dt(2024, 3, 5, 7, 8, 9)},
        {"  2024/12/31 23:59:59 ", dt(2024, 12, 31, 23, 59, 59)},
        {"2024/2/29", dt(2024, 2, 29)},
        {"7:08", dt(1899, 12, 30, 7, 8)},
        {"23:59:59", dt(1899, 12, 30, 23, 59, 59)},
        {"2023/2/29", std::nullopt},
        {"2024/13/1", std::nullopt},
        {"2024/3-5", std::nullopt},
        {"2024/03/05 24:00", std::nullopt},
        {"2024/03/05 12:60", std::nullopt},
        {"2024/03/05T12:00", std::nullopt},
        {"24/3/5", std::nullopt},
        {"2024/03/05 12", std::nullopt},
        {"2024/003/05", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gTextToDateTime(c.text), c.value) << c.text;
        EXPECT_EQ(gIsDateText(c.text), c.value.has_value()) << c.text;
    }
    // The label needs its own check, because equality of two QDateTime values compares instants
    // and would accept a local one on a machine running in UTC.
    EXPECT_EQ(gTextToDateTime("2024/3/5")->timeSpec(), Qt::UTC);
    EXPECT_FALSE(gMakeDateTime(2024, 2, 30).has_value());
    EXPECT_EQ(gMakeDateTime(2024, 2, 29, 1, 2, 3), dt(2024, 2, 29, 1, 2, 3));
}

TEST(DateTimes, DateTokensFollowTheirFormatAndMAfterAnHourIsMinutes)
{
    // Month 3 and minute 8 differ, so the text shows which of the two an "mm" token produced.
    const QDateTime v = dt(2024, 3, 5, 7, 8, 9);
    struct Case { const char *format; const char *text; };
    const Case cases[] = {
        {"yyyy/mm/dd hh:nn:ss", "2024/03/05 07:08:09"},
        {"yyyy年mm月", "2024年03月"},
        {"yy/m/d h:n:s", "24/3/5 7:8:9"},
        {"hh:mm", "07:08"},            // minutes after an hour token
        {"h:mm:ss", "7:08:09"},
        {"mm/dd", "03/05"},
        {"yyyymmddhhnn", "202403050708"},
        {"d日 h時", "5日 7時"},
        {"YYYY/MM/DD", "2024/03/05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gFormatDateTime(v, c.format), c.text) << c.format;
    EXPECT_EQ(gDateTimeToText(v), "2024/03/05 07:08");
    EXPECT_EQ(gDateTimeToText(gZeroDate()), "1899/12/30 00:00");
    // The data row form across the years written in place and the others.
    const QDateTime years[] = {dt(1, 1, 1), dt(999, 12, 31, 23, 59), dt(1000, 1, 1, 0, 1), dt(2000, 2, 29, 12, 30),
                               dt(9999, 12, 31, 23, 59, 59)};
    for (const QDateTime &y : years)
        EXPECT_EQ(gDateTimeToText(y), gFormatDateTime(y, "yyyy/mm/dd hh:nn")) << y.toString().toStdString();
    // Seconds are dropped, not rounded: 23:59:59 stays 23:59 and does not carry into the year
    // 10000.
    EXPECT_EQ(gDateTimeToText(dt(9999, 12, 31, 23, 59, 59)), "9999/12/31 23:59");
    EXPECT_EQ(gDateTimeToText(dt(1, 1, 1)), "0001/01/01 00:00");
}

TEST(DateTimes, NowFollowsTheZoneSetForTheProcess)
{
    const QByteArray oldTz = qgetenv("TZ");
    // A null array means TZ was not set at all, which differs from set but empty, so it is unset
    // again instead of being written back as empty.
    const auto restore = [&] {
        if (oldTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    };
    // Nine hours apart, without summer time; each read right after the
    // zone is set.
    std::vector<QDateTime> seen;
    for (const char *zone : {"UTC", "Asia/Tokyo"}) {
        qputenv("TZ", zone);
        tzset();
        seen.push_back(gNow());
    }
    // Restored before the assertion, since a failing ASSERT leaves the test at once and later
    // tests would run in the wrong zone.
    restore();
    ASSERT_EQ(seen.size(), 2u);
    const qint64 apart = seen[0].secsTo(seen[1]);
    EXPECT_GE(apart, 9 * 3600 - 5) << apart;
    EXPECT_LE(apart, 9 * 3600 + 5) << apart;
}

TEST(DateTimes, GeneralFormLeavesOutMidnightAndTheZeroDateAndReadsBack)
{
    const QDateTime values[] = {dt(2024, 3, 5), dt(2024, 3, 5, 7, 8, 9), dt(1900, 1, 1, 12, 30),
                                QDateTime(QDate(1899, 12, 30), QTime(6, 5), Qt::UTC), gZeroDate()};
    // Pairs with the values by index. The time appears with its seconds even when they are zero,
    // and the zero date at midnight keeps its date, as its text would otherwise be empty.
    const char *texts[] = {"2024/03/05", "2024/03/05 07:08:09", "1900/01/01 12:30:00", "06:05:00", "1899/12/30"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gDateTimeToGeneralText(values[i]), texts[i]);
        EXPECT_EQ(gTextToDateTime(texts[i]), values[i]) << texts[i];
    }
}

TEST(DateTimes, AddAndDiff)
{
    const QDateTime v = dt(2024, 1, 31, 23, 30);
    EXPECT_EQ(gDateAdd("n", 45, v), dt(2024, 2, 1, 0, 15));
    EXPECT_EQ(gDateAdd("h", -24, v), dt(2024, 1, 30, 23, 30));
    EXPECT_EQ(gDateAdd("d", 1, v), dt(2024, 2, 1, 23, 30));
    EXPECT_EQ(gDateAdd("ww", 1, v), dt(2024, 2, 7, 23, 30));
    EXPECT_EQ(gDateAdd("m", 1, v), dt(2024, 2, 29, 23, 30));   // clamped to the month's end
    EXPECT_EQ(gDateAdd("m", 13, v), dt(2025, 2, 28, 23, 30));
    EXPECT_EQ(gDateAdd("yyyy", 1, dt(2024, 2, 29)), dt(2025, 2, 28));
    EXPECT_EQ(gDateAdd("s", 90, v), dt(2024, 1, 31, 23, 31, 30));
    EXPECT_EQ(gDateAdd("n", 1, v).timeSpec(), Qt::UTC);
    // no daylight-saving shift anywhere: a day is always 1440 minutes
    EXPECT_EQ(gDateDiff("n", dt(2024, 3, 30), gDateAdd("d", 1, dt(2024, 3, 30))), 1440);

    struct Case { const char *unit; QDateTime a, b; qint64 n; };
    // Counts boundaries crossed, not full units elapsed: 10:00:59 to 10:01:00 is one second but
    // one minute boundary, so the result is 1, and -1 the other way round.
    const Case cases[] = {
        {"n", dt(2024, 1, 1, 10, 0, 59), dt(2024, 1, 1, 10, 1, 0), 1},   // boundaries crossed
        {"n", dt(2024, 1, 1, 10, 1, 0), dt(2024, 1, 1, 10, 0, 59), -1},
        {"h", dt(2024, 1, 1, 10, 59), dt(2024, 1, 1, 11, 0), 1},
        {"d", dt(2024, 1, 1, 23, 59), dt(2024, 1, 2, 0, 0), 1},
        {"d", dt(2024, 1, 2), dt(2024, 1, 1, 23, 59), -1},
        {"m", dt(2024, 1, 31), dt(2024, 2, 1), 1},
        {"m", dt(2023, 12, 1), dt(2024, 2, 29), 2},
        {"yyyy", dt(2023, 12, 31), dt(2024, 1, 1), 1},
        {"s", dt(2024, 1, 1), dt(2024, 1, 1, 0, 1, 1), 61},
        {"n", dt(1899, 12, 30), dt(1900, 1, 1), 2880},                     // before 1970
        {"ww", dt(2024, 3, 2), dt(2024, 3, 3), 1},                         // Saturday to Sunday
    };
    for (const Case &c : cases)
        EXPECT_EQ(gDateDiff(c.unit, c.a, c.b), c.n) << c.unit << " " << c.a.toString().toStdString();
    EXPECT_EQ(gTruncToMinute(dt(2024, 1, 1, 10, 5, 59)), dt(2024, 1, 1, 10, 5));
}

// A row's date-time text as a calendar minute and back: the minutes
// gDateDiff counts and the texts gDateAdd and gDateTimeToText give, across
// month, leap-day, century and era ends and at the edges of the years a
// text can hold; any other form is refused.
TEST(DateTimes, MinutesOfRowTextsAgreeWithTheDateArithmetic)
{
    const QDateTime origin = *gMakeDateTime(1970, 1, 1);
    for (const char *text : {"1970/01/01 00:00", "2024/02/29 23:59", "2024/03/01 00:00", "2000/02/29 12:00",
                             "2100/03/01 00:00", "1899/12/30 00:00", "1600/01/01 00:01", "0001/01/01 00:00",
                             "9999/12/31 23:59"}) {
        SCOPED_TRACE(text);
        const QString t = QString::fromLatin1(text);
        const QDateTime when = *gTextToDateTime(t);
        qint64 minute = 0;
        ASSERT_TRUE(gDateTimeTextMinute(t, minute));
        EXPECT_EQ(minute, gDateDiff(QStringLiteral("n"), origin, when));
        // The seconds must round down also before 1970. At minute -2, 59 seconds more is second
        // -61, which division toward zero would turn into minute -1.
        EXPECT_EQ(gDateTimeMinute(when.addSecs(59)), minute);
        // The negative step goes 366 days forward and leaves year 9999 from its last minute; a
        // single minute back leaves year 1 from its first.
        for (const qint64 back : {0LL, 1LL, 60LL * 24, 60LL * 24 * 30, -60LL * 24 * 366}) {
            // The marker text shows that a refused minute leaves the output string untouched.
            QString out = QStringLiteral("kept");
            const QDateTime expected = gDateAdd(QStringLiteral("n"), -back, when);
            const bool inRange = expected.date().year() >= 1 && expected.date().year() <= 9999;
            ASSERT_EQ(gMinuteToDateTimeText(minute - back, out), inRange) << back;
            EXPECT_EQ(out, inRange ? gDateTimeToText(expected) : QStringLiteral("kept")) << back;
        }
    }
    qint64 minute = 0;
    for (const char *text : {"2024/1/1 10:00", "2024/01/01 10:00:00", "2024/02/30 10:00", "2024/01/01 24:00",
                             "0000/01/01 00:00", "2024-01-01 10:00", "", "2024/01/01 1a:00"}) {
        EXPECT_FALSE(gDateTimeTextMinute(QString::fromLatin1(text), minute)) << text;
    }
}
