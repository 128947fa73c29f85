// The stamp of a data store's rows: every change gives a new one, never one
// that any store of the process had before.

#include "TestDataDir.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

// Makes each kind of change to one store in turn, with a row added to a second store after each,
// and puts both stamps into one shared set, where a stamp seen before fails the insert.
TEST(CsvLinesRevision, EveryChangeOfEveryStoreGivesANewStamp)
{
    TestDataDir dir;
    dir.writeCp932(QStringLiteral("j_data.csv"), QStringLiteral("2024/01/01 00:00,1\r\n"));
    clsCsvLines a, b;
    a.setFileName(dir.path() + QStringLiteral("j_data.csv"));
    std::set<quint64> seen{a.Revision()};
    const auto stamp = [&seen](const clsCsvLines &buf) { EXPECT_TRUE(seen.insert(buf.Revision()).second); };
    // The order matters: each step works on the rows the earlier ones left.
    const std::function<void()> changes[] = {
        [&] { ASSERT_TRUE(a.LoadFromFile()); },
        [&] { a.AddLine2(QStringLiteral("2024/01/01 00:20,2")); },
        [&] { a.AddLine(clsCsvLine(QStringLiteral("2024/01/01 00:30,3"))); },
        [&] {
            clsCsvLine r(QStringLiteral("2024/01/01 00:10,4"));
            a.AddSort(r);
        },
        [&] {
            // The stored cell 4 wins over 5 and the extra cell 6 is taken, so the row does change,
            // to 4,6.
            clsCsvLine r(QStringLiteral("2024/01/01 00:10,5,6"));
            a.AddSort(r);   // a merge
        },
        [&] { a.setRowText(1, QStringLiteral("2024/01/01 00:00,9")); },
        [&] { a.RemoveRow(2); },
    };
    for (const auto &change : changes) {
        change();
        stamp(a);
        b.AddLine2(QStringLiteral("2024/01/01 00:00,1"));
        stamp(b);
    }
    const quint64 before = a.Revision();
    EXPECT_EQ(a.RowText(1), QStringLiteral("2024/01/01 00:00,9"));
    EXPECT_EQ(a.Revision(), before);   // reading changes nothing
    // Three rows are still stored here, so clearing is a change too.
    a.Clear();
    stamp(a);
}
