#include "core/modConvert.h"

#include <QHash>
#include <QVarLengthArray>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <limits>

// ============================================================================
// CP932
// ============================================================================

namespace {

// One pair of converters per thread, opened on first use.
struct Cp932Converters
{
    iconv_t toCp932 = reinterpret_cast<iconv_t>(-1);
    iconv_t fromCp932 = reinterpret_cast<iconv_t>(-1);

    Cp932Converters()
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        const char *utf16 = "UTF-16LE";
#else
        const char *utf16 = "UTF-16BE";
#endif
        toCp932 = iconv_open("CP932", utf16);
        fromCp932 = iconv_open(utf16, "CP932");
    }
    ~Cp932Converters()
    {
        if (toCp932 != reinterpret_cast<iconv_t>(-1))
            iconv_close(toCp932);
        if (fromCp932 != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromCp932);
    }
};

Cp932Converters &converters()
{
    thread_local Cp932Converters c;
    return c;
}

// OR of every code unit: a single pass the compiler vectorises (an early
// exit per character would keep it from doing so).
bool isAscii(const char16_t *p, qsizetype n)
{
    char16_t acc = 0;
    for (qsizetype i = 0; i < n; ++i)
        acc |= p[i];
    return acc < 0x80;
}

// Narrows every unit into `out`; true when all were ASCII.
bool narrowAscii(const char16_t *__restrict in, char *__restrict out, qsizetype n)
{
    char16_t acc = 0;
    for (qsizetype i = 0; i < n; ++i) {
        acc |= in[i];
        out[i] = char(in[i]);
    }
    return acc < 0x80;
}

bool isAscii(const QString &text)
{
    return isAscii(reinterpret_cast<const char16_t *>(text.constData()), text.size());
}

} // namespace

namespace {

// A byte that does not decode as CP932 becomes U+DC00 + byte: a lone low
// surrogate, which no real text holds, and the encoder writes it back as
// that byte. A line that nobody changed so keeps its bytes.
constexpr char16_t kByteEscape = 0xDC00;

inline bool isByteEscape(const char16_t *in, qsizetype i)
{
    return in[i] >= kByteEscape + 0x80 && in[i] <= kByteEscape + 0xFF
           && (i == 0 || !QChar::isHighSurrogate(in[i - 1]));
}

// Encodes one run of non-ASCII UTF-16 units at `o` (room for two bytes a
// unit); an unencodable character (or a broken surrogate) becomes "?".
char *encodeRun(iconv_t cd, const char16_t *in, size_t units, char *o)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inp = const_cast<char *>(reinterpret_cast<const char *>(in));
    size_t inLeft = units * 2;
    size_t outLeft = units * 2;
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &o, &outLeft) != size_t(-1))
            break;
        if (outLeft < 1)
            break;
        *o++ = '?';
        --outLeft;
        size_t skip = 2;
        if (inLeft >= 4) {
            const char16_t u = *reinterpret_cast<const char16_t *>(inp);
            const char16_t u2 = *reinterpret_cast<const char16_t *>(inp + 2);
            if (QChar::isHighSurrogate(u) && QChar::isLowSurrogate(u2))
                skip = 4;
        }
        if (skip > inLeft)
            skip = inLeft;
        inp += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return o;
}

// Decodes one run of CP932 bytes at `o` (room for one unit a byte); an
// undecodable byte becomes its reserved code point (see kByteEscape).
char16_t *decodeRun(iconv_t cd, const char *in, size_t bytes, char16_t *o)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inp = const_cast<char *>(in);
    size_t inLeft = bytes;
    char *outp = reinterpret_cast<char *>(o);
    size_t outLeft = bytes * 2;
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1))
            break;
        if (outLeft < 2)
            break;
        const char16_t repl = char16_t(kByteEscape + static_cast<unsigned char>(*inp));
        std::memcpy(outp, &repl, 2);
        outp += 2;
        outLeft -= 2;
        ++inp;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return reinterpret_cast<char16_t *>(outp);
}

