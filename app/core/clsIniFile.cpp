#include "core/clsIniFile.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/clsCommitGroup.h"
#include "core/clsFileDescriptor.h"
#include "core/clsFileWatch.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

// ---------------------------------------------------------------------------
// The parsed file
// ---------------------------------------------------------------------------

namespace {

// The characters [from, from + n) of a view, known to lie within it.
inline QStringView within(QStringView s, qsizetype from, qsizetype n)
{
    return QStringView(s.utf16() + from, n);
}

// Section and key names are matched as the profile functions match them:
// without their outer blanks, ignoring case (as the lower-case forms
// compare). Each character is lowered on its own, without a lowered copy
// of the name; only a name with a character whose lower case is longer
// or that is a surrogate pair half takes the lowered copy.
inline bool lowersAlone(char16_t c)
{
    return c < 0x80 || (c != 0x130 && !QChar::isSurrogate(c));
}

inline char16_t lowerUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toLower(c);
}

bool lowersByUnit(QStringView s)
{
    for (const QChar c : s)
        if (!lowersAlone(c.unicode()))
            return false;
    return true;
}

// The hash of a name, four characters to a step, is made of its lowered characters with bit 5 set in
// each: for ASCII that is the same for both cases of a letter, so an ASCII
// name needs no lowering (other characters that then hash alike are told
// apart by the comparison).
constexpr quint64 kCaseBits = 0x0020002000200020ULL;

struct FoldMix
{
    quint64 h;
    void word(quint64 w)
    {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 32;
    }
    size_t done()
    {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        return size_t(h);
    }
    static size_t of(const char16_t *p, qsizetype n)
    {
        FoldMix m{quint64(n)};
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, p + i, sizeof w);
            m.word(w | kCaseBits);
        }
        quint64 w = 0;
        std::memcpy(&w, p + i, size_t(n - i) * sizeof(char16_t));
        m.word(w | kCaseBits);
        return m.done();
    }
};

struct FoldHash
{
    using is_transparent = void;
    // A function of the lowered name alone, so that every two names that
    // match give the same hash whichever path makes it.
    size_t operator()(QStringView s) const { return ofTrimmed(trimBlanksView(s)); }
    // The same for a name without outer blanks.
    static size_t ofTrimmed(QStringView s)
    {
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        FoldMix m{quint64(n)};
        qsizetype i = 0;
        quint64 any = 0;   // every character's bits: ASCII while no lane has 0xFF80
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, p + i, sizeof w);
            any |= w;
            m.word(w | kCaseBits);
        }
        quint64 w = 0;
        switch (n - i) {
        case 3:
            w = quint64(p[i + 2]) << 32;
            [[fallthrough]];
        case 2: {
            quint32 x;
            std::memcpy(&x, p + i, sizeof x);
            w |= x;
            break;
        }
        case 1:
            w = p[i];
            break;
        default:
            break;
        }
        any |= w;
        if (!(any & 0xFF80FF80FF80FF80ULL)) {   // the usual all-ASCII name
            m.word(w | kCaseBits);
            return m.done();
        }
        if (!lowersByUnit(s)) {
            const QString l = s.toString().toLower();
            return FoldMix::of(reinterpret_cast<const char16_t *>(l.utf16()), l.size());
        }
        QVarLengthArray<char16_t, 64> lowered(n);
        for (qsizetype k = 0; k < n; ++k)
            lowered[k] = lowerUnit(p[k]);
        return FoldMix::of(lowered.constData(), n);
    }
    size_t operator()(const QString &s) const { return (*this)(QStringView(s)); }
    static QStringView trimBlanksView(QStringView s)
    {
        qsizetype b = 0, e = s.size();
        while (b < e && (s[b] == u' ' || s[b] == u'\t'))
            ++b;
        while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
            --e;
        return within(s, b, e - b);
    }
};

struct FoldEq
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const
    {
        if (a.size() == b.size()
            && std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0)
            return true;
        a = FoldHash::trimBlanksView(a);
        b = FoldHash::trimBlanksView(b);
        if (a.size() == b.size()
            && std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0)
            return true;
        if (a.size() == b.size()) {
            qsizetype i = 0;
            for (; i < a.size(); ++i) {
                const char16_t x = a[i].unicode();
                const char16_t y = b[i].unicode();
                if (x == y && lowersAlone(x))
                    continue;
                if (!lowersAlone(x) || !lowersAlone(y))
                    break;
                if (lowerUnit(x) != lowerUnit(y))
                    return false;
            }
            if (i == a.size())
                return true;
        } else if (lowersByUnit(a) && lowersByUnit(b)) {
            return false;
        }
        return a.toString().toLower() == b.toString().toLower();
    }
    bool operator()(const QString &a, const QString &b) const { return (*this)(QStringView(a), QStringView(b)); }
    bool operator()(QStringView a, const QString &b) const { return (*this)(a, QStringView(b)); }
    bool operator()(const QString &a, QStringView b) const { return (*this)(QStringView(a), b); }
};

