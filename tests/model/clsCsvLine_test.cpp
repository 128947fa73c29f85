/*
 * Exercises one row of comma-separated text, whose item 0 is the date and time and whose items
 * from 1 on are the channels. A row is held as the text it was given until a changed cell splits
 * it, so several tests run the same steps on both forms and expect equal results. The others cover
 * growing, cutting and shifting the channels, reading and rewriting the date, and that a failing
 * call leaves the row as it was.
 */
#include "core/KvError.h"
#include "model/clsCsvLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The channels joined by a bar, without item 0. A row with no channel and a row with one empty
// channel both give an empty text, so the callers check ChCount as well.
QString cells(const clsCsvLine &row)
{
    QStringList out;
    for (qint32 i = 1; i <= row.ChCount(); ++i)
        out << row.Item(i);
    return out.join(QLatin1Char('|'));
}

} // namespace

TEST(clsCsvLine, SplitAndJoinGiveBackTheText)
{
    struct Case { const char *text; qint32 chCount; const char *cells; };
    // ChCount is the number of commas, so a trailing comma adds an empty channel. Quotes stay part
    // of a cell.
    const Case cases[] = {
        {"2024/01/01 00:00,1.5,,OVER_F", 3, "1.5||OVER_F"},
        {"2024/01/01 00:00,1.5,", 2, "1.5|"},
        {"2024/01/01 00:00", 0, ""},
        {",", 1, ""},
        {"\"2024/1/1\",\"a\",b", 2, "\"a\"|b"},
        {",,,", 3, "||"},
    };
    for (const Case &c : cases) {
        clsCsvLine row;
        row.setLine(QString::fromUtf8(c.text));
        EXPECT_EQ(row.ChCount(), c.chCount) << c.text;
        EXPECT_EQ(cells(row), QString::fromUtf8(c.cells)) << c.text;
        EXPECT_EQ(row.Line(), QString::fromUtf8(c.text));
        // changing a cell splits the row; joining still gives the text back
        row.setItem(row.ChCount(), row.Item(row.ChCount()));
        // Where ChCount is 0 the item set back was item 0, the date part.
        EXPECT_EQ(row.Line(), QString::fromUtf8(c.text));
    }
}

TEST(clsCsvLine, NewRowAndEmptyRow)
{
    clsCsvLine row;
    EXPECT_EQ(row.Line(), "");
    EXPECT_EQ(row.ChCount(), 0);
    EXPECT_EQ(row.DateTimeByText(), "");

    // An empty text gives a row without even a date item, shown by ChCount -1, while a new row has
    // an empty one and ChCount 0. Items still read as empty here, but reading or setting the date
    // throws.
    row.setLine("");
    EXPECT_EQ(row.ChCount(), -1);
    EXPECT_EQ(row.Item(1), "");
    EXPECT_EQ(row.Item(0), "");
    EXPECT_THROW(row.DateTimeByText(), KvError);
    EXPECT_THROW(row.setDateTimeByText("2024/01/01 00:00"), KvError);
    EXPECT_THROW(row.DateTime(), KvError);
    EXPECT_THROW(row.setDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)), KvError);
    EXPECT_THROW(row.DateTimePartIsDate(), KvError);
    EXPECT_THROW(row.DateTimePartFormat(), KvError);
    // The failed date calls must not have made an item.
    EXPECT_EQ(row.ChCount(), -1);

    // an item set on a row without items makes the row again
    row.setItem(2, "x");
    EXPECT_EQ(row.Line(), ",,x");
}

TEST(clsCsvLine, ItemAndChCount)
{
    clsCsvLine row("d,a,b,c");
    // Reading past the end gives an empty text and does not grow the row; setting item 5 does,
    // with item 4 filled in empty.
    EXPECT_EQ(row.Item(5), "");
    EXPECT_EQ(row.ChCount(), 3);
    row.setItem(5, "e");
    EXPECT_EQ(row.ChCount(), 5);
    EXPECT_EQ(row.Line(), "d,a,b,c,,e");

    clsCsvLine four("d,1,2,3,4");
    // The cut drops channels 3 and 4 for good: growing to 6 afterwards adds four empty ones.
    four.setChCount(2);
    EXPECT_EQ(four.Line(), "d,1,2");
    four.setChCount(6);
    EXPECT_EQ(four.Line(), "d,1,2,,,,");
    four.setChCount(0);
    EXPECT_EQ(four.Line(), "d");

    clsCsvLine split("d,1,2,3,4");
    split.setItem(1, "x");          // cell form
    split.setChCount(2);
    EXPECT_EQ(split.Line(), "d,x,2");
    split.setChCount(4);
    EXPECT_EQ(split.Line(), "d,x,2,,");

    // Growing from -1 to 2 makes the date item too, hence three empty items and two commas.
    clsCsvLine none;
    none.setLine("");
    none.setChCount(2);
    EXPECT_EQ(none.Line(), ",,");
}

TEST(clsCsvLine, SetItemsMakesTheRowOfSettingEachItem)
{
    // A comma inside an item matters: d, empty, "a,b", empty are four items, but their joined text
    // would split into five.
    const QList<QStringList> rows = {{}, {""}, {"d"}, {"d", "", "a,b", ""}, {"x,y", "1"}};
    for (const QStringList &items : rows) {
        clsCsvLine expected;
        // Without items the loop below sets nothing and would leave a new row with ChCount 0, not
        // the -1 of an empty one.
        if (items.isEmpty())
            expected.setLine("");
        for (qsizetype i = 0; i < items.size(); ++i)
            expected.setItem(qint32(i), items[i]);
        // The views point into the strings of items, which must outlive their use. The row starts
        // with other cells, so any left over from it would show.
        std::vector<QStringView> views(items.begin(), items.end());
        clsCsvLine row("old,1,2,3");
        row.setItems(views);
        EXPECT_EQ(row.ChCount(), expected.ChCount()) << items.join('|').toStdString();
        EXPECT_EQ(row.Line(), expected.Line());
        for (qint32 i = 0; i <= row.ChCount(); ++i)
            EXPECT_EQ(row.Item(i), expected.Item(i));
        row.setChCount(row.ChCount() + 2);   // grows as a row set item by item does
        expected.setChCount(expected.ChCount() + 2);
        EXPECT_EQ(row.Line(), expected.Line());
        EXPECT_EQ(row.ChCount(), expected.ChCount());
    }
}

