#include "core/clsIniDocument.h"

#include "core/modCp932.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace KvIni {

quint64 clsIniDocument::NextGeneration()
{
    static quint64 n = 0;
    return ++n;
}

namespace {

// Marks each key line of a section that is the first of its name there
// (every key line comes marked). A section's few keys are told apart pair
// by pair; a larger one goes through a table of hashes that each parse
// reuses.
void markFirstKeys(std::vector<Line> &lines, qsizetype begin, qsizetype end)
{
    constexpr int kListed = 64;     // a section of ASCII names up to this is told apart by signatures
    constexpr int kPairwise = 24;   // any other section up to this, pair by pair
    qint32 keys[kListed];
    // An ASCII name's signature (asciiNameSig), 0 for any other name.
    quint32 sigs[kListed];
    int n = 0;
    bool listed = true;
    bool allAscii = true;
    for (qsizetype li = begin; li < end; ++li) {
        const Line &l = lines[size_t(li)];
        if (l.nameLen > 0) {
            if (n == kListed) {
                listed = false;
                break;
            }
            sigs[n] = l.ascii ? asciiNameSig(l.text.utf16() + l.nameFrom, quint32(l.nameLen)) : 0;
            allAscii = allAscii && sigs[n] != 0;
            keys[n++] = qint32(li);
        }
    }
    const auto same = [&](qsizetype a, qsizetype b) {
        const Line &x = lines[size_t(a)];
        return keyNameIs(x, lines[size_t(b)].name(), x.ascii && lines[size_t(b)].ascii);
    };
    if (listed && allAscii) {
        // A name whose signature no earlier name has (a bit of 256 for
        // each signature seen tells most at once) is the first of its name.
        quint64 seen[4] = {};
        for (int j = 0; j < n; ++j) {
            const quint32 h = sigSlot(sigs[j]);
            const quint64 bit = quint64(1) << (h & 63);
            if (seen[h >> 6] & bit) {
                for (int i = 0; i < j; ++i) {
                    if (sigs[i] == sigs[j] && same(keys[i], keys[j])) {
                        lines[size_t(keys[j])].first = false;
                        break;
                    }
                }
            }
            seen[h >> 6] |= bit;
        }
        return;
    }
    if (listed && n < kPairwise) {
        for (int j = 1; j < n; ++j) {
            for (int i = 0; i < j; ++i) {
                if (same(keys[i], keys[j])) {
                    lines[size_t(keys[j])].first = false;
                    break;
                }
            }
        }
        return;
    }
    struct Seen
    {
        qint32 line;
        quint32 hash;
    };
    static thread_local std::vector<Seen> scratch;
    size_t cap = 64;
    while (cap < size_t(end - begin) * 2)
        cap *= 2;
    scratch.assign(cap, Seen{-1, 0});
    Seen *const table = scratch.data();   // fetched once for the loop
    const size_t mask = cap - 1;
    for (qsizetype li = begin; li < end; ++li) {
        Line &l = lines[size_t(li)];
        if (l.nameLen <= 0)
            continue;
        const quint32 h = keyHash(l.name());
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            if (table[i].line < 0) {
                table[i] = Seen{qint32(li), h};
                break;
            }
            if (table[i].hash == h && same(table[i].line, li)) {
                l.first = false;
                break;
            }
        }
    }
}

void setOwn(clsIniDocument &doc, Line &l, QString t)
{
    if (l.own < 0) {
        l.own = qint32(doc.owned.size());
        doc.owned.push_back(std::move(t));
    } else {
        doc.owned[size_t(l.own)] = std::move(t);
    }
    l.text = doc.owned[size_t(l.own)];
    l.nameFrom = 0;
}

enum class Kind { Other, Section, Key };