// The character of every single byte and every lead and trail pair that
// decodes to one clean unit (0 for the rest, which are no CP932 character),
// made once from the converter itself so that both agree.
//
// CP932 holds some characters twice or three times (the NEC-selected IBM
// extensions, NEC row 13 against the JIS symbols, IBM against NEC); the
// converter encodes each to one of its codes only. A code that is not that
// one decodes to its character followed by a variation selector U+FE00 + k
// (k its rank among the character's other codes), which the encoder writes
// back as that code, so such a character keeps its bytes through a load
// and a save, also inside a line that changed.
constexpr char16_t kAltCodeMark = 0xFE00;

struct Cp932DecodeTable
{
    std::vector<char16_t> pair = std::vector<char16_t>(0x10000, 0);   // lead << 8 | trail
    std::vector<quint8> altRank = std::vector<quint8>(0x10000, 0);    // rank + 1 of a second code
    QHash<quint32, quint16> altCode;                                   // char << 8 | rank -> code
    char16_t single[256] = {};
    bool valid = false;
};

const Cp932DecodeTable &decodeTable()
{
    static const Cp932DecodeTable table = [] {
        Cp932DecodeTable t;
        iconv_t cd = converters().fromCp932;
        iconv_t ce = converters().toCp932;
        if (cd == reinterpret_cast<iconv_t>(-1) || ce == reinterpret_cast<iconv_t>(-1))
            return t;
        const auto clean = [](char16_t u) { return u >= 0x80 && (u < kByteEscape || u > kByteEscape + 0xFF); };
        char16_t out[4];
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char in[1] = {char(b)};
            if (decodeRun(cd, in, 1, out) == out + 1 && clean(out[0]))
                t.single[b] = out[0];
        }
        QHash<char16_t, quint8> ranks;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (t.single[lead])
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char in[2] = {char(lead), char(trail)};
                if (decodeRun(cd, in, 2, out) != out + 1 || !clean(out[0]))
                    continue;
                const size_t code = size_t(lead << 8 | trail);
                t.pair[code] = out[0];
                char back[4];
                const char *end = encodeRun(ce, out, 1, back);
                if (end - back == 2 && quint8(back[0]) == lead && quint8(back[1]) == trail)
                    continue;
                const quint8 rank = ranks[out[0]]++;
                t.altRank[code] = quint8(rank + 1);
                t.altCode.insert(quint32(out[0]) << 8 | rank, quint16(code));
            }
        }
        t.valid = true;
        return t;
    }();
    return table;
}

// Whether the two bytes would be read back as one character.
bool isCp932Pair(const Cp932DecodeTable &table, quint8 lead, quint8 trail)
{
    return table.valid && !table.single[lead] && table.pair[size_t(lead << 8 | trail)] != 0;
}

} // namespace

// ASCII is its own CP932 form: it is copied, and only the runs of other
// characters go through the converter.
void gAppendCp932(QByteArray &out, QStringView text)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    const qsizetype at = out.size();
    // Copied narrowed in one pass that also tells whether it was ASCII
    // (the usual row): only otherwise is the text encoded again below.
    out.resize(at + n);
    if (narrowAscii(in, out.data() + at, n))
        return;
    out.resize(at);
    iconv_t cd = converters().toCp932;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.append(text.toLatin1());
        return;
    }
    const Cp932DecodeTable &table = decodeTable();
    const auto isMarked = [&](qsizetype i) {
        return i + 1 < n && in[i + 1] >= kAltCodeMark && in[i + 1] < kAltCodeMark + 16
               && table.altCode.contains(quint32(in[i]) << 8 | quint32(in[i + 1] - kAltCodeMark));
    };
    out.resize(at + n * 2);
    char *const base = out.data() + at;
    char *o = base;
    // Kept bytes that could start a character: checked against the byte
    // after them once everything is written.
    QVarLengthArray<qsizetype, 8> loneLeads;
    qsizetype i = 0;
    while (i < n) {
        if (in[i] < 0x80) {
            *o++ = char(in[i++]);
            continue;
        }
        if (isByteEscape(in, i)) {
            const quint8 b = quint8(in[i++] - kByteEscape);
            if (table.valid && !table.single[b] && b >= 0x81)
                loneLeads.append(o - base);
            *o++ = char(b);
            continue;
        }
        if (isMarked(i)) {
            const quint16 code = table.altCode.value(quint32(in[i]) << 8 | quint32(in[i + 1] - kAltCodeMark));
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && in[j] >= 0x80 && !isByteEscape(in, j) && !isMarked(j))
            ++j;
        o = encodeRun(cd, in + i, size_t(j - i), o);
        i = j;
    }
    // A kept lone byte never makes a character with its new neighbour (a
    // text changed after it): it is written as "?" then.
    for (qsizetype p : loneLeads) {
        if (p + 1 < o - base && isCp932Pair(table, quint8(base[p]), quint8(base[p + 1])))
            base[p] = '?';
    }
    out.resize(at + (o - base));
}