TEST(clsCsvLine, FailingStepsLeaveTheRow)
{
    // both the row as read from a text and the row split by a changed cell
    for (bool split : {false, true}) {
        clsCsvLine row("d,a,b");
        // Setting the same text changes only how the row is held, so the expectations below serve
        // both forms.
        if (split)
            row.setItem(1, "a");
        EXPECT_THROW(row.Item(-1), KvError);
        EXPECT_THROW(row.setItem(-1, "x"), KvError);
        EXPECT_THROW(row.setChCount(-1), KvError);
        EXPECT_THROW(row.ShiftUpper(-1), KvError);
        EXPECT_THROW(row.ShiftLower(-1), KvError);
        EXPECT_THROW(row.setDateTime(QDateTime()), KvError);
        EXPECT_THROW(row.DateTimePartFormat(), KvError);
        EXPECT_EQ(row.Line(), "d,a,b") << split;
        EXPECT_EQ(row.ChCount(), 2) << split;
    }
}

TEST(clsCsvLine, TheDateTimeIsReadWithSecondsAndWrittenInTheSavedForm)
{
    clsCsvLine row("\"2024/3/1 9:05:30\",1,2");
    EXPECT_TRUE(row.DateTimePartIsDate());
    // DateTimePartIsDate accepts the quoted, unpadded text that DateTime refuses;
    // DateTimePartFormat turns it into the form DateTime reads, without quotes and seconds.
    EXPECT_THROW(row.DateTime(), KvError);
    EXPECT_EQ(row.Line(), "\"2024/3/1 9:05:30\",1,2");
    row.DateTimePartFormat();
    EXPECT_EQ(row.Line(), "2024/03/01 09:05,1,2");
    EXPECT_EQ(row.DateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 5), Qt::UTC));

    // seconds are kept by the reading and dropped by the writing
    clsCsvLine secs("2024/03/01 10:05:59,1");
    EXPECT_EQ(secs.DateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 5, 59), Qt::UTC));
    secs.setDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 5, 59), Qt::UTC));
    EXPECT_EQ(secs.DateTimeByText(), "2024/03/01 10:05");

    clsCsvLine dashes("2024-12-31 23:59,1");
    dashes.DateTimePartFormat();
    EXPECT_EQ(dashes.DateTimeByText(), "2024/12/31 23:59");

    clsCsvLine dateOnly("2024/1/2,1");
    dateOnly.DateTimePartFormat();
    EXPECT_EQ(dateOnly.DateTimeByText(), "2024/01/02 00:00");
}

TEST(clsCsvLine, NoDateFailsAndLeavesTheRow)
{
    // Month 13, 30 February and hour 24 are refused, not rolled over into the next month or day.
    for (const char *text : {"abc,1", "2024/13/01 00:00,1", "2024/02/30 00:00,1", "2024/01/01 24:00,1", ",1"}) {
        clsCsvLine row(QString::fromUtf8(text));
        EXPECT_FALSE(row.DateTimePartIsDate()) << text;
        EXPECT_THROW(row.DateTimePartFormat(), KvError) << text;
        EXPECT_THROW(row.DateTime(), KvError) << text;
        EXPECT_EQ(row.Line(), QString::fromUtf8(text));
    }
}

TEST(clsCsvLine, ShiftingMovesCellsAndFillsWithEmptyOnesKeepingTheDate)
{
    clsCsvLine up("d,a,b,c");
    // Cells move to higher channel numbers and the count stays 3, so c falls off the end.
    // ShiftLower moves them the other way and loses a.
    up.ShiftUpper(1);
    EXPECT_EQ(up.Line(), "d,,a,b");
    clsCsvLine down("d,a,b,c");
    down.ShiftLower(1);
    EXPECT_EQ(down.Line(), "d,b,c,");
    clsCsvLine up2("d,a,b,c");
    up2.ShiftUpper(2);
    EXPECT_EQ(up2.Line(), "d,,,a");
    clsCsvLine down5("d,a,b,c");
    down5.ShiftLower(5);
    EXPECT_EQ(down5.Line(), "d,,,");

    // Adding a channel number to the largest qint32 would overflow, so a shift this far must
    // simply empty every channel.
    clsCsvLine far("d,a,b");
    far.ShiftLower(std::numeric_limits<qint32>::max());
    far.ShiftUpper(std::numeric_limits<qint32>::max());
    EXPECT_EQ(far.Line(), "d,,");

    // With no channels there is nothing to move, and the shifts must not add any.
    clsCsvLine only("d");
    only.ShiftUpper(1);
    only.ShiftLower(1);
    EXPECT_EQ(only.Line(), "d");
}

TEST(clsCsvLine, CopiesAreIndependent)
{
    clsCsvLine a("d,1,2");
    clsCsvLine b = a;
    b.setItem(1, "x");
    EXPECT_EQ(a.Line(), "d,1,2");
    EXPECT_EQ(b.Line(), "d,x,2");
}
