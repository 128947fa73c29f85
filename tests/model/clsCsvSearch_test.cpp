#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"

#include <gtest/gtest.h>

namespace {

// A row source offering only what a grid offers the search.
struct FakeGrid
{
    QStringList rows;
    qint32 DataRows() const { return static_cast<qint32>(rows.size()); }
    QString CsvLine(qint32 i) const { return rows.at(i - 1); }
};

const QStringList kRows = {
    QStringLiteral("2024/01/01 10:00,1"),
    QStringLiteral("2024/01/01 10:10,2"),
    QStringLiteral("2024/01/01 10:20,3"),
};

clsCsvLines storeOf(const QStringList &rows)
{
    clsCsvLines s;
    for (const QString &r : rows)
        s.AddLine2(r);
    return s;
}

struct ExactCase
{
    const char *t;
    bool isFind;
    qint32 findRow;
    const char *probedLast;   // the row FindCsvLine holds; nullptr = not checked
};

} // namespace

TEST(clsCsvSearch, ExactSearchOverStoreListAndGridAgree)
{
    const ExactCase cases[] = {
        {"2024/01/01 10:10", true, 2, "2024/01/01 10:10,2"},
        {"2024/01/01 10:30", false, 3, "2024/01/01 10:20,3"},
        {"2024/01/01 09:50", false, 0, "2024/01/01 10:00,1"},
        {"2024/01/01 10:15", false, 2, nullptr},
        {"2024/01/01 10:00", true, 1, "2024/01/01 10:00,1"},
        {"2024/01/01 10:20", true, 3, "2024/01/01 10:20,3"},
    };
    const clsCsvLines store = storeOf(kRows);
    const FakeGrid grid{kRows};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.t);
        clsCsvSearch a, b, g;
        a.SearchDateTime(store, QString::fromUtf8(c.t));
        b.SearchDateTime2(kRows, QString::fromUtf8(c.t));
        g.SearchDateTimeForGrid(grid, QString::fromUtf8(c.t));
        for (clsCsvSearch *s : {&a, &b, &g}) {
            EXPECT_EQ(s->IsFind(), c.isFind);
            EXPECT_EQ(s->FindRow(), c.findRow);
            if (c.probedLast) {
                EXPECT_EQ(s->FindCsvLine().Line(), QString::fromUtf8(c.probedLast));
            }
        }
    }
}

TEST(clsCsvSearch, EmptySourcesGiveNotFoundRowZero)
{
    clsCsvSearch s;
    s.SearchDateTime2(kRows, QStringLiteral("2024/01/01 10:10"));   // leave a find behind
    ASSERT_TRUE(s.IsFind());
    s.SearchDateTime(clsCsvLines(), QStringLiteral("2024/01/01 10:10"));
    EXPECT_FALSE(s.IsFind());
    EXPECT_EQ(s.FindRow(), 0);
    s.SearchDateTime2(kRows, QStringLiteral("2024/01/01 10:10"));
    s.SearchDateTimeForGrid(FakeGrid{}, QStringLiteral("2024/01/01 10:10"));
    EXPECT_FALSE(s.IsFind());
    EXPECT_EQ(s.FindRow(), 0);
}

TEST(clsCsvSearch, ExactSearchRaisesOnAnUnreadableRowAndKeepsTheEarlierOutcome)
{
    clsCsvSearch s;
    s.SearchDateTime2(kRows, QStringLiteral("2024/01/01 10:10"));
    const QStringList broken = {QStringLiteral("2024/01/01 10:00,1"), QString()};
    EXPECT_THROW(s.SearchDateTime2(broken, QStringLiteral("2024/01/01 10:10")), KvError);
    EXPECT_TRUE(s.IsFind());
    EXPECT_EQ(s.FindRow(), 2);
}