// What a line is, and its section or key name. `eqAt` is the place of the
// line's first '=' when the caller knows it (-1: none), else -2.
Kind classify(QStringView line, QStringView &name, qsizetype eqAt = -2)
{
    const char16_t *p = line.utf16();
    qsizetype b = 0, e = line.size();
    while (b < e && isBlank(p[b]))
        ++b;
    while (e > b && isBlank(p[e - 1]))
        --e;
    if (b == e)
        return Kind::Other;
    if (p[b] == u'[') {
        qsizetype close = e - 1;   // the last ']'
        while (close > b && p[close] != u']')
            --close;
        if (close <= b)
            return Kind::Other;
        name = trimBlanks(within(line, b + 1, close - b - 1));
        return Kind::Section;
    }
    if (p[b] == u';')
        return Kind::Other;
    qsizetype eq = eqAt == -1 ? e : eqAt;
    if (eqAt == -2) {
        eq = b;
        while (eq < e && p[eq] != u'=')
            ++eq;
    }
    if (eq >= e || eq == b)
        return Kind::Other;
    name = trimBlanks(within(line, b, eq - b));
    return name.isEmpty() ? Kind::Other : Kind::Key;
}

// The value of a key line: what follows the '=' after its name (at
// `from`, or after blanks), without outer blanks and one pair of quotes.
QStringView valueOf(QStringView line, qsizetype from)
{
    const char16_t *p = line.utf16();
    const qsizetype n = line.size();
    qsizetype b = from;
    if (!(b < n && p[b] == u'=')) {
        b = line.indexOf(u'=', from);
        if (b < 0)
            b = n;   // no '=' after the name: no key line makes this
    }
    ++b;
    qsizetype e = n;
    while (b < e && isBlank(p[b]))
        ++b;
    while (e > b && isBlank(p[e - 1]))
        --e;
    if (e - b >= 2 && (p[b] == u'"' || p[b] == u'\'') && p[e - 1] == p[b]) {
        ++b;
        --e;
    }
    return QStringView(p + b, e - b);
}

// True when the bytes of a line may fail to come back from its text: it
// holds a byte that can start a character with two codes (NEC row 13, the
// NEC-selected and IBM extensions: lead bytes 0x87, 0xED, 0xEE, 0xFA to
// 0xFC) or a user-defined one (0xF0 to 0xF9). Such a byte is looked for
// at every place, trail bytes too, since after a pair that does not decode
// the decoder starts again at its second byte. Every character whose lead
// byte is another is written back as the bytes it was read from, and so is
// a byte that does not decode.
bool mayNotRoundTrip(const unsigned char *b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = b[i];
        if (c == 0x87 || (c >= 0xED && c <= 0xFC))
            return true;
    }
    return false;
}

// One line as the scan finds it: its end (its first CR or LF, or the end
// of the bytes), its first '=' (-1 when none) and whether it is ASCII.
struct Scan
{
    qsizetype end;
    qsizetype eq;
    bool ascii;
};

// Sixty-four bytes of the file from `base` as bit masks (bit k for the byte
// at base + k): the line ends (CR, LF, and the end of the bytes when it
// falls in the block), the '=' and the bytes above 0x7F. The bytes are
// widened to the text as they are scanned, each at its own place (o[i] for
// the byte at i); a line that is not ASCII is decoded over its place later
// (decoding never makes more characters than there are bytes).
struct Block
{
    quint64 ends;
    quint64 eqs;
    quint64 highs;
};

Block scanBlock(const unsigned char *d, qsizetype base, qsizetype n, char16_t *o)
{
    Block b{0, 0, 0};
#ifdef __SSE2__
    if (base + 64 <= n) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i eqs = _mm_set1_epi8('=');
        const __m128i zero = _mm_setzero_si128();
        for (int k = 0; k < 64; k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + base + k));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + base + k), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + base + k + 8), _mm_unpackhi_epi8(v, zero));
            const quint64 ends = quint64(unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
            b.ends |= ends << k;
            b.eqs |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, eqs)))) << k;
            b.highs |= quint64(unsigned(_mm_movemask_epi8(v))) << k;
        }
        return b;
    }
#endif
    const qsizetype to = std::min(n, base + 64);
    for (qsizetype i = base; i < to; ++i) {
        const unsigned char c = d[i];
        const quint64 bit = quint64(1) << (i - base);
        if (c == '\r' || c == '\n')
            b.ends |= bit;
        if (c == '=')
            b.eqs |= bit;
        if (c & 0x80u)
            b.highs |= bit;
        o[i] = char16_t(c);
    }
    if (to - base < 64)
        b.ends |= quint64(1) << (to - base);
    return b;
}

