#include "core/modNumberText.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The numeric part of `text` without the blanks around it, or an empty
// view when the text is not numeric.
QStringView numericCore(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text.at(b)))
        ++b;
    while (e > b && isBlank(text.at(e - 1)))
        --e;
    qsizetype i = b;
    if (i < e && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    while (i < e) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return {};
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        int expDigits = 0;
        while (i < e && text.at(i) >= u'0' && text.at(i) <= u'9') {
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return {};
    }
    if (i != e)
        return {};
    return text.mid(b, e - b);
}

} // namespace

bool gIsNumeric(const QString &text)
{
    return !numericCore(text).isEmpty();
}

bool gIsNumeric(QStringView text)
{
    return !numericCore(text).isEmpty();
}

std::optional<double> gTextToDouble(const QString &text)
{
    return gTextToDouble(QStringView(text));
}

namespace {

// The usual setting: a sign, at most 15 digits and a point, no blanks and
// no exponent. Its digits make a whole number below 2^53 and its point a
// power of ten up to 10^22, both exact as doubles, so one division gives
// the correctly rounded value, the one the full conversion gives. False
// for any other text (which takes the full path).
bool plainDecimal(QStringView text, double &value)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const bool negative = p < end && *p == u'-';
    if (p < end && (*p == u'-' || *p == u'+'))
        ++p;
    // The digits before and after the point, counted once at the end (a
    // longer text wraps `digits` but is refused by its count).
    quint64 digits = 0;
    const char16_t *const whole = p;
    for (; p < end; ++p) {
        const unsigned d = unsigned(*p) - u'0';
        if (d > 9)
            break;
        digits = digits * 10 + d;
    }
    qsizetype count = p - whole;
    qsizetype decimals = 0;
    if (p < end && *p == u'.') {
        const char16_t *const fraction = ++p;
        for (; p < end; ++p) {
            const unsigned d = unsigned(*p) - u'0';
            if (d > 9)
                break;
            digits = digits * 10 + d;
        }
        decimals = p - fraction;
        count += decimals;
    }
    if (p != end || count == 0 || count > 15)
        return false;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15};
    double v = double(digits);
    if (decimals > 0)
        v /= kPowers[decimals];
    value = negative ? -v : v;
    return true;
}

// Any numeric text (see gIsNumeric), through the C++ library's reader.
[[gnu::noinline]] std::optional<double> fullConversion(QStringView text)
{
    const QStringView core = numericCore(text);
    if (core.isEmpty())
        return std::nullopt;
    // A hand-edited setting may be long ("2.5" and a hundred zeros).
    QVarLengthArray<char, 128> chars(core.size() + 1);
    char *buf = chars.data();
    qsizetype j = 0;
    qsizetype k = 0;
    if (core.at(0) == u'+')
        k = 1;
    for (; k < core.size(); ++k)
        buf[j++] = char(core.at(k).unicode());
    buf[j] = 0;
    double v = 0;
    const auto res = std::from_chars(buf, buf + j, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number we can hold.
        const double probe = std::strtod(buf, nullptr);
        if (std::isinf(probe))
            return std::nullopt;
        return probe;
    }
    if (res.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> gTextToDouble(QStringView text)
{
    double plain;
    if (plainDecimal(text, plain))
        return plain;
    return fullConversion(text);
}

double gRoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    double r = std::nearbyint(value); // the default rounding mode is half to even
    if (r == 0)
        r = 0; // no negative zero
    return r;
}

std::optional<qint32> gDoubleToLong(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = gRoundHalfEven(value);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return qint32(r);
}

std::optional<qint32> gTextToLong(const QString &text)
{
    return gTextToLong(QStringView(text));
}

namespace {

// The usual whole number of a setting: a sign and one to nine digits, no
// blanks, no point. It fits in 32 bits and is exact as a double, so its
// value is the one the conversion through a double gives ("-0" is 0).
bool plainWhole(QStringView text, qint32 &value)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (n > 0 && (p[0] == u'-' || p[0] == u'+'))
        i = 1;
    if (n - i < 1 || n - i > 9)
        return false;
    qint32 v = 0;
    for (qsizetype k = i; k < n; ++k) {
        const unsigned d = unsigned(p[k]) - u'0';
        if (d > 9)
            return false;
        v = v * 10 + qint32(d);
    }
    value = p[0] == u'-' ? -v : v;
    return true;
}

} // namespace

