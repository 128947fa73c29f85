/*
 * Pins how one actual value turns into three results: the returned flag, the number in Value and
 * the marker in Text. Text and plain numbers feed the same state but not alike: AnalyzeText stores
 * a number beyond 99999 either way and still returns false, while AnalyzeNum refuses it and keeps
 * the earlier value.
 */
#include "model/clsDataJitu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(clsDataJitu, ANewActualValueIsEmptyAndNotNumeric)
{
    clsDataJitu p;
    EXPECT_EQ(p.Text(), "");
    EXPECT_EQ(p.Value(), 0);
    EXPECT_FALSE(p.IsNumeric());
}

TEST(clsDataJitu, ActualNumbersAreReadInEveryNumericForm)
{
    struct Case { const char *text; double value; };
    const Case cases[] = {
        {"99999", 99999}, {"-99999", -99999}, {"0.0001", 0.0001}, {"-1.25", -1.25},
        {" 3.5 ", 3.5}, {"+2", 2}, {"1.5e2", 150}, {"-0", 0}, {"12.345678901234567", 12.345678901234567},
    };
    // EXPECT_EQ compares doubles exactly, so a reading that is off in the last bit fails here.
    for (const Case &c : cases) {
        clsDataJitu p;
        EXPECT_TRUE(p.AnalyzeText(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(p.Value(), c.value) << c.text;
    }
}

TEST(clsDataJitu, OutOfRangeKeepsTheNumber)
{
    clsDataJitu p;
    EXPECT_FALSE(p.AnalyzeText(u"100000"));
    EXPECT_EQ(p.Text(), "OVER_F");
    EXPECT_EQ(p.Value(), 100000);
    EXPECT_FALSE(p.AnalyzeText(u"-99999.01"));
    EXPECT_EQ(p.Value(), -99999.01);
}

TEST(clsDataJitu, MarkersAndFailures)
{
    struct Case { const char *text; const char *marker; };
    const Case cases[] = {
        {"", ""}, {"OVERF", "OVER_F"}, {"OVER_F", "OVER_F"}, {"#ERR", "#ERR"},
        {"abc", "#ERR"}, {"overf", "#ERR"}, {"#ERR ", "#ERR"}, {"1,5", "#ERR"}, {".", "#ERR"},
    };
    for (const Case &c : cases) {
        clsDataJitu p;
        // A first value of 7.5 shows that a failed reading leaves Value alone; a new object's 0
        // could not tell keeping from resetting.
        p.AnalyzeText(u"7.5");
        EXPECT_FALSE(p.AnalyzeText(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(p.Text(), QString::fromUtf8(c.marker)) << c.text;
        EXPECT_EQ(p.Value(), 7.5) << c.text;
    }
}

TEST(clsDataJitu, ANumberOutOfRangeOrNotFiniteKeepsTheLastValue)
{
    clsDataJitu p;
    EXPECT_TRUE(p.AnalyzeNum(12.5));
    EXPECT_EQ(p.Value(), 12.5);
    EXPECT_EQ(p.Text(), "");                 // a number leaves the marker alone
    EXPECT_FALSE(p.AnalyzeNum(123456.7));
    EXPECT_EQ(p.Text(), "OVER_F");
    EXPECT_EQ(p.Value(), 12.5);
    // The lower bound itself is accepted, yet Text still holds the marker of 123456.7, so the
    // returned flag decides, not Text.
    EXPECT_TRUE(p.AnalyzeNum(-99999));
    EXPECT_EQ(p.Text(), "OVER_F");           // stale marker after a True result
    // NaN is neither below nor above a bound, so a plain range comparison would not catch it.
    EXPECT_FALSE(p.AnalyzeNum(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(p.AnalyzeNum(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(p.Value(), -99999);
}
