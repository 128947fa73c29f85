/*
 * Checks the conversions between numbers, booleans and their texts. Reading is tested first, then
 * rounding, then writing, and several tests use one function as the measure of another: whole
 * numbers must agree with the way through a double, and fixed formats with the same pattern
 * format. Two rounding rules live side by side: conversions to integers and gRoundHalfEven take
 * halves to the even neighbour, while the formats take them away from zero. Large sets of values
 * come from fixed seeds or fixed formulas, so a failure can be repeated.
 */
#include "core/modNumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// ---- Numbers ---------------------------------------------------------------

TEST(Numeric, NumericTextsAreTheSignedDecimalFormsWithAnExponent)
{
    struct Case { const char *text; bool numeric; double value; };
    // Blanks around a number are allowed, inside it they are not. Rows that are not numeric carry
    // 0 as a filler, which is not compared.
    const Case cases[] = {
        {"0", true, 0}, {"12", true, 12}, {" -3.5 ", true, -3.5}, {"+.5", true, 0.5},
        {"5.", true, 5}, {"1e3", true, 1000}, {"1.5E-2", true, 0.015}, {"2e+1", true, 20},
        {"\t7\t", true, 7},
        {"", false, 0}, {" ", false, 0}, {".", false, 0}, {"-", false, 0}, {"1.2.3", false, 0},
        {"1e", false, 0}, {"e5", false, 0}, {"1,000", false, 0}, {"12a", false, 0},
        {"- 1", false, 0}, {"0x10", false, 0}, {"１２", false, 0}, {"1 2", false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gIsNumeric(c.text), c.numeric) << c.text;
        const auto v = gTextToDouble(c.text);
        EXPECT_EQ(v.has_value(), c.numeric) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    // Too large a number has no value, while too small a one becomes 0. The fallback of 1 keeps a
    // missing value from passing for that 0.
    EXPECT_FALSE(gTextToDouble("1e999").has_value());
    EXPECT_EQ(gTextToDouble("1e-999").value_or(1), 0.0);

    // Texts of any length that are numeric convert.
    const QString longText = "2.5" + QString(125, u'0');
    ASSERT_TRUE(gIsNumeric(longText));
    EXPECT_EQ(gTextToDouble(longText).value_or(0), 2.5);
    // The value is 2.5, a half, so the integer is the even 2 and not 3.
    EXPECT_EQ(gTextToLong(" " + longText + " ").value_or(0), 2);
    EXPECT_EQ(gTextToInt(QString(200, u'0') + "7").value_or(0), 7);
    // The zeros and the exponent cancel out: 300 zeros after the point make the digit 1e-301, and
    // e300 brings it back to 0.1. Judging the size by the digits or the exponent alone would give
    // 0 or an overflow.
    EXPECT_EQ(gTextToDouble("-0." + QString(300, u'0') + "1e300").value_or(0), -0.1);
}

// Plain decimals (the usual settings) take a short way; it must give the
// correctly rounded value every time, as the C library's conversion does.
TEST(Numeric, PlainDecimalsConvertExactly)
{
    std::mt19937_64 rng(20261217);
    for (int i = 0; i < 100000; ++i) {
        // 1 to 15 digits, so there is at least one digit even when the point comes first or last.
        const int count = 1 + int(rng() % 15);
        std::string text = (rng() % 3 == 0) ? "-" : (rng() % 7 == 0 ? "+" : "");
        // 0 puts the point before the first digit, count puts it after the last; the loop below
        // handles all but the last place.
        const int point = int(rng() % (count + 2)) - 1;   // -1: none
        for (int d = 0; d < count; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + rng() % 10);
        }
        if (point == count)
            text += '.';
        const auto v = gTextToDouble(QString::fromStdString(text));
        ASSERT_TRUE(v.has_value()) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        // Compared byte by byte, because == takes -0.0 and 0.0 for equal and a text such as "-0"
        // must keep its sign.
        ASSERT_EQ(std::memcmp(&*v, &expected, sizeof expected), 0) << text;
    }
}