std::optional<qint32> gTextToLong(QStringView text)
{
    qint32 whole;
    if (plainWhole(text, whole))
        return whole;
    const auto v = gTextToDouble(text);
    if (!v)
        return std::nullopt;
    return gDoubleToLong(*v);
}

std::optional<qint16> gTextToInt(const QString &text)
{
    return gTextToInt(QStringView(text));
}

std::optional<qint16> gTextToInt(QStringView text)
{
    qint32 whole;
    if (plainWhole(text, whole)) {
        if (whole < -32768 || whole > 32767)
            return std::nullopt;
        return qint16(whole);
    }
    const auto v = gTextToDouble(text);
    if (!v)
        return std::nullopt;
    const double r = gRoundHalfEven(*v);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return qint16(r);
}

namespace {

// A finite double as decimal digits: value = 0.<digits> x 10^point, with at
// most 15 significant digits (the shortest text that reads back the same
// when there is one within 15 digits, else the value rounded to 15
// digits). n is 0 for zero; the digits never end with "0".
struct Decimal
{
    bool negative = false;
    char digits[24];
    int n = 0;
    int point = 0;
};

// Reads the mantissa digits and the exponent of a to_chars scientific text
// ("d.ddde+XX" or "de-XX").
void readScientific(const char *p, const char *end, Decimal &d)
{
    d.n = 0;
    while (p < end && *p != 'e') {
        if (*p != '.')
            d.digits[d.n++] = *p;
        ++p;
    }
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp);
    d.point = exp + 1;
}

Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = std::signbit(value);
    const double a = std::fabs(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    // the shortest form has at most 17 digits; more than 15 are rounded
    int digits = 0;
    for (const char *p = buf; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            ++digits;
    if (digits > 15) {
        const auto shortest = res;
        res = std::to_chars(buf + 32, buf + sizeof buf, a, std::chars_format::scientific, 14);
        double back = 0;
        if (std::from_chars(buf + 32, res.ptr, back).ec == std::errc()) {
            std::memmove(buf, buf + 32, size_t(res.ptr - (buf + 32)));
            res.ptr -= 32;
        } else {
            // Rounded up past the largest double (1.79769313486232E+308):
            // the digits are cut at 15 instead, so the text reads back.
            readScientific(buf, shortest.ptr, d);
            d.n = 15;
            while (d.n > 1 && d.digits[d.n - 1] == '0')
                --d.n;
            return d;
        }
    }
    readScientific(buf, res.ptr, d);
    while (d.n > 1 && d.digits[d.n - 1] == '0')
        --d.n;
    return d;
}

// How a number is laid out: the smallest count of integer digits (leading
// zeros), the fraction digits kept at most and at least, and thousands
// grouping.
struct Layout
{
    int minInt = 1;
    int fracMax = 0;
    int fracMin = 0;
    bool group = false;
};

// A decimal rounded to a count of fraction digits, a half away from zero
// or, with halfEven, to the even neighbour.
struct Rounded
{
    char digits[24];
    int n = 0;      // significant digits after rounding ("" for zero)
    int point = 0;
};

Rounded roundDecimal(const Decimal &d, int decimals, bool halfEven = false)
{
    Rounded r;
    r.point = d.point;
    const int keep = d.point + decimals; // number of leading digits that stay
    if (d.n == 0 || keep < 0) {
        r.n = 0;
        r.point = 0;
        return r;
    }
    if (keep >= d.n) {
        std::memcpy(r.digits, d.digits, size_t(d.n));
        r.n = d.n;
        return r;
    }
    bool up = d.digits[keep] >= '5';
    // Exactly a half: the digits never end with "0", so nothing follows it.
    if (halfEven && d.digits[keep] == '5' && keep + 1 == d.n)
        up = keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1;
    std::memcpy(r.digits, d.digits, size_t(keep));
    r.n = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[i] == '9')
            --i;
        if (i >= 0) {
            ++r.digits[i];
            r.n = i + 1;          // the nines that became zeros are dropped
        } else {
            r.digits[0] = '1';    // all nines (or nothing kept): one more digit
            r.n = 1;
            ++r.point;
        }
    } else {
        while (r.n > 0 && r.digits[r.n - 1] == '0')
            --r.n;
    }
    if (r.n == 0)
        r.point = 0;
    return r;
}