// An open-addressed table of slots that carry their hash: no node per
// entry. A slot is empty while `used` is false; `same(slot)` tells the
// entry looked for among those of the same hash.
template <typename Slot>
class OpenTable
{
public:
    template <typename Same>
    const Slot *find(size_t h, Same same) const
    {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot &s = m_slots[i];
            if (!s.used)
                return nullptr;
            if (s.hash == h && same(s))
                return &s;
        }
    }
    // False when the entry is there already (it stays).
    template <typename Same>
    bool insert(const Slot &slot, Same same)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = slot.hash & mask;; i = (i + 1) & mask) {
            Slot &s = m_slots[i];
            if (!s.used) {
                s = slot;
                s.used = true;
                ++m_count;
                return true;
            }
            if (s.hash == slot.hash && same(s))
                return false;
        }
    }
    void reserve(size_t n)
    {
        size_t cap = 16;
        while (cap < n * 2)
            cap *= 2;
        if (cap > m_slots.size())
            rehash(cap);
    }
    template <typename F>
    void forEach(F f)
    {
        for (Slot &s : m_slots)
            if (s.used)
                f(s);
    }

private:
    void rehash(size_t cap)
    {
        std::vector<Slot> old(cap);
        old.swap(m_slots);
        const size_t mask = cap - 1;
        for (const Slot &s : old) {
            if (!s.used)
                continue;
            size_t i = s.hash & mask;
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// Section name (as written) -> the first section of that name. A name is
// a view of the section's "[name]" line, which no write replaces: a
// QString keeps its characters where they are when it moves. A parse whose
// sections' first marks were told without the table leaves it to be made
// at need: the first few look-ups go through the sections (a loader finds
// most of its sections as the one after the last), later ones make it.
class SectionIndex
{
public:
    template <typename Sections>
    int find(QStringView name, const Sections &sections) const
    {
        if (!m_built) {
            if (m_lookedThrough < kLookedThrough) {
                ++m_lookedThrough;
                for (size_t si = 1; si < sections.size(); ++si)
                    if (sections[si].first && FoldEq()(sections[si].name, name))
                        return int(si);
                return -1;
            }
            build(sections);
        }
        const Slot *s = m_table.find(FoldHash()(name), [&](const Slot &o) { return FoldEq()(o.name, name); });
        return s ? s->section : -1;
    }
    // False when a section of that name is there already (made at once:
    // the table is there from now on).
    bool emplace(QStringView name, int section)
    {
        m_built = true;
        return insert(name, section);
    }
    // A new section, the first of its name (none was found).
    void added(QStringView name, int section)
    {
        if (m_built)
            insert(name, section);
    }
    void reserve(size_t n) { m_table.reserve(n); }

private:
    struct Slot
    {
        size_t hash = 0;
        QStringView name;
        int section = -1;
        bool used = false;
    };
    bool insert(QStringView name, int section) const
    {
        return m_table.insert(Slot{FoldHash()(name), name, section, false},
                              [&](const Slot &o) { return FoldEq()(o.name, name); });
    }
    template <typename Sections>
    void build(const Sections &sections) const
    {
        m_built = true;
        if (sections.size() > 1)
            m_table.reserve(sections.size() - 1);
        for (size_t si = 1; si < sections.size(); ++si)
            if (sections[si].first)
                insert(sections[si].name, int(si));
    }
    static constexpr int kLookedThrough = 2;
    mutable OpenTable<Slot> m_table;
    mutable bool m_built = false;
    mutable int m_lookedThrough = 0;
};

struct Line
{
    // The line's characters: a view of the text the whole file was decoded
    // into (Doc::text), or of its own text in Doc::owned once the line has
    // been written. Both keep their characters in place when they move.
    QStringView text;
    // A key line's name within text (nameLen 0 for any other line).
    qint32 nameFrom = 0;
    qint32 nameLen = 0;
    qint32 own = -1;   // its text in Doc::owned, once written
    qint32 raw = -1;   // its own bytes in Doc::raws, when they do not decode cleanly
    // Whether it is the first line of its name in its section (the one
    // every read of the name finds).
    bool first = false;
    // Whether its name is known to be ASCII (names told apart mostly
    // without folding them).
    bool ascii = false;

    // A key line's value within text, found once.
    qint32 valueFrom = 0;
    qint32 valueLen = 0;

    QStringView name() const { return within(text, nameFrom, nameLen); }
    QStringView value() const { return within(text, valueFrom, valueLen); }
    // Makes it a key line of that name (a view of its text).
    inline void setKey(QStringView n);
    // The name stays where it is in a new text (a written line).
    inline void keyMoved();
};

struct IniSection
{
    QStringView name;        // as written, trimmed (a view of its "[name]" line); "" for the lines before the first section
    qsizetype begin = 0;     // its lines in Doc::lines: begin is the "[name]" line, except in the preamble
    qsizetype end = 0;
    bool hasHeader = false;
    bool first = false;      // the first section of its name (the one every read finds)
};

// The hash of a key name (FoldHash, cut to 32 bits).
inline quint32 keyHash(QStringView trimmedName)
{
    return quint32(FoldHash::ofTrimmed(trimmedName));
}

inline bool isAscii(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Whether a key line's name matches a trimmed name (`ascii`: whether that
// name is ASCII). Two ASCII names of other lengths never match, as FoldEq
// tells them.
inline bool keyNameIs(const Line &l, QStringView name, bool ascii)
{
    if (l.ascii && ascii) {
        if (l.nameLen != name.size())
            return false;
        const char16_t *x = l.text.utf16() + l.nameFrom, *y = name.utf16();
        for (qsizetype i = 0; i < name.size(); ++i)
            if (x[i] != y[i] && lowerUnit(x[i]) != lowerUnit(y[i]))
                return false;
        return true;
    }
    return FoldEq()(l.name(), name);
}

// (section, key name) -> the key's first line, for every key of a file in
// one table. The name is the line's: a slot holds no text. A section of a
// few lines is looked through instead, and the table is made from the
// lines' `first` marks at the first look-up in a larger one: a loader
// reading the keys in the order they are written rarely looks up at all
// (each read finds its key on the line after the last one read).
class KeyIndex
{
public:
    template <typename Sections>
    qsizetype find(int section, QStringView name, const std::vector<Line> &lines, const Sections &sections) const
    {
        const QStringView trimmed = FoldHash::trimBlanksView(name);
        const qsizetype begin = sections[size_t(section)].begin, end = sections[size_t(section)].end;
        if (end - begin <= kLookedThrough) {
            const bool ascii = isAscii(trimmed);
            for (qsizetype li = begin; li < end; ++li) {
                const Line &l = lines[size_t(li)];
                if (l.nameLen > 0 && l.first && keyNameIs(l, trimmed, ascii))
                    return li;
            }
            return -1;
        }
        if (!m_built)
            build(lines, sections);
        const Slot *s = m_table.find(hashOf(section, keyHash(trimmed)), [&](const Slot &o) {
            return o.section == section && FoldEq()(lines[size_t(o.line)].name(), trimmed);
        });
        return s ? s->line : -1;
    }
    // A new first line of its name in the section (none was found there).
    void emplace(int section, qsizetype line, const std::vector<Line> &lines)
    {
        if (!m_built)
            return;   // the table, when made, takes it from the lines
        insert(section, line, lines);
    }
    // A line was inserted at `pos`: the lines from there moved one on.
    void shiftFrom(qsizetype pos)
    {
        m_table.forEach([pos](Slot &s) {
            if (s.line >= pos)
                ++s.line;
        });
    }

private:
    struct Slot
    {
        size_t hash = 0;
        qint32 section = 0;
        qint32 line = 0;
        bool used = false;
    };
    static size_t hashOf(int section, quint32 nameHash)
    {
        return size_t(nameHash) ^ (size_t(section) * 0x9E3779B97F4A7C15ULL);
    }
    void insert(int section, qsizetype line, const std::vector<Line> &lines) const
    {
        const QStringView name = lines[size_t(line)].name();
        m_table.insert(Slot{hashOf(section, keyHash(name)), section, qint32(line), false}, [&](const Slot &o) {
            return o.section == section && FoldEq()(lines[size_t(o.line)].name(), name);
        });
    }
    template <typename Sections>
    void build(const std::vector<Line> &lines, const Sections &sections) const
    {
        m_built = true;
        size_t n = 0;
        for (const Line &l : lines)
            n += l.nameLen > 0 && l.first;
        m_table.reserve(n);
        for (size_t si = 0; si < sections.size(); ++si)
            for (qsizetype li = sections[si].begin; li < sections[si].end; ++li)
                if (lines[size_t(li)].nameLen > 0 && lines[size_t(li)].first)
                    insert(int(si), li, lines);
    }
    static constexpr qsizetype kLookedThrough = 32;
    mutable OpenTable<Slot> m_table;
    mutable bool m_built = false;
};

// An ASCII name's last two characters, its first (each with bit 5 set) and
// its length in one number: two names that match have the same, since the
// two cases of an ASCII letter differ in that bit alone, and numbered names
// ("Col_12", "Col_22") differ. Never 0 (a name has a first character).
inline quint32 asciiNameSig(const char16_t *p, quint32 len)
{
    quint32 ends;   // the last two characters, at bits 0 and 16
    if (len > 1)
        std::memcpy(&ends, p + len - 2, sizeof ends);
    else
        ends = quint32(p[0]) << 16;
    return (ends | 0x00200020u) ^ len << 7 ^ quint32(p[0] | 0x20u) << 24;
}

// The bit of a signature in a 256-bit filter of the signatures seen.
inline quint32 sigSlot(quint32 sig)
{
    return (sig * 0x9E3779B1u) >> 24;
}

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

quint64 nextDocGeneration()
{
    static quint64 n = 0;
    return ++n;
}

struct Doc
{
    Doc() { sections.emplace_back(); }
    Doc(Doc &&) = default;
    Doc &operator=(Doc &&) = default;
    Doc(const Doc &) = delete;   // the lines are views of this document's texts
    Doc &operator=(const Doc &) = delete;

    // Changes whenever the set of sections may have: a reader that keeps
    // the place of its section checks it.
    quint64 generation = nextDocGeneration();
    QString text;                         // the file's lines as read, one after another
    std::vector<Line> lines;              // every line of the file, in order
    std::vector<IniSection> sections;     // [0] holds the lines before the first section
    std::vector<QString> owned;           // the texts of the lines written since the parse
    std::vector<QByteArray> raws;         // the bytes of the lines that do not decode cleanly
    SectionIndex index;                   // section name -> first section of that name
    KeyIndex keys;                        // (section, key name) -> first line of that name
    // Where the last write went (at this generation): the section and the
    // line after its key, tried first by the next write (a save writes the
    // keys in the order of the file).
    quint64 writtenGeneration = 0;
    int writtenSection = -1;
    qsizetype writtenNext = -1;
};

void setOwn(Doc &doc, Line &l, QString t)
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

struct Stamp
{
    bool exists = false;
    bool isFile = false;
    qint64 mtimeNs = 0;
    qint64 size = 0;
    quint64 ino = 0;
    quint64 dev = 0;
    bool operator==(const Stamp &o) const
    {
        return exists == o.exists && isFile == o.isFile && mtimeNs == o.mtimeNs && size == o.size
               && ino == o.ino && dev == o.dev;
    }
    bool operator!=(const Stamp &o) const { return !(*this == o); }
};

inline bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

inline bool isBlank(QChar c)
{
    return isBlank(c.unicode());
}

inline QStringView trimBlanks(QStringView s)
{
    const char16_t *p = s.utf16();
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(p[b]))
        ++b;
    while (e > b && isBlank(p[e - 1]))
        --e;
    return within(s, b, e - b);
}

QString fold(QStringView name)
{
    return trimBlanks(name).toString().toLower();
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

// Split at CR LF, LF and CR (never a trail byte), each line decoded on its
// own into the one text of the file: the lines are views of it, so that a
// parse makes one string, not one per line. An ASCII line (the usual one)
// is widened where it goes. Decoding never makes more characters than
// there are bytes, so the text is made at its size once.
Doc parse(const QByteArray &bytes)
{
    Doc doc;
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

QByteArray serialize(const Doc &doc)
{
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

// Sets the key in the document: in place when present, else after the last
// key line of its section (a new section goes to the end of the file).
// Sets the key's value; false when the key's line already read so (the
// file then needs no write).
inline bool sameName(QStringView a, QStringView b);

bool setValue(Doc &doc, const QString &section, const QString &key, const QString &value)
{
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
        doc.generation = nextDocGeneration();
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

// The file's status; the watch answers for it without a call while it saw
// nothing happen to the file since the ticket's call.
Stamp statFile(const QByteArray &encPath, clsFileWatch::Ticket &watch)
{
    Stamp st;
    struct stat sb;
    if (!clsFileWatch::Stat(watch, encPath, sb))
        return st;
    st.exists = true;
    st.isFile = S_ISREG(sb.st_mode);
    st.mtimeNs = qint64(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec;
    st.size = qint64(sb.st_size);
    st.ino = quint64(sb.st_ino);
    st.dev = quint64(sb.st_dev);
    return st;
}

qint64 nowNs()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// A change made within the file system's time-stamp resolution after the
// last look might keep the time stamp and the size: until that time has
// passed, the cached copy is checked against the file's bytes.
qint64 racyWindowNs(const Stamp &st)
{
    return clsFileWatch::RacyWindowNs(st.mtimeNs);
}

QString describeFileFailure(const QString &path, QFileDevice::FileError error, const QString &errorString)
{
    const QFileInfo fi(path);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return KvMsg::PathNotFound();
    if (fi.isDir())
        return KvMsg::PathFileAccess();
    if (error == QFileDevice::PermissionsError)
        return KvMsg::PermissionDenied();
    QString d = KvMsg::PathFileAccess();
    if (!errorString.isEmpty())
        d += u' ' + errorString;
    return d;
}

} // namespace

// ---------------------------------------------------------------------------
// The process-wide cache
// ---------------------------------------------------------------------------

struct clsIniFile::Entry
{
    QString path;
    QByteArray encPath;
    bool loaded = false;
    Stamp stamp;
    QString readError;     // set when the file exists but cannot be read
    bool racy = false;
    QByteArray raw;        // the file's bytes while racy
    Doc doc;
    int batchDepth = 0;
    bool dirty = false;    // written in a batch, not yet on disk
    // Written to a temporary file that a commit group renames over the
    // file at its commit (0: none); the copy is the one to read until then.
    quint64 pendingToken = 0;
    clsCommitGroup *pendingGroup = nullptr;
    QString lastSection, lastKey, lastValue;
    quint64 lastUse = 0;
    bool inCache = true;   // false once the cache has let it go
    qint64 counted = 0;    // the file bytes it adds to the cache's total
    quint64 revision = 0;  // changes with every change of the parsed copy
    clsFileWatch::Ticket watch;   // vouches for the file's status between checks
};

namespace {

using Entry = clsIniFile::Entry;

// The cache holds every settings file a pass over the site reads (each
// sensor's and each logger's), so that the next pass finds them unchanged
// by their time stamps instead of reading and parsing them again; the byte
// bound keeps a few large files from holding much memory.
constexpr qsizetype kMaxCachedFiles = 4096;
constexpr qint64 kMaxCachedBytes = 32LL * 1024 * 1024;

QHash<QString, std::shared_ptr<Entry>> &cache()
{
    static QHash<QString, std::shared_ptr<Entry>> c;
    return c;
}

// The file bytes of the loaded files in the cache, kept as they change.
qint64 &cachedBytes()
{
    static qint64 n = 0;
    return n;
}

// Counts an entry's file bytes anew after its load, write or release.
void recount(Entry &e)
{
    const qint64 now = e.inCache && e.loaded ? e.stamp.size : 0;
    cachedBytes() += now - e.counted;
    e.counted = now;
}

// Lets the cache drop an entry (its holders keep it alive, uncached).
void release(Entry &e)
{
    e.inCache = false;
    recount(e);
}

quint64 &useCounter()
{
    static quint64 n = 0;
    return n;
}

QSet<QString> &secretKeys()
{
    static QSet<QString> s;
    return s;
}

// True for an absolute path that QDir::cleanPath gives back as it is: no
// empty, "." or ".." part and no closing slash (the usual case: the paths
// the program makes itself).
bool isCleanAbsolute(QStringView p)
{
    const qsizetype n = p.size();
    if (n == 0 || p[0] != u'/')
        return false;
    if (n == 1)
        return true;
    if (p[n - 1] == u'/')
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != u'/')
            continue;
        // p[i + 1] exists: the path does not end with a slash.
        if (p[i + 1] == u'/')
            return false;
        if (p[i + 1] == u'.') {
            const qsizetype after = (i + 2 < n && p[i + 2] == u'.') ? i + 3 : i + 2;
            if (after >= n || p[after] == u'/')
                return false;
        }
    }
    return true;
}

QString cacheKey(const QString &fileName)
{
    if (isCleanAbsolute(fileName))
        return fileName;
    if (fileName.startsWith(u'/'))
        return QDir::cleanPath(fileName);
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

void evictIfNeeded()
{
    auto &c = cache();
    while (c.size() > kMaxCachedFiles || cachedBytes() > kMaxCachedBytes) {
        auto victim = c.end();
        for (auto it = c.begin(); it != c.end(); ++it) {
            const Entry &e = *it.value();
            if (e.batchDepth > 0 || e.dirty || e.pendingToken)
                continue;
            if (victim == c.end() || e.lastUse < victim.value()->lastUse)
                victim = it;
        }
        if (victim == c.end())
            return;
        release(*victim.value());
        c.erase(victim);
    }
}

std::shared_ptr<Entry> entryFor(const QString &fileName)
{
    const QString key = cacheKey(fileName);
    auto &c = cache();
    auto it = c.find(key);
    std::shared_ptr<Entry> e;
    if (it == c.end()) {
        e = std::make_shared<Entry>();
        e->path = key;
        e->encPath = QFile::encodeName(key);
        c.insert(key, e);
        e->lastUse = ++useCounter();
        evictIfNeeded();
    } else {
        e = it.value();
        e->lastUse = ++useCounter();
    }
    return e;
}

// One number for every state of every parsed copy, never given twice: a
// copy that shows the same number as before is the same text.
void bumpRevision(Entry &e)
{
    static quint64 n = 0;
    e.revision = ++n;
}

void setRacy(Entry &e, const QByteArray &bytes)
{
    e.racy = e.stamp.exists && nowNs() - e.stamp.mtimeNs < racyWindowNs(e.stamp);
    e.raw = e.racy ? bytes : QByteArray();
}

// The file's bytes, read straight from the file in one call when its size
// is known, then to its end (it may have grown since). False on any
// failure: the caller asks QFile for the reason.
bool readWhole(const QByteArray &encPath, qint64 size, QByteArray &bytes)
{
    const clsFileDescriptor file = clsFileDescriptor::Open(encPath, O_RDONLY);
    if (!file.IsOpen())
        return false;
    const int fd = file.Fd();
    bytes = QByteArray(size > 0 ? size : 4096, Qt::Uninitialized);
    qsizetype got = 0;
    bool ok = true;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + std::max<qsizetype>(4096, bytes.size() / 2));
        const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0)
            break;
        got += r;
    }
    bytes.truncate(got);
    return ok;
}

// The reason a file that is there could not be read, as QFile tells it.
QString readFailure(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        f.readAll();
        if (f.error() == QFileDevice::NoError)
            return describeFileFailure(path, QFileDevice::ReadError, QString());
    }
    return describeFileFailure(path, f.error(), f.errorString());
}

void loadFile(Entry &e);

// Reads the file into the entry and counts its bytes in the cache.
void load(Entry &e)
{
    loadFile(e);
    recount(e);
}

void loadFile(Entry &e)
{
    e.loaded = true;
    e.readError.clear();
    e.racy = false;
    e.raw.clear();
    e.doc = Doc();
    bumpRevision(e);
    e.stamp = statFile(e.encPath, e.watch);
    if (!e.stamp.exists)
        return;
    QByteArray bytes;
    if (!e.stamp.isFile) {
        QFile f(e.path);
        f.open(QIODevice::ReadOnly);
        e.readError = describeFileFailure(e.path, f.error(), f.errorString());
        return;
    }
    if (!readWhole(e.encPath, e.stamp.size, bytes)) {
        e.readError = readFailure(e.path);
        return;
    }
    e.doc = parse(bytes);
    setRacy(e, bytes);
}

void forget(Entry &e)
{
    e.loaded = false;
    e.dirty = false;
    e.doc = Doc();
    bumpRevision(e);
    e.raw.clear();
    e.racy = false;
    recount(e);
}

// Makes the cached copy match the file (unless it holds a batch's writes,
// or a batch is open and checked it at its start).
void revalidate(Entry &e);

inline void validate(Entry &e)
{
    if (e.dirty || e.pendingToken || (e.loaded && e.batchDepth > 0))
        return;
    revalidate(e);
}

void revalidate(Entry &e)
{
    if (!e.loaded) {
        load(e);
        return;
    }
    const Stamp st = statFile(e.encPath, e.watch);
    if (st != e.stamp) {
        load(e);
        return;
    }
    if (!e.racy)
        return;
    const qint64 now = nowNs();
    QByteArray bytes;
    if (!readWhole(e.encPath, e.stamp.size, bytes)) {
        load(e);
        return;
    }
    if (bytes != e.raw) {
        e.doc = parse(bytes);
        e.raw = bytes;
        bumpRevision(e);
    }
    if (now - e.stamp.mtimeNs >= racyWindowNs(e.stamp)) {
        e.racy = false;
        e.raw.clear();
    }
}

void logWriteFailure(const QString &description, const QString &section, const QString &key, const QString &value);

quint64 nextPendingToken()
{
    static quint64 n = 0;
    return ++n;
}

// The cached copy into a temporary file that the group renames over the
// file at its commit; until then reads take the copy. When the group does
// not rename it, the copy is dropped (unless newer writes wait in it), so
// that the next read sees what the file really holds.
bool flushLater(const std::shared_ptr<Entry> &ep, clsCommitGroup &group, const QByteArray &bytes, QString &error)
{
    Entry &e = *ep;
    const quint64 token = nextPendingToken();
    clsAtomicFile f(e.path);
    const auto done = [ep, token, bytes](bool renamed) {
        Entry &d = *ep;
        if (d.pendingToken != token)
            return;   // a later write took its place
        d.pendingToken = 0;
        d.pendingGroup = nullptr;
        if (renamed) {
            d.stamp = statFile(d.encPath, d.watch);
            recount(d);
            setRacy(d, bytes);
            return;
        }
        logWriteFailure(KvMsg::PathFileAccess() + QStringLiteral(" ") + d.path, d.lastSection, d.lastKey, d.lastValue);
        if (!d.dirty)
            forget(d);
    };
    // Set first: the file it replaces in the group is told it was not
    // renamed, and must not drop the copy.
    e.pendingToken = token;
    e.pendingGroup = &group;
    if (!f.ReplaceLater(bytes, group, done)) {
        error = describeFileFailure(e.path, f.Error(), f.ErrorString());
        e.pendingToken = 0;
        e.pendingGroup = nullptr;
        forget(e);
        return false;
    }
    e.dirty = false;
    e.readError.clear();
    return true;
}

// Writes the cached copy to the file through a temporary file in the same
// folder. On failure the cached copy is dropped, so that the next read sees
// what the file really holds. Inside an active commit group (or while an
// earlier write of the file waits in one) the file joins the group.
bool flush(const std::shared_ptr<Entry> &ep, QString &error)
{
    Entry &e = *ep;
    const QByteArray bytes = serialize(e.doc);
    clsCommitGroup *group = clsCommitGroup::Active();
    if (!group && e.pendingToken)
        group = e.pendingGroup;
    if (group)
        return flushLater(ep, *group, bytes, error);
    clsAtomicFile f(e.path);
    if (!f.Replace(bytes)) {
        error = describeFileFailure(e.path, f.Error(), f.ErrorString());
        forget(e);
        return false;
    }
    e.dirty = false;
    e.readError.clear();
    e.stamp = statFile(e.encPath, e.watch);
    recount(e);
    setRacy(e, bytes);
    return true;
}

void logWriteFailure(const QString &description, const QString &section, const QString &key, const QString &value)
{
    gLogDebug.Add(1, QStringLiteral("clsIniFile.WriteStr()Err=") + description);
    const QString shown = clsIniFile::IsSecretKey(key) ? QStringLiteral("****") : value;
    gLogDebug.Add(1, QStringLiteral("section=") + section + QStringLiteral(",key=") + key
                         + QStringLiteral(",value=") + shown);
}

// A value is one line: every line break inside it is stored as "~%".
// The first line of a key in a section, by the index; -1 when none.
[[gnu::noinline]] qsizetype findKey(const Doc &doc, int section, QStringView key)
{
    return doc.keys.find(section, key, doc.lines, doc.sections);
}

// Whether two texts of n characters hold the same characters: four to a
// step, the last four (overlapping the step before) at once.
[[gnu::always_inline]] inline bool sameUnits(const char16_t *x, const char16_t *y, qsizetype n)
{
    const auto four = [](const char16_t *p) {
        quint64 u;
        std::memcpy(&u, p, sizeof u);
        return u;
    };
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }
    for (qsizetype i = 0; i + 4 < n; i += 4)
        if (four(x + i) != four(y + i))
            return false;
    return four(x + n - 4) == four(y + n - 4);
}

// Two names that match: the same characters (the usual case, told at
// once), else as FoldEq matches them.
inline bool sameName(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n == b.size() && sameUnits(a.utf16(), b.utf16(), n))
        return true;
    return FoldEq()(a, b);
}