TEST(Numeric, WholeNumbersConvertAsThroughTheirDouble)
{
    // Short whole numbers take a path of their own: it must give what the
    // conversion through a double gives, range checks included.
    std::mt19937_64 rng(20261218);
    // The fixed texts stand at the edges: signs without a digit, leading zeros, nine digits
    // against ten, and both ends of the 16-bit range with the first number beyond each.
    std::vector<std::string> texts = {"0", "-0", "+0", "+7", "007", "-", "+", "999999999", "-999999999",
                                      "1000000000", "32767", "32768", "-32768", "-32769", "65535"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = (rng() % 3 == 0) ? "-" : (rng() % 7 == 0 ? "+" : "");
        // Up to 11 digits, so some numbers pass the 32-bit range and must come back without a
        // value.
        const int count = 1 + int(rng() % 11);
        for (int d = 0; d < count; ++d)
            text += char('0' + rng() % 10);
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        const QString t = QString::fromStdString(text);
        const auto v = gTextToDouble(t);
        // Both stay empty when the text is not numeric, so "-" and "+" must give no integer
        // either.
        std::optional<qint32> lng;
        std::optional<qint16> i16;
        if (v) {
            lng = gDoubleToLong(*v);
            const double r = gRoundHalfEven(*v);
            // The range is tested on the rounded double before the cast, since casting a double
            // outside the range of qint16 is undefined in C++.
            if (r >= -32768.0 && r <= 32767.0)
                i16 = qint16(r);
        }
        ASSERT_EQ(gTextToLong(t), lng) << text;
        ASSERT_EQ(gTextToInt(t), i16) << text;
        ASSERT_EQ(gTextToInt(QStringView(t)), i16) << text;
    }
}

TEST(Numeric, IntegerConversionsRoundHalfToEven)
{
    struct Case { const char *text; std::optional<qint32> lng; std::optional<qint16> i16; };
    // Rounding comes before the range check. 2147483647.4 goes down and fits, but 2147483647.5 is
    // a half whose even neighbour is 2147483648, one too many. In the same way 32767.5 becomes
    // 32768, which fits 32 bits and not 16. The lowest number is written as -2147483647 - 1
    // because 2147483648 alone is no int.
    const Case cases[] = {
        {"12.5", 12, 12}, {"13.5", 14, 14}, {"-2.5", -2, -2}, {"-3.5", -4, -4},
        {"0.5", 0, 0}, {"1.5", 2, 2}, {"2.4999", 2, 2}, {"2.5001", 3, 3},
        {"2147483647", 2147483647, std::nullopt}, {"2147483647.4", 2147483647, std::nullopt},
        {"2147483647.5", std::nullopt, std::nullopt}, {"-2147483648", -2147483647 - 1, std::nullopt},
        {"32767", 32767, 32767}, {"32767.5", 32768, std::nullopt}, {"-32768", -32768, -32768},
        {"abc", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gTextToLong(c.text), c.lng) << c.text;
        EXPECT_EQ(gTextToInt(c.text), c.i16) << c.text;
    }
    EXPECT_EQ(gRoundHalfEven(12.5), 12);
    EXPECT_EQ(gRoundHalfEven(-0.5), 0);
    // The sign is asked for separately: the comparison with 0 above would also accept -0.0.
    EXPECT_FALSE(std::signbit(gRoundHalfEven(-0.4)));
    EXPECT_FALSE(gDoubleToLong(std::nan("")).has_value());
    EXPECT_FALSE(gDoubleToLong(std::numeric_limits<double>::infinity()).has_value());
}

