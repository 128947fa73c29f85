#include "core/modConvert.h"

#include <gtest/gtest.h>

#include <charconv>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <cmath>
#include <vector>
#include <limits>

// ---- CP932 -----------------------------------------------------------------

TEST(Cp932, EncodesKnownBytesAndReplacesWhatItCannotHold)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {"abc 123", "abc 123"},
        {"あ", "\x82\xa0"},
        {"センサ", "\x83\x5a\x83\x93\x83\x54"},
        {"ｱ", "\xb1"},                         // half-width katakana: one byte
        {"☆", "\x81\x99"},
        {"表", "\x95\x5c"},                      // trail byte 0x5C
        {"①", "\x87\x40"},                      // NEC special row
        {"a😀b", "a?b"},                         // outside the code page (surrogate pair)
        {"é", "?"},
        {QString(QChar(0xD800)) + "x", "?x"},   // broken surrogate
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gToCp932(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(gCp932Length(c.text), c.bytes.size()) << c.text.toStdString();
    }
}

TEST(Cp932, DecodesAndRoundTrips)
{
    const QString jp = "最終フォルダ=C:\\データ\\ ～表示";
    EXPECT_EQ(gFromCp932(gToCp932(jp)), jp);
    EXPECT_EQ(gFromCp932("\x82\xa0\x82\xa2"), "あい");
    // an invalid lead byte and a lead byte cut off at the end become the
    // reserved code point of their byte
    EXPECT_EQ(gFromCp932("a\xa0" "b"), QString("a") + QChar(0xDCA0) + "b");
    EXPECT_EQ(gFromCp932("a\x82"), QString("a") + QChar(0xDC82));
    // ASCII next to double-byte characters, whose trail byte may be ASCII
    EXPECT_EQ(gFromCp932("x\x95\x5c,\xb1" "a\x95\x5c\x95\x5c"), "x表,ｱa表表");
    EXPECT_EQ(gToCp932("x表,ｱa表表"), QByteArray("x\x95\x5c,\xb1" "a\x95\x5c\x95\x5c"));
    // a bad lead byte, then a character whose trail byte is "@"
    EXPECT_EQ(gFromCp932("\x85\x81\x40z"), QString(QChar(0xDC85)) + QChar(0x3000) + "z");
}

TEST(Cp932, BytesThatDoNotDecodeSurviveADecodeAndAnEncode)
{
    const QByteArray cases[] = {
        "a\xa0" "b",                    // no lead byte
        "a\x82",                        // lead byte cut off at the end
        "\x85\x81\x40z",                // unassigned lead, then a character
        "\x82\x0d\x0a",                 // lead byte before a line end
        "\xfd\xfe\xff\x80\xa0",          // bytes that are never characters
        "\x82\xa0\xa0\x82\xa0",          // one bad byte between two characters
    };
    for (const QByteArray &bytes : cases) {
        const QString text = gFromCp932(bytes);
        EXPECT_EQ(gToCp932(text), bytes) << bytes.toHex().toStdString();
        EXPECT_EQ(gCp932Length(text), bytes.size()) << bytes.toHex().toStdString();
    }
    // A kept byte counts as one byte when texts are cut to a length.
    EXPECT_EQ(gCp932Left(gFromCp932("\xa0\xa0" "ab"), 3), gFromCp932("\xa0\xa0" "a"));
    // A real surrogate pair is still a character CP932 cannot hold.
    EXPECT_EQ(gToCp932(QString::fromUtf8("\xf0\x9f\x98\x80")), "?");
}

// Every character of one byte or one pair decodes the same at the start of
// a text and after a byte that does not decode (from where the converter
// carries on with the rest of the run).
TEST(Cp932, EveryCharacterDecodesTheSameWhereverItStands)
{
    int checked = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const QByteArray one = lead >= 0xA1 && lead <= 0xDF ? QByteArray(1, char(lead))
                                                                : QByteArray({char(lead), char(trail)});
            const QString alone = gFromCp932(one);
            if (alone.size() != 1 || (alone[0].unicode() >= 0xDC00 && alone[0].unicode() <= 0xDCFF))
                continue;
            const QString text = gFromCp932(one + '\x80' + one);
            ASSERT_EQ(text, alone + QChar(0xDC80) + alone) << std::hex << lead << " " << trail;
            ++checked;
        }
    EXPECT_GT(checked, 7000);
}