QByteArray gToCp932(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out;
    gAppendCp932(out, text);
    return out;
}

// As the encoder; a trail byte may lie in the ASCII range, so a run of
// other bytes takes the ASCII byte after it along.
QString gFromCp932(const char *bytes, qsizetype n)
{
    const unsigned char *in = reinterpret_cast<const unsigned char *>(bytes);
    QString out(n, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype i = 0;
    // The ASCII lead of the text is copied as it stands.
    while (i < n && in[i] < 0x80)
        *o++ = char16_t(in[i++]);
    if (i == n)
        return out;
    iconv_t cd = converters().fromCp932;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes, n);
    const Cp932DecodeTable &table = decodeTable();
    while (i < n) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            *o++ = char16_t(c);
            ++i;
            continue;
        }
        // A character of the table is decoded there; the converter takes
        // over at the first other one (a character boundary, and CP932
        // keeps no state), so the text is the same either way.
        if (table.valid) {
            if (const char16_t u = table.single[c]) {
                *o++ = u;
                ++i;
                continue;
            }
            if (i + 1 < n) {
                const size_t code = size_t(c << 8 | in[i + 1]);
                if (const char16_t u = table.pair[code]) {
                    *o++ = u;
                    if (const quint8 rank = table.altRank[code])
                        *o++ = char16_t(kAltCodeMark + rank - 1);
                    i += 2;
                    continue;
                }
            }
            // Every CP932 character is in the table: this byte is none.
            *o++ = char16_t(kByteEscape + c);
            ++i;
            continue;
        }
        // The run ends before an ASCII byte that follows an ASCII byte: the
        // first of them cannot be a lead byte, so a character starts there
        // whatever the bytes before were.
        qsizetype j = i + 1;
        while (j < n && !(in[j] < 0x80 && in[j - 1] < 0x80))
            ++j;
        o = decodeRun(cd, reinterpret_cast<const char *>(in + i), size_t(j - i), o);
        i = j;
    }
    out.resize(o - reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString gFromCp932(const QByteArray &bytes)
{
    return gFromCp932(bytes.constData(), bytes.size());
}

namespace {

// CP932 bytes of one code point (a kept undecodable byte is one; a
// character CP932 cannot hold is the one "?" it is written as).
int cp932CharLength(char32_t ucs)
{
    if (ucs < 0x80 || (ucs >= 0xFF61 && ucs <= 0xFF9F))
        return 1;
    if (ucs >= kByteEscape + 0x80u && ucs <= kByteEscape + 0xFFu)
        return 1;
    // Built from its units: a conversion from UCS-4 would take U+FEFF for a
    // byte order mark and drop it.
    const auto units = QChar::fromUcs4(ucs);
    const QString s(reinterpret_cast<const QChar *>(units.chars), qsizetype(units.size()));
    const int n = int(gToCp932(s).size());
    return n < 1 ? 1 : n;
}

} // namespace

int gCp932Length(const QString &text)
{
    if (isAscii(text))
        return int(text.size());
    return int(gToCp932(text).size());
}

QString gCp932Left(const QString &text, int maxBytes)
{
    int total = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t ucs = text.at(i).unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(ucs) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ucs = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        int len = 0;
        if (i + 1 < text.size() && text.at(i + 1).unicode() >= kAltCodeMark
            && text.at(i + 1).unicode() < kAltCodeMark + 16) {
            // A character with its code mark: the two units are one code.
            len = int(gToCp932(text.mid(i, 2)).size());
            units = 2;
        } else {
            len = cp932CharLength(ucs);
        }
        if (total + len > maxBytes)
            break;
        total += len;
        i += units;
    }
    return text.left(i);
}

