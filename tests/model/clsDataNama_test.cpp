/*
 * Pins the reading of raw counts into a 16-bit value: text is parsed, rounded to a whole number
 * and then held against -32000..32000. A failure leaves its marker in Text and the last good count
 * in Value.
 */
#include "model/clsDataNama.h"

#include <gtest/gtest.h>

TEST(clsDataNama, ANewRawValueIsEmptyAndNotNumeric)
{
    clsDataNama p;
    EXPECT_EQ(p.Text(), "");
    EXPECT_EQ(p.Value(), 0);
    EXPECT_FALSE(p.IsNumeric());
}

TEST(clsDataNama, RawNumbersRoundHalfToEvenWithinTheCountRange)
{
    struct Case { const char *text; qint16 value; };
    // Rounding comes before the range test: -32000.5 goes to the even -32000 and passes, and
    // 32000.4 becomes 32000. Ties go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14.
    const Case cases[] = {
        {"123", 123}, {"-32000", -32000}, {"32000", 32000}, {"0", 0},
        {"12.5", 12}, {"13.5", 14}, {"-12.5", -12}, {"32000.4", 32000}, {"-32000.5", -32000},
        {" 42 ", 42}, {"+7", 7}, {"1e3", 1000}, {"007", 7},
    };
    for (const Case &c : cases) {
        clsDataNama p;
        EXPECT_TRUE(p.AnalyzeText(QString::fromUtf8(c.text))) << c.text;
        EXPECT_TRUE(p.IsNumeric()) << c.text;
        EXPECT_EQ(p.Value(), c.value) << c.text;
    }
}

TEST(clsDataNama, MarkersAndFailures)
{
    struct Case { const char *text; const char *marker; };
    // Too large has two outcomes: 2147483647, the largest signed 32-bit number, is still OVER_F,
    // while one more is #ERR.
    const Case cases[] = {
        {"", ""}, {"OVERF", "OVER_F"}, {"OVER_F", "OVER_F"}, {"#ERR", "#ERR"},
        {"32001", "OVER_F"}, {"-32001", "OVER_F"},
        {"abc", "#ERR"}, {"overf", "#ERR"}, {"OVER_F ", "#ERR"},
        {"2147483648", "#ERR"}, {"9999999999", "#ERR"}, {"2147483647", "OVER_F"},
        {"1.2.3", "#ERR"}, {"-", "#ERR"},
    };
    for (const Case &c : cases) {
        clsDataNama p;
        p.AnalyzeText(u"5");
        EXPECT_FALSE(p.AnalyzeText(QString::fromUtf8(c.text))) << c.text;
        EXPECT_FALSE(p.IsNumeric()) << c.text;
        EXPECT_EQ(p.Text(), QString::fromUtf8(c.marker)) << c.text;
        EXPECT_EQ(p.Value(), 5) << c.text;   // only a number in range changes Value
    }
}

TEST(clsDataNama, TextStaysAfterANumber)
{
    clsDataNama p;
    p.AnalyzeText(u"32001");
    // A good number does not clear the marker of 32001, so an old OVER_F can stand beside a valid
    // Value.
    EXPECT_TRUE(p.AnalyzeText(u"123"));
    EXPECT_EQ(p.Value(), 123);
    EXPECT_EQ(p.Text(), "OVER_F");
}