// CP932 holds some characters under two or three codes (NEC-selected IBM
// extensions, NEC row 13, IBM extensions); each keeps the code it was read
// with, also next to a kept lone byte and when its text is cut or changed.
TEST(Cp932, CharactersWithTwoCodesKeepTheirOwn)
{
    // Codes of one character each.
    const std::vector<std::vector<QByteArray>> groups = {
        {"\xed\x93", "\xfa\xaf"},
        {"\x87\x90", "\x81\xe0"},
        {"\xee\xf9", "\xfa\x54", "\x81\xca"},
        {"\x87\x54", "\xfa\x4a"},
        {"\xee\xef", "\xfa\x40"},
    };
    for (const auto &codes : groups) {
        const QChar base = gFromCp932(codes.front()).at(0);
        for (const QByteArray &bytes : codes) {
            SCOPED_TRACE(bytes.toHex().toStdString());
            const QString text = gFromCp932(bytes);
            EXPECT_EQ(text.at(0), base);
            EXPECT_EQ(gToCp932(text), bytes);
            EXPECT_EQ(gCp932Length(text), 2);
            EXPECT_EQ(gCp932Left(text + "a", 2), text);
            // inside a line that changed around it
            EXPECT_EQ(gToCp932("x" + text + "あ"), "x" + bytes + "\x82\xa0");
            // after a kept lone byte
            const QByteArray after = QByteArray("\x88") + bytes;
            EXPECT_EQ(gToCp932(gFromCp932(after)), after);
        }
        // A character typed anew takes the converter's own code.
        EXPECT_EQ(gFromCp932(gToCp932(QString(base))), QString(base));
    }

    // Every code of the code page comes back as itself.
    int codes = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const QString text = gFromCp932(pair);
            if (text.isEmpty() || (text[0].unicode() >= 0xDC00 && text[0].unicode() <= 0xDCFF))
                continue;
            ASSERT_EQ(gToCp932(text), pair) << pair.toHex().toStdString();
            ++codes;
        }
    EXPECT_GT(codes, 7000);
}

// A kept lone byte that would make a character with the byte after it (the
// text after it changed) is written as "?", so the next load reads the
// text that was written.
TEST(Cp932, AKeptLoneByteNeverJoinsItsNewNeighbour)
{
    const QString lone = gFromCp932("\x82\x0d");
    ASSERT_EQ(lone, QString(QChar(0xDC82)) + "\r");
    EXPECT_EQ(gToCp932(QString(QChar(0xDC82)) + "あ"), QByteArray("?\x82\xa0"));
    EXPECT_EQ(gToCp932(QString(QChar(0xDC82)) + "z"), QByteArray("\x82z"));   // 82 7A is no character
    EXPECT_EQ(gToCp932(QString(QChar(0xDC82))), QByteArray("\x82"));
}

TEST(Cp932, LeftNeverCutsADoubleByteCharacter)
{
    EXPECT_EQ(gCp932Left("aあい", 1), "a");
    EXPECT_EQ(gCp932Left("aあい", 2), "a");
    EXPECT_EQ(gCp932Left("aあい", 3), "aあ");
    EXPECT_EQ(gCp932Left("aあい", 99), "aあい");
    EXPECT_EQ(gCp932Left("ｱｲｳ", 2), "ｱｲ");
    EXPECT_EQ(gCp932Left("abc", 0), "");
    // A character CP932 cannot hold is the one "?" written for it; U+FEFF
    // is no byte order mark inside a text.
    const QString bom = QString(QChar(0xFEFF)) + "ab";
    EXPECT_EQ(gCp932Left(bom, 2), QString(QChar(0xFEFF)) + "a");
    EXPECT_EQ(gToCp932(gCp932Left(bom, 2)).size(), 2);
    EXPECT_EQ(gCp932Left("éあ", 2), "é");
}

// ---- Lines -----------------------------------------------------------------

TEST(SplitLines, AcceptsEveryLineEnd)
{
    struct Case { QString text; QStringList lines; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gSplitLines(c.text), c.lines) << c.text.toStdString();
}

// ---- Numbers ---------------------------------------------------------------

TEST(Numeric, NumericTextsAreTheSignedDecimalFormsWithAnExponent)
{
    struct Case { const char *text; bool numeric; double value; };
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
    EXPECT_FALSE(gTextToDouble("1e999").has_value());
    EXPECT_EQ(gTextToDouble("1e-999").value_or(1), 0.0);

    // Texts of any length that are numeric convert.
    const QString longText = "2.5" + QString(125, u'0');
    ASSERT_TRUE(gIsNumeric(longText));
    EXPECT_EQ(gTextToDouble(longText).value_or(0), 2.5);
    EXPECT_EQ(gTextToLong(" " + longText + " ").value_or(0), 2);
    EXPECT_EQ(gTextToInt(QString(200, u'0') + "7").value_or(0), 7);
    EXPECT_EQ(gTextToDouble("-0." + QString(300, u'0') + "1e300").value_or(0), -0.1);
}