double roundedValue(const Rounded &r, bool negative)
{
    if (r.n == 0)
        return 0.0;
    char buf[48];
    int len = 0;
    if (negative)
        buf[len++] = '-';
    buf[len++] = '0';
    buf[len++] = '.';
    std::memcpy(buf + len, r.digits, size_t(r.n));
    len += r.n;
    len += std::snprintf(buf + len, sizeof buf - size_t(len), "e%d", r.point);
    double v = 0;
    std::from_chars(buf, buf + len, v);
    return v;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// The digit at position i of the rounded value (0 = first integer digit
// when point > 0).
inline char16_t digitAt(const Rounded &r, int i)
{
    return i >= 0 && i < r.n ? char16_t(r.digits[i]) : u'0';
}

// The value laid out: sign, integer part, point and fraction, with
// `prefix` before and `suffix` after the number.
QString layoutNumber(double value, const Layout &lay, QStringView prefix = {}, QStringView suffix = {})
{
    const Decimal d = toDecimal(value);
    const Rounded r = roundDecimal(d, lay.fracMax);
    // fraction digits shown: fracMax, less trailing zeros down to fracMin
    int frac = lay.fracMax;
    while (frac > lay.fracMin && digitAt(r, r.point + frac - 1) == u'0')
        --frac;
    const bool zero = r.n == 0;
    // integer digits without leading zeros, padded to minInt
    const int intDigits = r.point > 0 && !zero ? r.point : 0;
    const int intShown = std::max(intDigits, lay.minInt);
    const int groups = lay.group && intShown > 3 ? (intShown - 1) / 3 : 0;
    const bool minus = d.negative && !zero;
    const qsizetype len = prefix.size() + (minus ? 1 : 0) + intShown + groups + (frac > 0 ? 1 + frac : 0)
                          + suffix.size();
    QString out(len, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (QChar c : prefix)
        *o++ = c.unicode();
    if (minus)
        *o++ = u'-';
    for (int i = 0; i < intShown; ++i) {
        if (groups > 0 && i > 0 && (intShown - i) % 3 == 0)
            *o++ = u',';
        const int pos = i - (intShown - intDigits);
        *o++ = pos < 0 ? u'0' : digitAt(r, pos);
    }
    if (frac > 0) {
        *o++ = u'.';
        for (int i = 0; i < frac; ++i)
            *o++ = digitAt(r, r.point + i);
    }
    for (QChar c : suffix)
        *o++ = c.unicode();
    return out;
}

// Past the 15 digits a double holds every further decimal is a "0": the
// count is capped so that no setting can make the text (or the digit
// arithmetic) overflow.
constexpr int kMaxFixedDecimals = 340;

bool isPatternChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'0' || u == u'#' || u == u'.' || u == u',';
}

} // namespace

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr quint64 kPow10Int[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                 10000000ULL, 100000000ULL, 1000000000ULL};

// The fixed-decimal text by scaling: the value times 10^decimals rounded
// to an integer. The decision matches rounding the value's decimal text
// except within a few units of the last place of a half, where the scaled
// product cannot tell; those and large values answer false and take the
// exact path.
// The rounded scaled value q (the text's digits without the point), or
// false where the product cannot decide.
bool fixedScaledDigits(double value, int decimals, quint64 &q)
{
    if (decimals > 9)
        return false;
    const double a = std::fabs(value);
    const double s = a * kPow10[decimals];
    if (!(s < 1e15))
        return false;
    // s is at least 0 and below 10^15: its truncation is its floor, exact
    // both as an integer and back as a double
    const quint64 whole = quint64(s);
    const double frac = s - double(whole);
    if (std::fabs(frac - 0.5) <= (s + 1.0) * 1e-13)
        return false;
    q = whole + (frac > 0.5 ? 1 : 0);
    return true;
}

