#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A row source offering only what a grid offers the search.
struct FakeGrid
{
    QStringList rows;
    mutable int reads = 0;
    qint32 DataRows() const { return static_cast<qint32>(rows.size()); }
    QString CsvLine(qint32 i) const
    {
        ++reads;
        return rows.at(i - 1);
    }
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

namespace {

// What a search told: its outcome and, after a find, the row found.
QString outcomeOf(clsCsvSearch &s)
{
    return QString::number(s.IsFind()) + QLatin1Char(' ') + QString::number(s.FindRow()) + QLatin1Char(' ')
           + (s.IsFind() ? s.FindCsvLine().Line() : QString());
}

} // namespace

// Rows sought in time order as an import hands them in, each before it joins
// the rows: a search that walks on from its last places answers as a fresh
// one that halves, on random series with gaps of every size, for several
// windows at once and on a store and a grid alike. Older rows placed
// between, a time sought again, an earlier time sought, a second store
// sought with the same search and a grid whose rows shrank are among them.
TEST(clsCsvSearch, WalkingOnFromTheLastPlaceAnswersAsHalving)
{
    std::mt19937 rng(20261224);
    const auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
    for (int series = 0; series < 60; ++series) {
        SCOPED_TRACE(series);
        clsCsvLines store;
        clsCsvLines other;
        FakeGrid grid;
        clsCsvSearch walker;   // keeps its places from row to row
        // two windows, as a sensor's two speeds (the search keeps the
        // places of a few)
        const qint32 choices[] = {0, 10, 60, 60 * 24, qint32(1 + below(3000)), 43200};
        const qint32 windows[] = {choices[below(6)], choices[below(6)]};
        const int step = std::vector<int>{1, 10, 60}[size_t(below(3))];
        qint64 minute = 0;
        const QDateTime t0 = *gMakeDateTime(2024, 1, 1, 0, 0);
        const int rows = 30 + below(300);
        for (int i = 0; i < rows; ++i) {
            const int kind = below(40);
            minute += kind == 0 ? 0 : kind == 1 ? 60LL * 24 * below(40) : kind < 8 ? step * (1 + below(9)) : step;
            const QString text = gDateTimeToText(t0.addSecs(60 * minute));
            // now and then an earlier time, as a backfill seeks it
            const QString sought = kind == 5 ? gDateTimeToText(t0.addSecs(60 * below(int(minute) + 1))) : text;
            for (const qint32 m : windows) {
                SCOPED_TRACE(sought.toStdString() + " -" + std::to_string(m));
                clsCsvSearch halving;
                walker.SearchBeforeTime(store, sought, m);
                halving.SearchBeforeTime(store, sought, m);
                ASSERT_EQ(outcomeOf(walker), outcomeOf(halving));
                clsCsvSearch halvingGrid;
                walker.SearchBeforeTimeForGrid(grid, sought, m);
                halvingGrid.SearchBeforeTimeForGrid(grid, sought, m);
                ASSERT_EQ(outcomeOf(walker), outcomeOf(halvingGrid));
                if (kind == 2)
                    walker.SearchBeforeTime(other, sought, m);
            }
            if (store.Count() > 0 && store.RowText(store.Count()).startsWith(text))
                continue;   // a time already stored
            clsCsvLine row(text + QLatin1Char(',') + QString::number(i));
            store.AddSort(row);
            if (i % 2 == 0)
                other.AddSort(row);
            grid.rows << row.Line();
            if (kind == 3 && minute > 2) {
                // an older row placed between the stored ones
                clsCsvLine older(gDateTimeToText(t0.addSecs(60 * (minute - 1 - below(int(minute - 1)))))
                                 + QStringLiteral(",older"));
                store.AddSort(older);
                QStringList sorted(store.Rows());
                grid.rows = sorted;
            }
            if (kind == 4 && grid.rows.size() > 10)
                grid.rows = grid.rows.mid(0, grid.rows.size() / 2);
        }
    }
}

// Sought in time order, each row costs the search a few reads, not a
// halving of the whole source.
TEST(clsCsvSearch, WalkingOnReadsFewRows)
{
    FakeGrid grid;
    const QDateTime t0 = *gMakeDateTime(2024, 1, 1, 0, 0);
    for (int i = 0; i < 65000; ++i)
        grid.rows << gDateTimeToText(t0.addSecs(600LL * i)) + QStringLiteral(",1");
    clsCsvSearch s;
    for (int i = 65000; i < 65100; ++i) {
        const QString t = gDateTimeToText(t0.addSecs(600LL * i));
        grid.reads = 0;
        s.SearchBeforeTimeForGrid(grid, t, 60 * 24);
        ASSERT_TRUE(s.IsFind());
        ASSERT_EQ(s.FindRow(), i - 144 + 1);
        if (i > 65000) {
            EXPECT_LE(grid.reads, 4);
        }
    }
}