// Plain decimals (the usual settings) take a short way; it must give the
// correctly rounded value every time, as the C library's conversion does.
TEST(Numeric, PlainDecimalsConvertExactly)
{
    std::mt19937_64 rng(20261217);
    for (int i = 0; i < 100000; ++i) {
        const int count = 1 + int(rng() % 15);
        std::string text = (rng() % 3 == 0) ? "-" : (rng() % 7 == 0 ? "+" : "");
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
        ASSERT_EQ(std::memcmp(&*v, &expected, sizeof expected), 0) << text;
    }
}

TEST(Numeric, WholeNumbersConvertAsThroughTheirDouble)
{
    // Short whole numbers take a path of their own: it must give what the
    // conversion through a double gives, range checks included.
    std::mt19937_64 rng(20261218);
    std::vector<std::string> texts = {"0", "-0", "+0", "+7", "007", "-", "+", "999999999", "-999999999",
                                      "1000000000", "32767", "32768", "-32768", "-32769", "65535"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = (rng() % 3 == 0) ? "-" : (rng() % 7 == 0 ? "+" : "");
        const int count = 1 + int(rng() % 11);
        for (int d = 0; d < count; ++d)
            text += char('0' + rng() % 10);
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        const QString t = QString::fromStdString(text);
        const auto v = gTextToDouble(t);
        std::optional<qint32> lng;
        std::optional<qint16> i16;
        if (v) {
            lng = gDoubleToLong(*v);
            const double r = gRoundHalfEven(*v);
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
    EXPECT_FALSE(std::signbit(gRoundHalfEven(-0.4)));
    EXPECT_FALSE(gDoubleToLong(std::nan("")).has_value());
    EXPECT_FALSE(gDoubleToLong(std::numeric_limits<double>::infinity()).has_value());
}

TEST(Numeric, RoundingToDecimalsTakesHalvesToTheEvenNeighbour)
{
    struct Case { double v; int decimals; double want; };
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
        x = x * 1.37 + 0.1;
        if (x > 500)
            x -= 499.9;
        values.push_back(i % 3 == 0 ? -x : x);
    }
    for (int k = -2000; k <= 2000; ++k) {
        for (int d = 1; d <= 4; ++d) {
            const double half = (k + 0.5) / std::pow(10.0, d);
            values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), k / 8.0});
        }
    }
    for (double v : values) {
        for (int d = 0; d <= 6; ++d) {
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
        values.insert(values.end(), {x + y, x - y, x + y / 10.0, x / 7.0});
    }
    values.insert(values.end(), {0.0, -0.0, -0.004, 1e-7, -1e-20, 5e-324, 99999.0, -99999.0, 99998.995,
                                 999999999999999.9, 1e15, -1e300, 123456.785, 2.675, 1.005, -99.995});
    for (double v : values) {
        for (int d = -1; d <= 15; ++d) {
            const QByteArray text = gFormatFixed(v, d).toLatin1();
            double read = 0;
            ASSERT_EQ(std::from_chars(text.constData(), text.constData() + text.size(), read).ec, std::errc());
            double value = 1;
            ASSERT_TRUE(gFixedTextValue(v, d, value));
            ASSERT_EQ(std::signbit(value), std::signbit(read)) << v << " " << d;
            ASSERT_EQ(value, read) << v << " " << d << " " << text.constData();
        }
    }
    double unused = 0;
    EXPECT_FALSE(gFixedTextValue(std::nan(""), 2, unused));
    EXPECT_FALSE(gFixedTextValue(-std::numeric_limits<double>::infinity(), 2, unused));
}

TEST(Numeric, PatternsRoundHalfAwayFromZeroAndNeverShowMinusZero)
{
    struct Case { double v; const char *pattern; const char *text; };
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
    EXPECT_EQ(gDoubleToText(big), "1.79769313486231E+308");
    EXPECT_EQ(gDoubleToText(-big), "-1.79769313486231E+308");
    for (double v : {big, -big, std::nextafter(big, 0.0), 1.7976931348623149e308}) {
        const auto back = gTextToDouble(gDoubleToText(v));
        ASSERT_TRUE(back.has_value()) << gDoubleToText(v).toStdString();
        EXPECT_TRUE(std::isfinite(*back));
        EXPECT_LE(std::fabs(*back), std::fabs(v));
    }
}