TEST(clsCsvSearch, BeforeSearchCases)
{
    struct Case
    {
        const char *t;
        qint32 minutes;
        bool isFind;
        qint32 findRow;
    };
    const Case cases[] = {
        {"2024/01/01 10:20", 10, true, 2},    // target 10:10 exists
        {"2024/01/01 10:25", 10, true, 3},    // 10:15 missing, 10:20 < 10:25
        {"2024/01/01 10:20", 5, false, 0},    // 10:15 missing, 10:20 not < 10:20
        {"2024/01/01 10:40", 10, false, 1},   // every row before 10:30
        {"2024/01/01 09:50", 10, false, 0},   // 10:00 not before 09:50
        {"2024/01/01 10:10", 0, true, 2},
        {"2024/1/1 10:30", 20, true, 2},      // t in another form is read as a date
        {"no date", 10, false, 0},
        {"", 10, false, 0},
    };
    const clsCsvLines store = storeOf(kRows);
    const FakeGrid grid{kRows};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.t) + " -" + std::to_string(c.minutes));
        clsCsvSearch a, g;
        a.SearchBeforeTime(store, QString::fromUtf8(c.t), c.minutes);
        g.SearchBeforeTimeForGrid(grid, QString::fromUtf8(c.t), c.minutes);
        for (clsCsvSearch *s : {&a, &g}) {
            EXPECT_EQ(s->IsFind(), c.isFind);
            EXPECT_EQ(s->FindRow(), c.findRow);
        }
    }
    clsCsvSearch s;
    s.SearchBeforeTime(store, QStringLiteral("2024/01/01 10:25"), 10);
    EXPECT_EQ(s.FindCsvLine().Line(), QStringLiteral("2024/01/01 10:20,3"));
    s.SearchBeforeTime(clsCsvLines(), QStringLiteral("2024/01/01 10:25"), 10);
    EXPECT_FALSE(s.IsFind());
    EXPECT_EQ(s.FindRow(), 0);
}

TEST(clsCsvSearch, BeforeSearchTrapsAnUnreadableRow)
{
    const FakeGrid grid{{QStringLiteral("2024/01/01 10:00,1"), QString(), QStringLiteral("2024/01/01 10:20,3")}};
    clsCsvSearch s;
    EXPECT_NO_THROW(s.SearchBeforeTimeForGrid(grid, QStringLiteral("2024/01/01 10:20"), 10));
    EXPECT_FALSE(s.IsFind());
    EXPECT_EQ(s.FindRow(), 0);
}

TEST(clsCsvSearch, HalvingReadsFewRowsOfALargeSource)
{
    QStringList rows;
    QDateTime t = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 65000; ++i)
        rows.append(t.addSecs(60LL * i).toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QStringLiteral(",1"));
    int reads = 0;
    clsCsvSearch s;
    const auto reader = [&](qint32 i) { ++reads; return rows.at(i - 1); };
    s.mySearchExact(65000, reader, rows.at(12345).left(16));
    EXPECT_TRUE(s.IsFind());
    EXPECT_EQ(s.FindRow(), 12346);
    EXPECT_LE(reads, 18);
    reads = 0;
    s.mySearchExact(65000, reader, QStringLiteral("2099/01/01 00:00"));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(s.FindRow(), 65000);
}

// The time sought lies that many minutes before a row's time across month,
// leap-day, century and year ends, both ways, and at the edges of the
// years a date-time text can hold: the row a minute's rows around it give
// is the one the parse, minute arithmetic and writing of the time name.
TEST(clsCsvSearch, BeforeSearchFindsTheMinutesBeforeAcrossCalendarEnds)
{
    struct Case
    {
        const char *t;
        qint32 minutes;
    };
    const Case cases[] = {
        {"2024/03/01 00:10", 60 * 24},  {"2023/03/01 00:00", 1},       {"2024/01/01 00:00", 60 * 24 * 30},
        {"2100/03/01 00:00", 60 * 24},  {"2000/03/01 00:00", 60 * 24}, {"2024/05/06 07:08", -30},
        {"2023/12/31 23:50", -20},      {"1899/12/30 00:00", 43200},   {"0001/01/02 00:30", 60 * 24},
        {"0001/01/01 00:30", 60},       {"9999/12/31 23:00", -120},    {"2024/02/29 12:00", -60 * 24 * 366},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        const QString t = QString::fromLatin1(c.t);
        QDateTime parsed;
        ASSERT_TRUE(clsCsvLine::ParseDateTimeText(t, parsed));
        const QDateTime when = gDateAdd(QStringLiteral("n"), -qint64(c.minutes), parsed);
        QStringList rows;
        for (int k = -2; k <= 2; ++k)
            rows << gDateTimeToText(when.addSecs(60 * k)) + QStringLiteral(",1");
        clsCsvSearch search;
        search.mySearchBefore([&rows] { return qint32(rows.size()); }, [&rows](qint32 i) { return rows.at(i - 1); },
                              t, c.minutes);
        EXPECT_TRUE(search.IsFind());
        EXPECT_EQ(search.FindRow(), 3);
    }
}
