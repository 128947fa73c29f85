/*
 * Checks that equal intervals collapse into one counted item and come out in ascending order,
 * negatives first: 10 added three times gives one item with Nums 3, and Clear also resets the
 * counts.
 */
#include "mainwindow/clsDateSpanItems.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(DateSpanItems, OneItemPerIntervalInAscendingOrder)
{
    clsDateSpanItems items;
    for (qint32 span : {10, 10, 20, -5, 10, 0, 20, 15})
        items.Add(span);
    std::vector<std::pair<qint32, qint32>> got;
    for (const clsDateSpanItem &item : items)
        got.emplace_back(item.DateSpan, item.Nums);
    const std::vector<std::pair<qint32, qint32>> want{{-5, 1}, {0, 1}, {10, 3}, {15, 1}, {20, 2}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(items.Count(), 5);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    items.Add(7);
    EXPECT_EQ(items.begin()->Nums, 1);
}