// Equal texts; a copy of the same text (the usual case of the names a
// reader keeps) is told at once by its characters' address.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

QString encodeLineBreaks(const QString &value)
{
    // One look at each character: a value without a line break (nearly
    // every one) is kept as it is.
    const char16_t *const chars = reinterpret_cast<const char16_t *>(value.utf16());
    const qsizetype size = value.size();
    qsizetype first = 0;
    while (first < size && chars[first] != u'\r' && chars[first] != u'\n')
        ++first;
    if (first == size)
        return value;
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r') {
            out.append(QLatin1String("~%"));
            if (i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out.append(QLatin1String("~%"));
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Members
// ---------------------------------------------------------------------------

const std::shared_ptr<clsIniFile::Entry> &clsIniFile::entry() const
{
    if (!m_entry || !m_entry->inCache || !sameText(m_entryFor, m_fileName)) {
        m_entry = entryFor(m_fileName);
        m_entryFor = m_fileName;
    } else {
        m_entry->lastUse = ++useCounter();
    }
    return m_entry;
}

// A default loses its trailing blanks, as the profile functions return it;
// inner and leading blanks stay.
QString clsIniFile::myDefault(const QString &strDefault)
{
    qsizetype e = strDefault.size();
    while (e > 0 && isBlank(strDefault.at(e - 1)))
        --e;
    return e == strDefault.size() ? strDefault : strDefault.left(e);
}

bool clsIniFile::TryReadStr(const QString &strKey, QString &value) const
{
    QStringView v;
    if (!TryReadView(strKey, v))
        return false;
    value = v.toString();
    return true;
}

// The place of m_section in the parsed file.
void clsIniFile::myFindSection(const Entry *e) const
{
    // Sections are mostly read in the order they are written too: the
    // one after the section read last is tried before the index.
    // A name with the characters of the section read last (another copy
    // of the same name) keeps its place and the key to try next.
    m_cursor = nullptr;
    const std::vector<IniSection> &secs = e->doc.sections;
    const size_t next = size_t(m_sectionIndex + 1);
    const bool placed = m_sectionOf == e && m_sectionGeneration == e->doc.generation && m_sectionIndex >= 0;
    if (placed && next < secs.size() && secs[next].first && sameName(secs[next].name, m_section)) {
        m_sectionIndex = int(next);
    } else if (placed && secs[size_t(m_sectionIndex)].name.size() == m_section.size()
               && sameUnits(secs[size_t(m_sectionIndex)].name.utf16(),
                            reinterpret_cast<const char16_t *>(m_section.constData()), m_section.size())) {
        m_sectionFor = m_section;
        return;
    } else {
        m_sectionIndex = e->doc.index.find(m_section, e->doc.sections);
    }
    m_sectionOf = e;
    m_sectionGeneration = e->doc.generation;
    m_sectionFor = m_section;
    m_nextLine = 0;
    if (m_sectionIndex >= 0) {   // its first key is tried first
        const IniSection &sec = secs[size_t(m_sectionIndex)];
        m_nextLine = sec.hasHeader ? sec.begin + 1 : sec.begin;
    }
}

bool clsIniFile::TryReadView(QStringView strKey, QStringView &value) const
{
    // The usual read of a load: inside a batch, in the section read last,
    // the key on the line after the one read last, spelt with the same
    // characters. Anything else takes the whole way, which finds the same
    // line. The place is kept only while the copy shows the revision it was
    // found in (a revision is never given twice, so a copy that changed, or
    // another one, is told before the place is looked at).
    const Line *l = static_cast<const Line *>(m_cursor);
    if (l && l != m_cursorEnd) [[likely]] {
        const Entry *e = m_entry.get();
        if (e->batchDepth > 0 && e->revision == m_cursorRevision && l->first && l->nameLen == strKey.size()
            && sameUnits(l->text.utf16() + l->nameFrom, strKey.utf16(), strKey.size())) [[likely]] {
            m_cursor = l + 1;
            ++m_nextLine;
            value = l->value();
            return true;
        }
    }
    return myTryReadView(strKey, value);
}

bool clsIniFile::myTryReadView(QStringView strKey, QStringView &value) const
{
    // Inside a batch the bound copy needs no look at the file, nor a place
    // in the cache's order: it was loaded at the batch's start and stays
    // cached until the batch ends.
    const Entry *e = m_entry.get();
    if (!(e && e->batchDepth > 0 && sameText(m_entryFor, m_fileName))) [[unlikely]] {
        if (m_fileName.isEmpty())
            return false;
        Entry *bound = entry().get();   // m_entry, held for the call
        validate(*bound);
        e = bound;
    }
    // Another name than the one the place was found for (any copy but that
    // one) finds the place again, trying the section after it first.
    if (m_sectionOf != e || m_sectionGeneration != e->doc.generation
        || m_sectionFor.constData() != m_section.constData() || m_sectionFor.size() != m_section.size()) [[unlikely]]
        myFindSection(e);
    const int si = m_sectionIndex;
    if (si < 0)
        return false;
    const IniSection &sec = e->doc.sections[size_t(si)];
    // Keys are mostly read in the order they are written: the line after
    // the one read last is tried before the index.
    const std::vector<Line> &lines = e->doc.lines;
    qsizetype li = m_nextLine;
    if (!(li >= sec.begin && li < sec.end && lines[size_t(li)].first
          && sameName(lines[size_t(li)].name(), strKey))) [[unlikely]] {
        li = findKey(e->doc, si, strKey);
        if (li < 0)
            return false;
    }
    m_nextLine = li + 1;
    value = lines[size_t(li)].value();
    // Inside a batch the copy stays as it is until a write: the next read
    // tries the line after this one at once.
    if (e->batchDepth > 0) {
        m_cursor = lines.data() + li + 1;
        m_cursorEnd = lines.data() + sec.end;
        m_cursorRevision = e->revision;
    } else {
        m_cursor = nullptr;
    }
    return true;
}

QString clsIniFile::ReadStr(const QString &strKey, const QString &strDefault) const
{
    QStringView value;
    if (TryReadView(strKey, value))
        return value.toString();
    return myDefault(strDefault);
}

QString clsIniFile::ReadStrFromOldKey(const QString &strKey1, const QString &strKey2,
                                      const QString &strDefault) const
{
    const QString v2 = ReadStr(strKey2, QString());
    if (!v2.isEmpty())
        return v2;
    const QString v1 = ReadStr(strKey1, QString());
    if (!v1.isEmpty())
        return v1;
    return strDefault;
}

bool clsIniFile::WriteStr(const QString &strKey, const QString &strBuffer)
{
    if (m_check && m_check->IsChecking())
        return m_check->Check(m_section, strKey, clsIniWriteCheck::Kind::Text, 0, strBuffer);
    return myWrite(strKey, strBuffer, clsIniWriteCheck::Kind::Text, 0);
}

bool clsIniFile::WriteStr(const QString &strKey, QStringView strBuffer)
{
    if (m_check && m_check->IsChecking())
        return m_check->Check(m_section, strKey, clsIniWriteCheck::Kind::Text, 0, strBuffer);
    return myWrite(strKey, strBuffer.toString(), clsIniWriteCheck::Kind::Text, 0);
}

bool clsIniFile::myWrite(const QString &strKey, const QString &strBuffer, clsIniWriteCheck::Kind kind, quint64 bits)
{
    const bool ok = myWriteStr(strKey, strBuffer);
    if (m_check && m_check->IsRecording())
        m_check->Record(m_section, strKey, kind, bits, strBuffer, ok);
    return ok;
}

bool clsIniFile::myWriteStr(const QString &strKey, const QString &strBuffer)
{
    const QString value = encodeLineBreaks(strBuffer);
    try {
        if (m_fileName.isEmpty()) {
            logWriteFailure(KvMsg::BadFileNameOrNumber(), m_section, strKey, value);
            return false;
        }
        if (trimBlanks(strKey).isEmpty()) {
            logWriteFailure(QStringLiteral("キー名がありません。"), m_section, strKey, value);
            return false;
        }
        const std::shared_ptr<Entry> e = entry();
        validate(*e);
        if (!e->readError.isEmpty()) {
            logWriteFailure(e->readError, m_section, strKey, value);
            return false;
        }
        // A key that already holds the value writes nothing: a save of
        // settings that did not change leaves the file as it is.
        bool changed = false;
        try {
            changed = setValue(e->doc, m_section, strKey, value);
        } catch (...) {
            bumpRevision(*e);   // the copy may be part changed
            throw;
        }
        if (!changed)
            return true;
        bumpRevision(*e);
        if (e->batchDepth > 0) {
            e->dirty = true;
            e->lastSection = m_section;
            e->lastKey = strKey;
            e->lastValue = value;
            return true;
        }
        QString error;
        if (!flush(e, error)) {
            logWriteFailure(error, m_section, strKey, value);
            return false;
        }
        return true;
    } catch (const std::exception &ex) {
        logWriteFailure(gErrorDescription(ex), m_section, strKey, value);
        return false;
    }
}

quint64 clsIniFile::Revision() const
{
    if (m_fileName.isEmpty())
        return 0;
    const std::shared_ptr<Entry> e = entry();
    validate(*e);
    return e->revision;
}

QString clsIniFile::ReadError() const
{
    if (m_fileName.isEmpty())
        return QString();
    const std::shared_ptr<Entry> e = entry();
    validate(*e);
    return e->readError;
}

bool clsIniFile::SectionExists(const QString &section) const
{
    if (m_fileName.isEmpty())
        return false;
    const std::shared_ptr<Entry> e = entry();
    validate(*e);
    return e->doc.index.find(section, e->doc.sections) >= 0;
}

void clsIniFile::BeginBatch()
{
    if (m_fileName.isEmpty()) {
        m_batches.push_back(nullptr);
        return;
    }
    std::shared_ptr<Entry> e = entry();
    validate(*e);
    ++e->batchDepth;
    m_batches.push_back(std::move(e));
}

bool clsIniFile::EndBatch()
{
    if (m_batches.empty())
        return true;
    std::shared_ptr<Entry> e = std::move(m_batches.back());
    m_batches.pop_back();
    if (!e)
        return true;
    if (e->batchDepth > 0)
        --e->batchDepth;
    if (e->batchDepth > 0 || !e->dirty)
        return true;
    QString error;
    try {
        if (flush(e, error))
            return true;
    } catch (const std::exception &ex) {
        error = gErrorDescription(ex);
        forget(*e);
    }
    logWriteFailure(error, e->lastSection, e->lastKey, e->lastValue);
    return false;
}

void clsIniFile::AddSecretKey(const QString &key)
{
    secretKeys().insert(fold(key));
}

bool clsIniFile::IsSecretKey(const QString &key)
{
    const QString k = fold(key);
    return k.contains(QLatin1String("pass")) || k.contains(QLatin1String("pwd")) || secretKeys().contains(k);
}

void clsIniFile::ClearCache()
{
    auto &c = cache();
    for (auto it = c.begin(); it != c.end();) {
        if (it.value()->batchDepth > 0 || it.value()->dirty || it.value()->pendingToken) {
            ++it;
        } else {
            release(*it.value());
            it = c.erase(it);
        }
    }
}