// Near a half of the last place the scaled product cannot tell, but the
// text's rounding is decided by the value's 15-digit decimal form (the
// digits the text is laid out from): it rounds up when that form reaches
// the half. The exact product of the value and the power of ten that puts
// its 15 digits before the point is two doubles (by fma), compared with
// the half in units of the 15th digit, so the answer is exact. An exact
// tie at that digit, a result of zero (whose text's sign the exact path
// decides) and values outside the plain range answer false.
bool nearHalfScaledDigits(double value, int decimals, quint64 &q)
{
    static constexpr double kExact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals < 0 || decimals > 9)
        return false;
    const double a = std::fabs(value);
    if (!(a >= 1e-7))
        return false;
    const double s = a * kPow10[decimals];
    if (!(s < 1e13))
        return false;
    const quint64 h = quint64(std::floor(s));
    // The power of two below a (a normal double here, 2^-24 to 2^43) puts
    // the power of ten below it at the estimate or one above: the steps
    // below take k down to the one that holds.
    const int e2 = int((std::bit_cast<quint64>(a) >> 52) & 0x7ff) - 1023;
    int k = 14 - int(std::floor(e2 * 0.30102999566398120));
    for (int tries = 0; tries < 2; ++tries) {
        if (k < 0 || k > 22)
            return false;
        const double p = a * kExact10[k];
        if (p >= 1e15)
            --k;
        else if (p < 1e14)
            ++k;
        else
            break;
    }
    if (k < 0 || k > 22)
        return false;
    const double big = kExact10[k];
    const double p = a * big;
    // away from either end of the 15-digit range, where the form would
    // gain or lose a digit
    if (!(p >= 1e14 + 1) || !(p < 1e15 - 1) || k - decimals < 1)
        return false;
    quint64 m = (2 * h + 1) * 5;
    for (int i = 1; i < k - decimals; ++i)
        m *= 10;
    if (m > quint64(1e15))
        return false;
    const double e = std::fma(a, big, -p);             // a * big == p + e exactly
    const double d = (p - (double(m) - 0.5)) + e;      // its sign is exact
    if (d == 0)
        return false;
    q = d > 0 ? h + 1 : h;
    return q != 0;
}

bool formatFixedScaled(double value, int decimals, QString &out)
{
    quint64 q = 0;
    if (!fixedScaledDigits(value, decimals, q))
        return false;
    const quint64 intPart = q / kPow10Int[decimals];
    quint64 fracPart = q % kPow10Int[decimals];
    char16_t buf[40];
    char16_t *end = buf + 40;
    char16_t *p = end;
    for (int i = 0; i < decimals; ++i) {
        *--p = char16_t(u'0' + fracPart % 10);
        fracPart /= 10;
    }
    if (decimals > 0)
        *--p = u'.';
    quint64 ip = intPart;
    do {
        *--p = char16_t(u'0' + ip % 10);
        ip /= 10;
    } while (ip != 0);
    if (std::signbit(value) && q != 0)
        *--p = u'-';
    out = QString(reinterpret_cast<const QChar *>(p), qsizetype(end - p));
    return true;
}

} // namespace

QString gFormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    QString fast;
    if (formatFixedScaled(value, decimals < 0 ? 0 : decimals, fast))
        return fast;
    Layout lay;
    lay.fracMax = lay.fracMin = std::clamp(decimals, 0, kMaxFixedDecimals);
    return layoutNumber(value, lay);
}

namespace {

// gFixedTextValue past its scaled answer: a negative count of decimals
// (taken as none), near a half of the last place, large values, many
// decimals, and the values that have no text number.
[[gnu::noinline]] bool fixedTextValueRest(double value, int decimals, double &out)
{
    if (!std::isfinite(value))
        return false;
    quint64 q = 0;
    if (fixedScaledDigits(value, decimals < 0 ? 0 : decimals, q)) {
        const double v = double(q) / kPow10[decimals < 0 ? 0 : decimals];
        out = std::signbit(value) && q != 0 ? -v : v;
        return true;
    }
    if (nearHalfScaledDigits(value, decimals, q)) {
        const double v = double(q) / kPow10[decimals];
        out = std::signbit(value) ? -v : v;
        return true;
    }
    // The digits the text is laid out from, read as one decimal (a zero
    // without its sign, as the text).
    const Decimal d = toDecimal(value);
    const Rounded r = roundDecimal(d, std::clamp(decimals, 0, kMaxFixedDecimals));
    if (r.n > 0 && r.n - r.point >= 0 && r.n - r.point <= 22) {
        // at most 15 digits over a power of ten that is exact: one rounding,
        // as above
        quint64 digits = 0;
        for (int i = 0; i < r.n; ++i)
            digits = digits * 10 + quint64(r.digits[i] - '0');
        static constexpr double kExact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double v = double(digits) / kExact10[r.n - r.point];
        out = d.negative ? -v : v;
        return true;
    }
    out = roundedValue(r, d.negative);
    return true;
}

} // namespace