// Upper bounds of the numbers of lines (the line ends of the more frequent
// kind, and one; a hint) and of sections (the '[' in the bytes, and the
// lines before the first section).
struct Bounds
{
    qsizetype lines;
    qsizetype sections;
};

Bounds countBounds(const unsigned char *d, qsizetype n)
{
    qsizetype crs = 0, lfs = 0, opens = 0, i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i open = _mm_set1_epi8('[');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        // per-byte counters, summed before they can wrap
        __m128i crAcc = zero, lfAcc = zero, openAcc = zero;
        for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
            crAcc = _mm_sub_epi8(crAcc, _mm_cmpeq_epi8(v, cr));
            lfAcc = _mm_sub_epi8(lfAcc, _mm_cmpeq_epi8(v, lf));
            openAcc = _mm_sub_epi8(openAcc, _mm_cmpeq_epi8(v, open));
        }
        const __m128i crSum = _mm_sad_epu8(crAcc, zero);
        const __m128i lfSum = _mm_sad_epu8(lfAcc, zero);
        const __m128i openSum = _mm_sad_epu8(openAcc, zero);
        crs += _mm_cvtsi128_si32(crSum) + _mm_extract_epi16(crSum, 4);
        lfs += _mm_cvtsi128_si32(lfSum) + _mm_extract_epi16(lfSum, 4);
        opens += _mm_cvtsi128_si32(openSum) + _mm_extract_epi16(openSum, 4);
    }
#endif
    for (; i < n; ++i) {
        crs += d[i] == '\r';
        lfs += d[i] == '\n';
        opens += d[i] == '[';
    }
    return Bounds{std::max(crs, lfs) + 1, opens + 1};
}

} // namespace

void Line::setKey(QStringView n)
{
    nameFrom = qint32(n.data() - text.data());
    nameLen = qint32(n.size());
    keyMoved();
}

void Line::keyMoved()
{
    const QStringView v = valueOf(text, nameFrom + nameLen);
    valueFrom = qint32(v.data() - text.data());
    valueLen = qint32(v.size());
}