TEST(Numeric, RoundingToDecimalsTakesHalvesToTheEvenNeighbour)
{
    struct Case { double v; int decimals; double want; };
    // A half is judged by the decimal digits. 1.245 counts as 124.5 hundredths and goes to the
    // even 124, 1.235 as 123.5 and also goes to 124, and 1.2451 is past the half and goes up to
    // 125.
    const Case cases[] = {
        {1.245, 2, 1.24}, {1.235, 2, 1.24}, {1.2451, 2, 1.25}, {-1.245, 2, -1.24}, {1.005, 2, 1.0},
        {0.015, 2, 0.02}, {0.005, 2, 0.0}, {0.004, 2, 0.0}, {99.5, 0, 100}, {98.5, 0, 98},
        {9.995, 2, 10.0}, {1.2, 2, 1.2}, {123456.785, 2, 123456.78}, {-0.005, 2, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gRoundHalfEven(c.v, c.decimals), c.want) << c.v << " " << c.decimals;
    EXPECT_FALSE(std::signbit(gRoundHalfEven(-0.004, 2)));
}

TEST(Numeric, FixedFormatsRoundTheDecimalValueAwayFromZero)
{
    struct Case { double v; int decimals; const char *text; };
    // Unlike gRoundHalfEven, which takes 1.005 to 1.0, the text is "1.01", although the double
    // nearest to 1.005 lies slightly below the half. A result that rounds to zero loses its minus
    // sign, and a negative count of decimals works like 0.
    const Case cases[] = {
        {2.345, 2, "2.35"}, {-2.345, 2, "-2.35"}, {1.005, 2, "1.01"}, {2.675, 2, "2.68"},
        {0.125, 2, "0.13"}, {2.5, 0, "3"}, {-2.5, 0, "-3"}, {0.5, 0, "1"},
        {-0.004, 2, "0.00"}, {-0.0, 1, "0.0"}, {-0.4, 0, "0"},
        {9.995, 2, "10.00"}, {999.5, 0, "1000"}, {1234.5678, 3, "1234.568"},
        {0.1 + 0.2, 2, "0.30"}, {3, 2, "3.00"}, {1e-7, 3, "0.000"}, {123456789012.0, 1, "123456789012.0"},
        {0.0001, 4, "0.0001"}, {5, -1, "5"},
        // the value is first taken to 15 significant digits, then rounded
        {std::nextafter(1.005, 0.0), 2, "1.01"}, {999999999999999.9, 0, "1000000000000000"},
        {1e15, 0, "1000000000000000"}, {1e15, 2, "1000000000000000.00"}, {-1e-20, 2, "0.00"},
        {5e-324, 2, "0.00"}, {0.006, 2, "0.01"}, {0.0049, 2, "0.00"}, {1.5, 20, "1.50000000000000000000"},
        {-99.995, 2, "-100.00"}, {123456.7, 0, "123457"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gFormatFixed(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
    // huge values keep every integer digit
    const QString huge = gFormatFixed(-1e300, 1);
    // The sign, the 301 digits of 1e300, then the point and one decimal.
    EXPECT_EQ(huge.size(), 1 + 301 + 2);
    EXPECT_TRUE(huge.startsWith("-1000") && huge.endsWith("000.0")) << huge.toStdString();
    EXPECT_EQ(gFormatFixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(gFormatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(gFormatFixed(-std::numeric_limits<double>::infinity(), 0), "-Infinity");
    EXPECT_EQ(gFormatNumber(std::nan(""), "0.00"), "NaN");
    // A count of decimals from a damaged setting neither overflows nor
    // makes a text of gigabytes.
    for (const int decimals : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 5, 1 << 30}) {
        const QString t = gFormatFixed(2.5, decimals);
        EXPECT_TRUE(t.startsWith("2.50")) << t.toStdString();
        EXPECT_LT(t.size(), 1000);
    }
}

// The fixed formats take a fast path by scaling where it cannot differ
// from rounding the decimal text: both ways agree on values as the
// conversions compute them, on halves and on their neighbours.
TEST(Numeric, FixedFormatsAgreeWithTheDecimalRoundingEverywhere)
{
    std::vector<double> values;
    double x = 0.0137;
    for (int i = 0; i < 4000; ++i) {
        // A growing sequence that is brought back whenever it passes 500, so the values stay
        // within 500 of zero and have long fractions.
        x = x * 1.37 + 0.1;
        if (x > 500)
            x -= 499.9;
        values.push_back(i % 3 == 0 ? -x : x);
    }
    for (int k = -2000; k <= 2000; ++k) {
        for (int d = 1; d <= 4; ++d) {
            // Halves of the last place kept at d decimals: k = 2 and d = 1 give 0.25, midway
            // between 0.2 and 0.3. Most of them have no exact double, whereas the eighths added
            // below are exact, 0.125 being a true half at two decimals.
            const double half = (k + 0.5) / std::pow(10.0, d);
            values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), k / 8.0});
        }
    }
    for (double v : values) {
        for (int d = 0; d <= 6; ++d) {
            // The pattern asks for the same d decimals, "0.000" for 3, and has no point for 0,
            // because the fixed text shows none there.
            const QString pattern = d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, QLatin1Char('0'));
            ASSERT_EQ(gFormatFixed(v, d), gFormatNumber(v, pattern)) << v << " " << d;
        }
    }

    // The number of a fixed text, had without the text, is the text read
    // back, to the bit: on halves, their neighbours, zeros of either sign,
    // tiny and huge values and every count of decimals a sensor keeps.
    // sums and differences of readings, as a display option makes them:
    // their last digits are often a half of a shorter last place
    std::mt19937 sums(7);
    std::uniform_int_distribution<int> reading(-999999, 999999);
    for (int i = 0; i < 20000; ++i) {
        const double x = reading(sums) / 100.0, y = reading(sums) / 1000.0;
        // Readings of 1234.56 and 0.05 give 1234.565 in the third sum, a half at two decimals,
        // with whatever error the addition leaves in its last bits.
        values.insert(values.end(), {x + y, x - y, x + y / 10.0, x / 7.0});
    }
    values.insert(values.end(), {0.0, -0.0, -0.004, 1e-7, -1e-20, 5e-324, 99999.0, -99999.0, 99998.995,
                                 999999999999999.9, 1e15, -1e300, 123456.785, 2.675, 1.005, -99.995});
    for (double v : values) {
        for (int d = -1; d <= 15; ++d) {
            const QByteArray text = gFormatFixed(v, d).toLatin1();
            double read = 0;
            // std::from_chars reads the text independently of the locale and gives the double
            // nearest to it, which is what gFixedTextValue has to match.
            ASSERT_EQ(std::from_chars(text.constData(), text.constData() + text.size(), read).ec, std::errc());
            double value = 1;
            ASSERT_TRUE(gFixedTextValue(v, d, value));
            // Needed beside the comparison of values, as 0.0 == -0.0. For -0.004 at two decimals
            // the text is "0.00", so the number must be a positive zero.
            ASSERT_EQ(std::signbit(value), std::signbit(read)) << v << " " << d;
            ASSERT_EQ(value, read) << v << " " << d << " " << text.constData();
        }
    }
    double unused = 0;
    // NaN and the infinities have texts but no fixed number, so the function returns false.
    EXPECT_FALSE(gFixedTextValue(std::nan(""), 2, unused));
    EXPECT_FALSE(gFixedTextValue(-std::numeric_limits<double>::infinity(), 2, unused));
}

TEST(Numeric, PatternsRoundHalfAwayFromZeroAndNeverShowMinusZero)
{
    struct Case { double v; const char *pattern; const char *text; };
    // A 0 always shows a digit and a # only one that is needed: 1.5 under "0.0#" stays "1.5",
    // while 1.256 is cut to two decimals as "1.26". Rounding comes before grouping, so -999.5
    // becomes -1000 and then "-1,000". Other characters are copied, a pattern without places is
    // returned as it is, and an empty one gives the plain text of the number.
    const Case cases[] = {
        {2.345, "0.00", "2.35"}, {5, "000", "005"}, {-5, "000", "-005"}, {1234, "000", "1234"},
        {-0.001, "0.0", "0.0"}, {12.5, "0", "13"}, {0.5, "#.00", ".50"}, {1.5, "0.0#", "1.5"},
        {1.256, "0.0#", "1.26"}, {1234567.891, "#,##0.0", "1,234,567.9"}, {2.5, "0.00mm", "2.50mm"},
        {-999.5, "#,##0", "-1,000"}, {123, "#,##0", "123"}, {-0.004, "0.00", "0.00"},
        {3, "abc", "abc"}, {1.25, "", "1.25"}, {7, "x0.0#y", "x7.0y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gFormatNumber(c.v, c.pattern), c.text) << c.pattern;
}

TEST(Numeric, ShortestRoundTripText)
{
    struct Case { double v; const char *text; };
    // At most 15 significant digits are written, which turns 0.1 + 0.2 into "0.3". The exponent
    // form starts below 0.00001 and from 1E+15, decided after rounding: 999999999999999.9 is below
    // that limit but rounds up to it.
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-1.5, "-1.5"}, {0.0001, "0.0001"}, {0.00001, "0.00001"},
        {0.000001, "1E-06"}, {1.5e-7, "1.5E-07"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"}, {1e20, "1E+20"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {2.345, "2.345"}, {100, "100"}, {-273.15, "-273.15"}, {1234567.125, "1234567.125"},
        {999999999999999.9, "1E+15"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gDoubleToText(c.v), c.text) << c.text;
    // whatever has a round trip within 15 digits comes back the same
    for (double v : {0.1, 2.2, 12345.6789, -9.87654321e-3, 6.02e23})
        EXPECT_EQ(gTextToDouble(gDoubleToText(v)).value(), v);
    // The largest doubles: rounded to 15 digits they would pass the largest
    // one, so they are cut there and still read back.
    const double big = std::numeric_limits<double>::max();
    // The largest double begins 1.7976931348623157, so rounding to 15 digits would end in 32 and
    // read back as an overflow; the text ends in 31 instead.
    EXPECT_EQ(gDoubleToText(big), "1.79769313486231E+308");
    EXPECT_EQ(gDoubleToText(-big), "-1.79769313486231E+308");
    // The last value already rounds down to the same 15 digits; none may come back larger than it
    // was.
    for (double v : {big, -big, std::nextafter(big, 0.0), 1.7976931348623149e308}) {
        const auto back = gTextToDouble(gDoubleToText(v));
        ASSERT_TRUE(back.has_value()) << gDoubleToText(v).toStdString();
        EXPECT_TRUE(std::isfinite(*back));
        EXPECT_LE(std::fabs(*back), std::fabs(v));
    }
}

TEST(Numeric, ZeroPaddingWidensButNeverCutsANumber)
{
    // The width counts digits without the sign, so -5 takes four characters. The smallest qint64
    // has no positive counterpart in 64 bits, so it cannot simply be negated to get its digits.
    EXPECT_EQ(gFormatZeroPadded(0, 3), "000");
    EXPECT_EQ(gFormatZeroPadded(5, 3), "005");
    EXPECT_EQ(gFormatZeroPadded(-5, 3), "-005");
    EXPECT_EQ(gFormatZeroPadded(103, 3), "103");
    EXPECT_EQ(gFormatZeroPadded(1234, 3), "1234");
    EXPECT_EQ(gFormatZeroPadded(std::numeric_limits<qint64>::min(), 3), "-9223372036854775808");
}

// ---- Booleans --------------------------------------------------------------

TEST(Booleans, ReadAndWritten)
{
    EXPECT_EQ(gBoolToText(true), "1");
    EXPECT_EQ(gBoolToText(false), "0");
    struct Case { const char *text; bool value; };
    // A numeric text is true unless its value is 0, and it is not rounded first: 0.5 is true
    // although it would round to 0. Of the other texts only "true" counts, in either case and with
    // blanks around it.
    const Case cases[] = {
        {"1", true}, {"-1", true}, {"2", true}, {"0.5", true}, {"True", true}, {"TRUE", true},
        {" true ", true}, {"0", false}, {"0.0", false}, {"", false}, {"False", false},
        {"yes", false}, {"abc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gTextToBool(c.text), c.value) << c.text;
}