TEST(Numeric, ZeroPaddingWidensButNeverCutsANumber)
{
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
    const Case cases[] = {
        {"1", true}, {"-1", true}, {"2", true}, {"0.5", true}, {"True", true}, {"TRUE", true},
        {" true ", true}, {"0", false}, {"0.0", false}, {"", false}, {"False", false},
        {"yes", false}, {"abc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gTextToBool(c.text), c.value) << c.text;
}

// ---- Date-times ------------------------------------------------------------

namespace {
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
    EXPECT_FALSE(gIsZeroDate(dt(1899, 12, 30, 0, 1)));
    const QDateTime now = gNow();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_EQ(now.time().msec(), 0);
    // the wall clock, not UTC
    const QDateTime local = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(now.date().daysTo(local.date())), 1);
    EXPECT_LE(std::abs(QDateTime(local.date(), local.time(), Qt::UTC).secsTo(now)), 5);
}

TEST(DateTimes, AcceptedTextForms)
{
    struct Case { const char *text; std::optional<QDateTime> value; };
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
    EXPECT_EQ(gTextToDateTime("2024/3/5")->timeSpec(), Qt::UTC);
    EXPECT_FALSE(gMakeDateTime(2024, 2, 30).has_value());
    EXPECT_EQ(gMakeDateTime(2024, 2, 29, 1, 2, 3), dt(2024, 2, 29, 1, 2, 3));
}

TEST(DateTimes, DateTokensFollowTheirFormatAndMAfterAnHourIsMinutes)
{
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
    EXPECT_EQ(gDateTimeToText(dt(9999, 12, 31, 23, 59, 59)), "9999/12/31 23:59");
    EXPECT_EQ(gDateTimeToText(dt(1, 1, 1)), "0001/01/01 00:00");
}

TEST(DateTimes, NowFollowsTheZoneSetForTheProcess)
{
    const QByteArray oldTz = qgetenv("TZ");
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
    const char *texts[] = {"2024/03/05", "2024/03/05 07:08:09", "1900/01/01 12:30:00", "06:05:00", "1899/12/30"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gDateTimeToGeneralText(values[i]), texts[i]);
        EXPECT_EQ(gTextToDateTime(texts[i]), values[i]) << texts[i];
    }
}

TEST(Fonts, JapaneseGothicNamesMapToTheInstalledFamilies)
{
    EXPECT_EQ(gFontFamilyFor("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(gFontFamilyFor("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(gFontFamilyFor("DejaVu Sans"), "DejaVu Sans");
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

// ---- Colours and measures --------------------------------------------------

TEST(Colours, ColoursStoreRedInTheLowByte)
{
    EXPECT_EQ(gColorFromRef(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(gColorFromRef(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(gColorFromRef(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(gColorFromRef(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(gColorToRef(QColor(0x56, 0x34, 0x12)), 0x123456);
    EXPECT_EQ(gColorToRef(QColor(255, 255, 255)), 16777215);
    for (qint32 ref : {0, 255, 65280, 16711680, 8421504, 12632256})
        EXPECT_EQ(gColorToRef(gColorFromRef(ref)), ref);
    // a system colour reference (button face) reads as a plain colour
    EXPECT_TRUE(gColorFromRef(0x8000000F).isValid());
    EXPECT_EQ(gColorFromRef(0x80000005), QColor(255, 255, 255));
}

TEST(Measures, FifteenTwipsMakeAPixelAt96DpiRoundedHalfToEven)
{
    EXPECT_EQ(gTwipsToPixels(15), 1);
    EXPECT_EQ(gTwipsToPixels(1440), 96);
    EXPECT_EQ(gTwipsToPixels(22.5), 2);     // 1.5 -> 2
    EXPECT_EQ(gTwipsToPixels(37.5), 2);     // 2.5 -> 2 (half to even)
    EXPECT_EQ(gTwipsToPixels(1440, 120), 120);
    EXPECT_EQ(gPixelsToTwips(1), 15);
    EXPECT_EQ(gPixelsToTwips(100), 1500);
    EXPECT_EQ(gPixelsToTwips(1, 144), 10);
    EXPECT_EQ(gPixelsToTwips(gTwipsToPixels(4500)), 4500);
}
