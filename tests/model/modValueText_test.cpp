#include "model/modValueText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <random>
#include <string>
#include <vector>

// The reader of a cell given by its bytes takes the same texts as the reader
// of a cell text and gives the same double, to the bit, as the full reader.
TEST(ValueText, PlainDecimalsFromBytesReadAsFromTexts)
{
    std::vector<std::string> texts = {
        "", "0", "-0", "+0", "-0.000", "7", "+1.5", "-2.345", "1.", ".5", "-", "+", "1e3", " 5", "5 ", "1,5",
        "00012.3400", "99999.0001", "0.000000000000001", "123456789012345", "1234567890123456",
        "1234567.890123456", "12345678901234567890", "9007199254740993", "0.1000000000000000055511151231257827",
        "1.0000000000000000000000000000000000001", "1.00000000000000000000000000000000000001", "OVER_F", "#ERR",
    };
    std::mt19937 gen(56);
    std::uniform_int_distribution<long long> whole(-99999, 99999), frac(0, 999999999);
    std::uniform_int_distribution<int> places(1, 9);
    for (int i = 0; i < 20000; ++i) {
        std::string frac9 = std::to_string(frac(gen));
        frac9.insert(0, 9 - frac9.size(), '0');
        texts.push_back(std::to_string(whole(gen)) + "." + frac9.substr(0, size_t(places(gen))));
    }
    for (const std::string &t : texts) {
        double fromText = 1, fromBytes = 2;
        const bool text = ValueText::ReadPlainDecimal(QString::fromStdString(t), fromText);
        const bool bytes = ValueText::ReadPlainDecimal(t.data(), qsizetype(t.size()), fromBytes);
        ASSERT_EQ(bytes, text) << t;
        if (text) {
            ASSERT_EQ(std::bit_cast<quint64>(fromBytes), std::bit_cast<quint64>(fromText)) << t;
            // and the double the full reader makes of the same digits
            const std::string digits = t[0] == '+' ? t.substr(1) : t;
            double full = 3;
            std::from_chars(digits.data(), digits.data() + digits.size(), full);
            ASSERT_EQ(std::bit_cast<quint64>(fromText), std::bit_cast<quint64>(full)) << t;
        }
    }
}