bool gFixedTextValue(double value, int decimals, double &out)
{
    // The scaled answer first, in a frame of its own (NaN and the
    // infinities fail its test and take the rest).
    quint64 q = 0;
    if (decimals >= 0 && fixedScaledDigits(value, decimals, q)) {
        // The text is q * 10^-decimals with q below 2^53 and 10^decimals
        // exact: their quotient is rounded once, to the double nearest that
        // decimal, as reading the text is. The text bears a sign only when
        // q is not 0.
        const double v = double(q) / kPow10[decimals];
        out = std::signbit(value) && q != 0 ? -v : v;
        return true;
    }
    return fixedTextValueRest(value, decimals, out);
}

QString gFormatNumber(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return gDoubleToText(value);
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // prefix literal, number part of [0#.,], suffix literal
    qsizetype b = 0;
    while (b < pattern.size() && !isPatternChar(pattern.at(b)))
        ++b;
    qsizetype e = b;
    while (e < pattern.size() && isPatternChar(pattern.at(e)))
        ++e;
    if (b == e)
        return pattern;
    Layout lay;
    lay.minInt = 0;
    bool inFraction = false;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = pattern.at(i).unicode();
        if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if (!inFraction) {
            if (c == u'0')
                ++lay.minInt;
            else if (c == u',')
                lay.group = true;
        } else if (c == u'0') {
            ++lay.fracMin;
            ++lay.fracMax;
        } else if (c == u'#') {
            ++lay.fracMax;
        }
    }
    const QStringView p(pattern);
    return layoutNumber(value, lay, p.left(b), p.mid(e));
}

QString gDoubleToText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buf[48];
    return QString::fromLatin1(buf, gDoubleToChars(value, buf) - buf);
}

char *gDoubleToChars(double value, char (&buf)[48])
{
    if (!std::isfinite(value)) {
        const char *text = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
        const size_t n = std::strlen(text);
        std::memcpy(buf, text, n);
        return buf + n;
    }
    const Decimal d = toDecimal(value);
    if (d.n == 0) {
        buf[0] = '0';
        return buf + 1;
    }
    char *o = buf;
    if (d.negative)
        *o++ = '-';
    const int n = d.n;
    if (d.point >= -4 && d.point <= 15) {
        if (d.point <= 0) {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -d.point; ++i)
                *o++ = '0';
            std::memcpy(o, d.digits, size_t(n));
            o += n;
        } else if (d.point >= n) {
            std::memcpy(o, d.digits, size_t(n));
            o += n;
            for (int i = n; i < d.point; ++i)
                *o++ = '0';
        } else {
            std::memcpy(o, d.digits, size_t(d.point));
            o += d.point;
            *o++ = '.';
            std::memcpy(o, d.digits + d.point, size_t(n - d.point));
            o += n - d.point;
        }
    } else {
        *o++ = d.digits[0];
        if (n > 1) {
            *o++ = '.';
            std::memcpy(o, d.digits + 1, size_t(n - 1));
            o += n - 1;
        }
        const int exp = d.point - 1;
        const int mag = exp < 0 ? -exp : exp;
        *o++ = 'E';
        *o++ = exp < 0 ? '-' : '+';
        if (mag < 10)
            *o++ = '0';
        o = std::to_chars(o, buf + sizeof buf, mag).ptr;
    }
    return o;
}

QString gFormatZeroPadded(qint64 value, int width)
{
    const bool neg = value < 0;
    // build from the unsigned magnitude so that the lowest value works too
    const quint64 mag = neg ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(mag);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), u'0'));
    if (neg)
        digits.prepend(u'-');
    return digits;
}

double gRoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const Decimal d = toDecimal(value);
    return roundedValue(roundDecimal(d, decimals, true), d.negative);
}

// ============================================================================
// Booleans
// ============================================================================

QString gBoolToText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool gTextToBool(const QString &text)
{
    if (const auto v = gTextToDouble(text))
        return *v != 0;
    return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}