// ============================================================================
// Lines
// ============================================================================

QStringList gSplitLines(const QString &text)
{
    QStringList lines;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && d[i + 1].unicode() == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// ============================================================================
// Numbers
// ============================================================================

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
    const Decimal d = toDecimal(value);
    if (d.n == 0)
        return QStringLiteral("0");
    char buf[48];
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
    return QString::fromLatin1(buf, o - buf);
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

// ============================================================================
// Date-times
// ============================================================================

QDateTime gNow()
{
    // The wall clock's local fields. The zone's rules are looked up again
    // (tzset: a status call of the zone file) at most once a second, not
    // on every call: a run that logs many lines asks the zone once, and a
    // change of the zone still shows within a second.
    static std::atomic<qint64> s_zoneAskedAt{std::numeric_limits<qint64>::min()};
    struct timespec mono {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &mono);
    if (s_zoneAskedAt.exchange(qint64(mono.tv_sec)) != qint64(mono.tv_sec))
        ::tzset();
    struct timespec real {};
    ::clock_gettime(CLOCK_REALTIME, &real);
    const time_t secs = real.tv_sec;
    struct tm local {};
    if (!::localtime_r(&secs, &local)) {
        const QDateTime fallback = QDateTime::currentDateTime();
        const QTime t = fallback.time();
        return QDateTime(fallback.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
    }
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)), Qt::UTC);
}