// Split at CR LF, LF and CR (never a trail byte), each line decoded on its
// own into the one text of the file: the lines are views of it, so that a
// parse makes one string, not one per line. An ASCII line (the usual one)
// is widened where it goes. Decoding never makes more characters than
// there are bytes, so the text is made at its size once.
clsIniDocument clsIniDocument::Parse(const QByteArray &bytes)
{
    clsIniDocument doc;
    const unsigned char *d = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const Bounds bounds = countBounds(d, n);
    doc.lines.reserve(size_t(bounds.lines));
    doc.sections.reserve(size_t(bounds.sections));
    QString &text = doc.text;
    text.resize(n);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());

    // Each key line is marked the first of its name in its section as it
    // comes: a name whose signature (asciiNameSig) the section has not had
    // is the first (a bit of 256 for each signature seen tells most at
    // once); one that has is compared with the earlier names of that
    // signature. A section with a name that is not ASCII, or with more
    // names than are listed, is marked anew as a whole at its end.
    constexpr int kListed = 64;
    quint64 seen[4] = {};
    qint32 listedLines[kListed];
    quint32 listedSigs[kListed];
    int listed = 0;
    bool whole = false;
    const auto markKey = [&](qsizetype at, quint32 sig) {
        if (whole)
            return;
        if (!sig || listed == kListed) {
            whole = true;
            return;
        }
        const quint32 h = sigSlot(sig);
        const quint64 bit = quint64(1) << (h & 63);
        if (seen[h >> 6] & bit) [[unlikely]] {
            Line &l = doc.lines[size_t(at)];
            for (int i = 0; i < listed; ++i) {
                const Line &x = doc.lines[size_t(listedLines[i])];
                if (listedSigs[i] == sig && keyNameIs(x, l.name(), x.ascii && l.ascii)) {
                    l.first = false;
                    break;
                }
            }
        }
        seen[h >> 6] |= bit;
        listedLines[listed] = qint32(at);
        listedSigs[listed++] = sig;
    };
    const auto endSection = [&](qsizetype end) {
        if (whole)
            markFirstKeys(doc.lines, doc.sections.back().begin, end);
        doc.sections.back().end = end;
        seen[0] = seen[1] = seen[2] = seen[3] = 0;
        listed = 0;
        whole = false;
    };
    // Sections are marked the first of their name the same way, over the
    // file; a file with a section name that is not plain ASCII, or with more
    // sections than are listed, has them marked by the index, made at once.
    constexpr int kListedSections = 128;
    quint64 sectionSeen[4] = {};
    quint32 sectionSigs[kListedSections];
    int sectionsListed = 0;
    bool sectionsByIndex = false;
    const auto markSection = [&](IniSection &sec) {
        if (sectionsByIndex)
            return;
        if (sectionsListed == kListedSections) {
            sectionsByIndex = true;
            return;
        }
        const quint32 sig = asciiNameSig(sec.name.utf16(), quint32(sec.name.size()));
        const quint32 h = sigSlot(sig);
        const quint64 bit = quint64(1) << (h & 63);
        sec.first = true;
        if (sectionSeen[h >> 6] & bit) [[unlikely]] {
            for (int i = 0; i < sectionsListed; ++i) {
                if (sectionSigs[i] == sig && FoldEq()(doc.sections[size_t(i) + 1].name, sec.name)) {
                    sec.first = false;
                    break;
                }
            }
        }
        sectionSeen[h >> 6] |= bit;
        sectionSigs[sectionsListed++] = sig;
    };
    const auto take = [&](qsizetype from, const Scan &sc) {
        const qsizetype len = sc.end - from;
        const qsizetype at = qsizetype(doc.lines.size());
        const char16_t *p = out + from;
        // The usual line, an ASCII "name=value" with no blank before the
        // name or the '=', is taken as it stands (as classify and valueOf
        // would take it).
        if (sc.ascii && sc.eq > 0) {
            // Blanks and ';' lie below the letters, '[' among them.
            const char16_t c0 = p[0], c1 = p[sc.eq - 1];
            if ((c0 > u';' ? c0 != u'[' : !isBlank(c0) && c0 != u';') && (c1 > u' ' || !isBlank(c1))) {
                Line &l = doc.lines.emplace_back();
                l.text = QStringView(p, len);
                l.ascii = true;
                l.nameLen = qint32(sc.eq);
                l.first = true;   // until an earlier line of its section has its name
                qsizetype vb = sc.eq + 1, ve = len;
                if (vb < ve) {
                    if (p[vb] <= u' ')
                        while (vb < ve && isBlank(p[vb]))
                            ++vb;
                    if (p[ve - 1] <= u' ')
                        while (ve > vb && isBlank(p[ve - 1]))
                            --ve;
                    if (ve - vb >= 2) {
                        const char16_t q = p[vb];
                        if ((q == u'"' || q == u'\'') && p[ve - 1] == q) {
                            ++vb;
                            --ve;
                        }
                    }
                }
                l.valueFrom = qint32(vb);
                l.valueLen = qint32(ve - vb);
                markKey(at, asciiNameSig(p, quint32(sc.eq)));
                return;
            }
        }
        // The usual section line, an ASCII "[name]" with no blank inside
        // the brackets, as classify would take it.
        if (sc.ascii && len > 2 && p[0] == u'[' && p[len - 1] == u']' && !isBlank(p[1]) && !isBlank(p[len - 2])) {
            Line &l = doc.lines.emplace_back();
            l.text = QStringView(p, len);
            l.ascii = true;
            endSection(at);
            IniSection &sec = doc.sections.emplace_back();
            sec.name = QStringView(p + 1, len - 2);
            sec.begin = at;
            sec.hasHeader = true;
            markSection(sec);
            return;
        }
        Line l;
        QStringView name;
        Kind kind;
        if (sc.ascii) {   // widened where it stands by the scan
            l.text = QStringView(out + from, len);
            l.ascii = true;
            kind = classify(l.text, name, sc.eq);
        } else {
            QString line = gFromCp932(bytes.constData() + from, len);
            if (line.size() <= len) {
                std::memcpy(out + from, line.constData(), size_t(line.size()) * sizeof(char16_t));
                l.text = QStringView(out + from, line.size());
            } else {
                setOwn(doc, l, std::move(line));
            }
            // A line whose text would not be written back as the same bytes
            // keeps its own bytes, so that a write of another key leaves it
            // as it was.
            if (mayNotRoundTrip(d + from, len)) {
                const QByteArray raw = bytes.mid(from, len);
                QByteArray back;
                gAppendCp932(back, l.text);
                if (back != raw) {
                    l.raw = qint32(doc.raws.size());
                    doc.raws.push_back(raw);
                }
            }
            kind = classify(l.text, name);
        }
        if (kind == Kind::Section) {
            endSection(at);
            IniSection sec;
            sec.name = name;
            sec.begin = at;
            sec.hasHeader = true;
            doc.sections.push_back(sec);
            doc.lines.push_back(l);
            sectionsByIndex = true;
        } else if (kind == Kind::Key) {
            l.setKey(name);
            l.first = true;   // until an earlier line of its section has its name
            doc.lines.push_back(l);
            markKey(at, isAscii(name) ? asciiNameSig(name.utf16(), quint32(name.size())) : 0);
        } else {
            doc.lines.push_back(l);
        }
    };
    // Line by line through the blocks: a line's end is the first end bit
    // from its start, its '=' and its high bytes those before that end.
    qsizetype base = 0;
    Block blk = scanBlock(d, 0, n, out);
    qsizetype start = 0;
    while (start < n) {
        const unsigned rel = unsigned(start - base);   // the line's start in the block
        const quint64 ends = blk.ends >> rel;
        qsizetype end, eq = -1;
        bool ascii;
        if (ends) [[likely]] {   // it ends in the block
            const unsigned len = unsigned(__builtin_ctzll(ends));
            const quint64 inLine = (quint64(1) << len) - 1;
            if (const quint64 q = (blk.eqs >> rel) & inLine)
                eq = qsizetype(__builtin_ctzll(q));
            ascii = ((blk.highs >> rel) & inLine) == 0;
            end = start + len;
        } else {   // it goes on into the next blocks
            if (const quint64 q = blk.eqs >> rel)
                eq = qsizetype(__builtin_ctzll(q));
            quint64 high = blk.highs >> rel;
            for (;;) {
                base += 64;
                blk = scanBlock(d, base, n, out);
                const quint64 inLine = blk.ends ? (blk.ends & (~blk.ends + 1)) - 1 : ~quint64(0);
                if (eq < 0) {
                    if (const quint64 q = blk.eqs & inLine)
                        eq = base + __builtin_ctzll(q) - start;
                }
                high |= blk.highs & inLine;
                if (blk.ends) {
                    end = base + __builtin_ctzll(blk.ends);
                    break;
                }
            }
            ascii = high == 0;
        }
        take(start, Scan{end, eq, ascii});
        if (end == n)
            break;
        start = end + 1;
        if (d[end] == '\r' && start < n && d[start] == '\n')
            ++start;
        while (start >= base + 64) {
            base += 64;
            blk = scanBlock(d, base, n, out);
        }
    }
    endSection(qsizetype(doc.lines.size()));
    if (sectionsByIndex) {
        // The index, made at its size once: the first section of each name stays.
        if (doc.sections.size() > 1)
            doc.index.reserve(doc.sections.size() - 1);
        for (size_t si = 1; si < doc.sections.size(); ++si)
            doc.sections[si].first = doc.index.emplace(doc.sections[si].name, int(si));
    }
    return doc;
}

