#include "core/modGraphTitleText.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
const QString W = QStringLiteral("\u3000");
}

TEST(GraphTitleText, NameIsReplacedOnlyAtTheStartBeforeABlank)
{
    struct Case { QString title, expected; } cases[] = {
        {"A-1" + W + "孔内傾斜計" + W + "変位量", "A-2" + W + "孔内傾斜計" + W + "変位量"},
        {"A-1 孔内傾斜計", "A-2 孔内傾斜計"},               // half-width blank when no full-width follows
        {"A-1" + W + "x A-1 y", "A-2" + W + "x A-1 y"},     // only the first occurrence
        {"B A-1" + W + "x", "B A-1" + W + "x"},             // in the middle
        {"A-1-x" + W + "y", "A-1-x" + W + "y"},             // followed by a hyphen
        {"A-1", "A-1"},                                     // no blank after it
        {"a-1" + W + "x", "a-1" + W + "x"},                 // case counts
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gReplaceTitleName(c.title, "A-1", "A-2"), c.expected) << c.title.toStdString();
}

TEST(GraphTitleText, SpeedIsReplacedOnlyAtTheEndAfterABlank)
{
    const QString old = "24時間変位グラフ", neu = "1日変位グラフ";
    struct Case { QString title, expected; } cases[] = {
        {"A-1" + W + "孔内傾斜計" + W + old, "A-1" + W + "孔内傾斜計" + W + neu},
        {"A-1 " + old, "A-1 " + neu},
        {"A-1" + old, "A-1" + old},                          // no blank before it
        {old + " x", old + " x"},                            // not at the end
        // Ends with it, and the first occurrence (from the start) is replaced.
        {"x" + W + old + " y" + W + old, "x" + W + neu + " y" + W + old},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gReplaceTitleSpeed(c.title, old, neu), c.expected) << c.title.toStdString();
}

TEST(GraphTitleText, PartGivesEmptyWhenTheTitleDoesNotMatch)
{
    EXPECT_EQ(gReplaceTitlePart("a-b-c", "b", "X", "-", "-"), "a-X-c");
    EXPECT_EQ(gReplaceTitlePart("a-b-c-b-", "b", "X", "-", "-"), "a-X-c-b-");
    EXPECT_EQ(gReplaceTitlePart("abc", "b", "X", "-", "-"), "");
    EXPECT_EQ(gReplaceTitlePart("abc", "b", "X", "", " "), "");
    EXPECT_EQ(gReplaceTitlePart("abc", "b", "X", " ", ""), "");
}