QDateTime gZeroDate()
{
    // A UTC date-time is a plain value: one copy serves every caller.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

bool gIsZeroDate(const QDateTime &value)
{
    if (!value.isValid())
        return true;
    return value.date() == QDate(1899, 12, 30) && value.time() == QTime(0, 0);
}

std::optional<QDateTime> gMakeDateTime(int y, int mo, int d, int h, int mi, int s)
{
    const QDate date(y, mo, d);
    if (!date.isValid() || y < 1 || y > 9999)
        return std::nullopt;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    return QDateTime(date, QTime(h, mi, s), Qt::UTC);
}

namespace {

// Reads 1..maxDigits decimal digits at pos.
bool readNumber(QStringView t, qsizetype &pos, int minDigits, int maxDigits, int &out)
{
    int n = 0;
    int v = 0;
    while (pos < t.size() && n < maxDigits && t.at(pos) >= u'0' && t.at(pos) <= u'9') {
        v = v * 10 + (t.at(pos).unicode() - u'0');
        ++pos;
        ++n;
    }
    if (n < minDigits)
        return false;
    // more digits than allowed: not our form
    if (pos < t.size() && t.at(pos) >= u'0' && t.at(pos) <= u'9')
        return false;
    out = v;
    return true;
}

bool readTime(QStringView t, qsizetype &pos, int &h, int &mi, int &s)
{
    if (!readNumber(t, pos, 1, 2, h))
        return false;
    if (pos >= t.size() || t.at(pos) != u':')
        return false;
    ++pos;
    if (!readNumber(t, pos, 1, 2, mi))
        return false;
    s = 0;
    if (pos < t.size() && t.at(pos) == u':') {
        ++pos;
        if (!readNumber(t, pos, 1, 2, s))
            return false;
    }
    return true;
}

} // namespace

std::optional<QDateTime> gTextToDateTime(const QString &text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    int h = 0, mi = 0, s = 0;
    // a time alone
    {
        qsizetype p = 0;
        if (readTime(t, p, h, mi, s) && p == t.size()) {
            if (h > 23 || mi > 59 || s > 59)
                return std::nullopt;
            return QDateTime(QDate(1899, 12, 30), QTime(h, mi, s), Qt::UTC);
        }
    }
    int y = 0, mo = 0, d = 0;
    if (!readNumber(t, pos, 4, 4, y))
        return std::nullopt;
    if (pos >= t.size() || (t.at(pos) != u'/' && t.at(pos) != u'-'))
        return std::nullopt;
    const QChar sep = t.at(pos++);
    if (!readNumber(t, pos, 1, 2, mo))
        return std::nullopt;
    if (pos >= t.size() || t.at(pos) != sep)
        return std::nullopt;
    ++pos;
    if (!readNumber(t, pos, 1, 2, d))
        return std::nullopt;
    h = mi = s = 0;
    if (pos < t.size()) {
        if (!t.at(pos).isSpace())
            return std::nullopt;
        while (pos < t.size() && t.at(pos).isSpace())
            ++pos;
        if (!readTime(t, pos, h, mi, s) || pos != t.size())
            return std::nullopt;
    }
    return gMakeDateTime(y, mo, d, h, mi, s);
}

bool gIsDateText(const QString &text)
{
    return gTextToDateTime(text).has_value();
}

namespace {

void appendNum(QString &out, int v, int width)
{
    if (width == 2 && v >= 0 && v < 10)
        out.append(u'0');
    out.append(QString::number(v));
}

} // namespace

QString gFormatDateTime(const QDateTime &value, const QString &format)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    out.reserve(format.size() + 8);
    const qsizetype n = format.size();
    bool afterHour = false; // the last token was h or hh
    auto run = [&](qsizetype i, QChar c) {
        qsizetype j = i;
        while (j < n && format.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = format.at(i);
        const QChar lc = ch.toLower();
        if (ch == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append(QStringView(format).mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (ch == u'\\' && i + 1 < n) {
            out.append(format.at(i + 1));
            i += 2;
            continue;
        }
        if (lc == u'y') {
            const qsizetype r = run(i, u'y');
            if (r >= 4) {
                out.append(gFormatZeroPadded(date.year(), 4));
                i += 4;
            } else if (r >= 2) {
                appendNum(out, date.year() % 100, 2);
                i += 2;
            } else {
                appendNum(out, date.dayOfYear(), 1);
                i += 1;
            }
            afterHour = false;
            continue;
        }
        if (lc == u'm' || lc == u'd' || lc == u'h' || lc == u'n' || lc == u's') {
            // one- or two-digit tokens; "m" right after an hour is minutes
            const int w = run(i, lc) >= 2 ? 2 : 1;
            int v = 0;
            switch (lc.unicode()) {
            case u'm': v = afterHour ? time.minute() : date.month(); break;
            case u'd': v = date.day(); break;
            case u'h': v = time.hour(); break;
            case u'n': v = time.minute(); break;
            default: v = time.second(); break;
            }
            appendNum(out, v, w);
            i += w;
            afterHour = lc == u'h';
            continue;
        }
        out.append(ch);
        ++i;
    }
    return out;
}

namespace {

// "yyyy/mm/dd" and "hh:nn" (with ":ss" when asked) appended to a text.
void appendDate(QString &out, const QDate &d)
{
    out.append(gFormatZeroPadded(d.year(), 4));
    out.append(u'/');
    appendNum(out, d.month(), 2);
    out.append(u'/');
    appendNum(out, d.day(), 2);
}

void appendTime(QString &out, const QTime &t, bool withSeconds)
{
    appendNum(out, t.hour(), 2);
    out.append(u':');
    appendNum(out, t.minute(), 2);
    if (withSeconds) {
        out.append(u':');
        appendNum(out, t.second(), 2);
    }
}

} // namespace

QString gDateTimeToText(const QDateTime &value)
{
    // The usual years: the 16 characters written in place, the date's
    // fields worked out once.
    const QDate date = value.date();
    int y = 0;
    int mo = 0;
    int d = 0;
    date.getDate(&y, &mo, &d);
    if (y >= 1000 && y <= 9999) {
        const QTime t = value.time();
        const int h = t.hour();
        const int mi = t.minute();
        QString out(16, Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        const auto two = [&o](int v) {
            *o++ = char16_t(u'0' + v / 10);
            *o++ = char16_t(u'0' + v % 10);
        };
        two(y / 100);
        two(y % 100);
        *o++ = u'/';
        two(mo);
        *o++ = u'/';
        two(d);
        *o++ = u' ';
        two(h);
        *o++ = u':';
        two(mi);
        return out;
    }
    QString out;
    out.reserve(16);
    appendDate(out, value.date());
    out.append(u' ');
    appendTime(out, value.time(), false);
    return out;
}

QString gDateTimeToGeneralText(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    out.reserve(19);
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    if (d != QDate(1899, 12, 30) || midnight) {
        appendDate(out, d);
        if (midnight)
            return out;
        out.append(u' ');
    }
    appendTime(out, t, true);
    return out;
}

namespace {

QDateTime naive(const QDateTime &v)
{
    if (v.timeSpec() == Qt::UTC)
        return v;
    return QDateTime(v.date(), v.time(), Qt::UTC);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

QDateTime gDateAdd(const QString &unit, qint64 n, const QDateTime &value)
{
    const QDateTime v = naive(value);
    const QString u = unit.toLower();
    if (u == u"n")
        return v.addSecs(n * 60);
    if (u == u"h")
        return v.addSecs(n * 3600);
    if (u == u"d" || u == u"y" || u == u"w")
        return v.addDays(n);
    if (u == u"ww")
        return v.addDays(n * 7);
    if (u == u"m")
        return v.addMonths(int(n));
    if (u == u"q")
        return v.addMonths(int(n * 3));
    if (u == u"yyyy")
        return v.addYears(int(n));
    if (u == u"s")
        return v.addSecs(n);
    return v;
}

qint64 gDateDiff(const QString &unit, const QDateTime &a, const QDateTime &b)
{
    const QDateTime va = naive(a);
    const QDateTime vb = naive(b);
    const QString u = unit.toLower();
    const qint64 sa = floorDiv(va.toMSecsSinceEpoch(), 1000);
    const qint64 sb = floorDiv(vb.toMSecsSinceEpoch(), 1000);
    if (u == u"s")
        return sb - sa;
    if (u == u"n")
        return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (u == u"h")
        return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (u == u"d" || u == u"y")
        return va.date().daysTo(vb.date());
    if (u == u"w") {
        const qint64 days = va.date().daysTo(vb.date());
        return days / 7;
    }
    if (u == u"ww") {
        // Sundays crossed: compare the Sundays that start each week
        const QDate da = va.date().addDays(-(va.date().dayOfWeek() % 7));
        const QDate db = vb.date().addDays(-(vb.date().dayOfWeek() % 7));
        return da.daysTo(db) / 7;
    }
    if (u == u"m")
        return qint64(vb.date().year() - va.date().year()) * 12 + (vb.date().month() - va.date().month());
    if (u == u"q")
        return qint64(vb.date().year() - va.date().year()) * 4
               + ((vb.date().month() - 1) / 3 - (va.date().month() - 1) / 3);
    if (u == u"yyyy")
        return vb.date().year() - va.date().year();
    return 0;
}

QDateTime gTruncToMinute(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute()), value.timeSpec() == Qt::UTC ? Qt::UTC : value.timeSpec());
}

// ============================================================================
// Colours and measures
// ============================================================================

namespace {

// The default Windows system colours, used when a stored colour is a system
// colour reference (high bit set, index in the low byte).
constexpr quint32 kSysColors[] = {
    0xC8C8C8, // scroll bar
    0x000000, // desktop
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application workspace
    0xFF9933, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // tooltip text
    0xE1FFFF, // tooltip background
};

} // namespace

QColor gColorFromRef(qint64 colorRef)
{
    quint32 ref = quint32(colorRef & 0xFFFFFFFF);
    if (ref & 0x80000000u) {
        const quint32 idx = ref & 0xFF;
        ref = idx < sizeof kSysColors / sizeof kSysColors[0] ? kSysColors[idx] : 0;
    }
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

qint32 gColorToRef(const QColor &color)
{
    if (!color.isValid())
        return 0;
    const QColor c = color.toRgb();
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int gTwipsToPixels(double twips, double dpi)
{
    if (dpi <= 0)
        dpi = 96.0;
    return int(gRoundHalfEven(twips * dpi / 1440.0));
}

int gPixelsToTwips(double pixels, double dpi)
{
    if (dpi <= 0)
        dpi = 96.0;
    return int(gRoundHalfEven(pixels * 1440.0 / dpi));
}

QString gFontFamilyFor(const QString &fontName)
{
    if (fontName == QStringLiteral("ＭＳ Ｐゴシック"))
        return QStringLiteral("IPAPGothic");
    if (fontName == QStringLiteral("ＭＳ ゴシック"))
        return QStringLiteral("IPAGothic");
    return fontName;
}

double gRoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const Decimal d = toDecimal(value);
    return roundedValue(roundDecimal(d, decimals, true), d.negative);
}