QByteArray clsIniDocument::Serialize() const
{
    const clsIniDocument &doc = *this;
    // Made at its size once when the text lines are ASCII (the usual
    // settings file); other text grows it.
    qsizetype size = 0;
    for (const Line &l : doc.lines)
        size += (l.raw < 0 ? l.text.size() : doc.raws[size_t(l.raw)].size()) + 2;
    QByteArray out(size, Qt::Uninitialized);
    char *o = out.data();
    size_t i = 0;
    for (; i < doc.lines.size(); ++i) {
        const Line &l = doc.lines[i];
        if (l.raw >= 0) {
            const QByteArray &raw = doc.raws[size_t(l.raw)];
            std::memcpy(o, raw.constData(), size_t(raw.size()));
            o += raw.size();
        } else {
            // ASCII text is its own bytes; any other ends the quick way.
            const char16_t *t = l.text.utf16();
            const qsizetype n = l.text.size();
            char16_t high = 0;
            for (qsizetype k = 0; k < n; ++k) {
                high |= t[k];
                o[k] = char(t[k]);
            }
            if (high >= 0x80)
                break;
            o += n;
        }
        *o++ = '\r';
        *o++ = '\n';
    }
    out.truncate(o - out.constData());
    for (; i < doc.lines.size(); ++i) {
        const Line &l = doc.lines[i];
        if (l.raw < 0)
            gAppendCp932(out, l.text);
        else
            out.append(doc.raws[size_t(l.raw)]);
        out.append("\r\n", 2);
    }
    return out;
}

