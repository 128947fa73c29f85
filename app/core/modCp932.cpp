#include "core/modCp932.h"

#include <QHash>
#include <QVarLengthArray>
#include <QtEndian>

#include <cstring>
#include <iconv.h>
#include <vector>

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

namespace {

// The characters that Shift_JIS and CP932 write with the same bytes and
// both read back as themselves, made once from the converters: the CP932
// code of each (its first, the one the encoder writes) decoded as
// Shift_JIS. Without a Shift_JIS converter only ASCII but "\" and "~"
// counts, and every other character is written as a reference.
struct ShiftJisTable
{
    // One byte a character (not a bit): looked up for every character written.
    std::vector<quint8> same = std::vector<quint8>(0x10000, 0);
};

const ShiftJisTable &shiftJisTable()
{
    static const ShiftJisTable table = [] {
        ShiftJisTable t;
        for (char16_t u = 0x20; u < 0x7F; ++u)
            t.same[u] = u != u'\\' && u != u'~';
        for (char16_t u : {u'\t', u'\n', u'\r'})
            t.same[u] = true;
        const Cp932DecodeTable &cp = decodeTable();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        iconv_t sj = iconv_open("UTF-16LE", "SHIFT_JIS");
#else
        iconv_t sj = iconv_open("UTF-16BE", "SHIFT_JIS");
#endif
        if (sj == reinterpret_cast<iconv_t>(-1))
            return t;
        if (!cp.valid) {
            iconv_close(sj);
            return t;
        }
        char16_t out[4];
        const auto readsAs = [&](const char *in, size_t n, char16_t u) {
            return decodeRun(sj, in, n, out) == out + 1 && out[0] == u;
        };
        for (int b = 0x20; b < 0x7F; ++b) {
            const char in[1] = {char(b)};
            t.same[size_t(b)] = readsAs(in, 1, char16_t(b));
        }
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char in[1] = {char(b)};
            if (cp.single[b] && readsAs(in, 1, cp.single[b]))
                t.same[cp.single[b]] = true;
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const size_t code = size_t(lead << 8 | trail);
                const char16_t u = cp.pair[code];
                const char in[2] = {char(lead), char(trail)};
                if (u && !cp.altRank[code] && !cp.single[lead] && readsAs(in, 2, u))
                    t.same[u] = true;
            }
        }
        iconv_close(sj);
        return t;
    }();
    return table;
}

void appendReference(QString &out, char32_t ucs)
{
    out += QLatin1String("&#x");
    out += QString::number(ucs, 16).toUpper();
    out += u';';
}

} // namespace

QString gToShiftJisXmlText(QStringView text)
{
    const ShiftJisTable &sj = shiftJisTable();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && sj.same[in[i]])
        ++i;
    if (i == n)
        return text.toString();
    const Cp932DecodeTable &cp = decodeTable();
    QString out;
    out.reserve(n + 16);
    out.append(text.left(i));
    for (; i < n; ++i) {
        const char16_t u = in[i];
        if (sj.same[u]) {
            out += QChar(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            appendReference(out, QChar::surrogateToUcs4(u, in[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF || u < 0x20) {
            out += u'?';
        } else if (u >= kAltCodeMark && u < kAltCodeMark + 16 && i > 0 && cp.valid
                   && cp.altCode.contains(quint32(in[i - 1]) << 8 | quint32(u - kAltCodeMark))) {
            // The mark of a second CP932 code: the character before it is
            // written as Shift_JIS writes it.
        } else {
            appendReference(out, u);
        }
    }
    return out;
}

void gAppendShiftJisXml(QByteArray &out, QStringView text)
{
    // A text of ASCII that stays as it is (the usual file) is copied
    // narrowed in one pass; any other that stays is encoded as it is; only
    // one with references to make gets a string of its own.
    const ShiftJisTable &sj = shiftJisTable();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    const qsizetype at = out.size();
    out.resize(at + n);
    char *o = out.data() + at;
    const quint8 *same = sj.same.data();   // not read again after each byte
    qsizetype i = 0;
    while (i < n && in[i] < 0x80 && same[in[i]]) {
        o[i] = char(in[i]);
        ++i;
    }
    if (i == n)
        return;
    out.resize(at);
    while (i < n && sj.same[in[i]])
        ++i;
    if (i == n)
        gAppendCp932(out, text);
    else
        gAppendCp932(out, gToShiftJisXmlText(text));
}
