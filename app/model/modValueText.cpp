#include "model/modValueText.h"

#include "core/modNumberText.h"

#include <charconv>

namespace ValueText {

const QString kOverF = QStringLiteral("OVER_F");
const QString kErr = QStringLiteral("#ERR");

namespace {

// One reader for texts of either character type: the characters it takes
// are ASCII, so each is compared and copied by its code.
template <typename Ch>
bool readPlainDecimal(const Ch *text, qsizetype n, double &value)
{
    if (n == 0 || n > 40)
        return false;
    qsizetype pos = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+')
        ++pos;
    quint64 digits = 0;
    qsizetype intDigits = 0;
    for (; pos < n && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++intDigits)
        digits = digits * 10 + quint64(text[pos] - Ch('0'));
    if (intDigits == 0)
        return false;
    qsizetype fracDigits = 0;
    if (pos < n) {
        if (text[pos] != '.')
            return false;
        ++pos;
        for (; pos < n; ++pos, ++fracDigits) {
            if (text[pos] < '0' || text[pos] > '9')
                return false;
            digits = digits * 10 + quint64(text[pos] - Ch('0'));
        }
        if (fracDigits == 0)
            return false;
    }
    if (intDigits + fracDigits <= 15) {
        // Below 10^15 the digits are exact as a double and so is 10^15 and
        // below: the one rounding of the quotient gives the double nearest
        // the decimal, as the full reader does.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double v = double(digits) / kPow10[fracDigits];
        value = negative ? -v : v;
        return true;
    }
    char buf[48];
    qsizetype out = 0;
    if (negative)
        buf[out++] = '-';
    for (qsizetype i = (negative || text[0] == '+') ? 1 : 0; i < n; ++i)
        buf[out++] = char(text[i]);
    double v = 0;
    const auto r = std::from_chars(buf, buf + out, v);
    if (r.ec != std::errc() || r.ptr != buf + out)
        return false;
    value = v;
    return true;
}

} // namespace

bool ReadPlainDecimal(QStringView text, double &value)
{
    return readPlainDecimal(text.utf16(), text.size(), value);
}

bool ReadPlainDecimal(const char *text, qsizetype n, double &value)
{
    return readPlainDecimal(text, n, value);
}

bool ReadMarker(QStringView text, QString &marker)
{
    if (text.isEmpty()) {
        marker = QString();
        return true;
    }
    if (text == QLatin1String("OVERF") || text == kOverF) {
        marker = kOverF;
        return true;
    }
    if (text == kErr) {
        marker = kErr;
        return true;
    }
    return false;
}

std::optional<double> ReadNumber(QStringView text)
{
    double value = 0;
    if (ReadPlainDecimal(text, value))
        return value;
    return gTextToDouble(text.toString());
}

} // namespace ValueText