bool clsIniDocument::SetValue(const QString &section, const QString &key, const QString &value)
{
    clsIniDocument &doc = *this;
    // The section and the key line the last write's place points at, when
    // they are the ones the indexes give: the first section of the name,
    // the first line of the key in it.
    const bool placed = doc.writtenGeneration == doc.generation && doc.writtenSection >= 0
                        && size_t(doc.writtenSection) < doc.sections.size();
    int si = -1;
    if (placed) {
        const IniSection &h = doc.sections[size_t(doc.writtenSection)];
        if (h.first && sameName(h.name, section))
            si = doc.writtenSection;
    }
    if (si < 0)
        si = doc.index.find(section, doc.sections);
    qsizetype ki = -1;
    if (si >= 0) {
        const IniSection &sec = doc.sections[size_t(si)];
        const qsizetype li = doc.writtenNext;
        if (placed && si == doc.writtenSection && li >= sec.begin && li < sec.end && doc.lines[size_t(li)].first
            && sameName(doc.lines[size_t(li)].name(), key))
            ki = li;
        else
            ki = doc.keys.find(si, key, doc.lines, doc.sections);
    }
    const auto wrote = [&doc, &si](qsizetype line) {
        doc.writtenGeneration = doc.generation;
        doc.writtenSection = si;
        doc.writtenNext = line + 1;
    };
    if (si < 0) {
        const QStringView name = trimBlanks(section);
        Line header;
        setOwn(doc, header, QLatin1Char('[') + name.toString() + QLatin1Char(']'));
        const qsizetype at = qsizetype(doc.lines.size());
        doc.lines.push_back(header);
        IniSection s;
        s.name = header.text.mid(1, name.size());
        s.begin = at;
        s.end = at + 1;
        s.hasHeader = true;
        s.first = true;
        doc.sections.push_back(s);
        si = int(doc.sections.size() - 1);
        doc.index.added(s.name, si);
        doc.generation = NextGeneration();
    }
    if (ki >= 0) {
        wrote(ki);
        Line &l = doc.lines[size_t(ki)];
        const QStringView name = l.name();
        if (l.text.size() == name.size() + 1 + value.size() && l.text.startsWith(name)
            && l.text.at(name.size()) == u'=' && l.text.mid(name.size() + 1) == value)
            return false;
        setOwn(doc, l, name.toString() + u'=' + value);
        l.keyMoved();
        l.raw = -1;
        return true;
    }
    // after the last key line; with none, right after the section line
    IniSection &sec = doc.sections[size_t(si)];
    const qsizetype firstLine = sec.hasHeader ? sec.begin + 1 : sec.begin;
    qsizetype pos = firstLine;
    for (qsizetype i = sec.end - 1; i >= firstLine; --i) {
        if (doc.lines[size_t(i)].nameLen > 0) {
            pos = i + 1;
            break;
        }
    }
    Line added;
    setOwn(doc, added, trimBlanks(key).toString() + u'=' + value);
    QStringView name;
    classify(added.text, name);
    added.setKey(name);
    added.ascii = isAscii(name);
    added.first = true;
    // A new file is written section by section, each key going to the end
    // of the last one: only a key added to an earlier section moves lines.
    const bool atEnd = pos == qsizetype(doc.lines.size());
    doc.lines.insert(doc.lines.begin() + pos, added);
    ++sec.end;
    if (!atEnd) {
        for (size_t s = size_t(si) + 1; s < doc.sections.size(); ++s) {
            ++doc.sections[s].begin;
            ++doc.sections[s].end;
        }
        doc.keys.shiftFrom(pos);
    }
    doc.keys.emplace(si, pos, doc.lines);
    wrote(pos);
    return true;
}

qsizetype clsIniDocument::FindKey(int section, QStringView key) const
{
    return keys.find(section, key, lines, sections);
}

} // namespace KvIni
