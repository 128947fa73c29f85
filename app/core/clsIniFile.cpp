#include "core/clsIniFile.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

// ---------------------------------------------------------------------------
// The parsed file
// ---------------------------------------------------------------------------

namespace {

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

// The hash of a lowered name, four characters to a step.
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
            m.word(w);
        }
        quint64 w = 0;
        std::memcpy(&w, p + i, size_t(n - i) * sizeof(char16_t));
        m.word(w);
        return m.done();
    }
};

// Four ASCII characters (one in each 16-bit lane) with 'A'..'Z' lowered.
inline quint64 lowerAscii4(quint64 w)
{
    constexpr quint64 lanes = 0x0001000100010001ULL;
    const quint64 fromA = w + (0x80 - u'A') * lanes;       // lane >= 0x80 when >= 'A'
    const quint64 pastZ = w + (0x80 - u'Z' - 1) * lanes;   // lane >= 0x80 when > 'Z'
    return w | (((fromA & ~pastZ) & (0x80 * lanes)) >> 2);
}

struct FoldHash
{
    using is_transparent = void;
    // A function of the lowered name alone, so that every two names that
    // match give the same hash whichever path makes it.
    size_t operator()(QStringView s) const
    {
        s = trimBlanksView(s);
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        FoldMix m{quint64(n)};
        qsizetype i = 0;
        bool ascii = true;
        for (; i + 4 <= n; i += 4) {   // the usual all-ASCII name
            quint64 w;
            std::memcpy(&w, p + i, sizeof w);
            if (w & 0xFF80FF80FF80FF80ULL) {
                ascii = false;
                break;
            }
            m.word(lowerAscii4(w));
        }
        if (ascii) {
            quint64 w = 0;
            for (qsizetype k = i; k < n; ++k) {
                if (p[k] >= 0x80) {
                    ascii = false;
                    break;
                }
                w |= quint64(lowerUnit(p[k])) << (16 * (k - i));
            }
            if (ascii) {
                m.word(w);
                return m.done();
            }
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
        return s.mid(b, e - b);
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

// Name (as written) -> position, in one open-addressed table: no node per
// name, the hash kept beside it. A name is a view of the text that holds
// it (a section's name, a key line's text): a QString keeps its characters
// where they are when it moves, and a line whose text is replaced points
// its entry at the new text (see rename). The first entry of a name stays.
template <typename T>
class NameIndex
{
public:
    // The value of the name, and the view the entry holds of it.
    const T *find(QStringView name, QStringView *stored = nullptr) const
    {
        const Slot *s = slotOf(name);
        if (s && stored)
            *stored = s->name;
        return s ? &s->value : nullptr;
    }
    // False when the name is there already (its entry stays).
    bool emplace(QStringView name, T value)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const size_t h = FoldHash()(name);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot &s = m_slots[i];
            if (!s.used) {
                s = Slot{h, name, value, true};
                ++m_count;
                return true;
            }
            if (s.hash == h && FoldEq()(s.name, name))
                return false;
        }
    }
    // Points the entry of a name at another view of the same name.
    void rename(QStringView name, QStringView to)
    {
        if (const Slot *s = slotOf(name))
            const_cast<Slot *>(s)->name = to;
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
    void forEachValue(F f)
    {
        for (Slot &s : m_slots)
            if (s.used)
                f(s.value);
    }

private:
    struct Slot
    {
        size_t hash = 0;
        QStringView name;
        T value{};
        bool used = false;
    };
    const Slot *slotOf(QStringView name) const
    {
        if (m_slots.empty())
            return nullptr;
        const size_t h = FoldHash()(name);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot &s = m_slots[i];
            if (!s.used)
                return nullptr;
            if (s.hash == h && FoldEq()(s.name, name))
                return &s;
        }
    }
    void grow() { rehash(m_slots.empty() ? 16 : m_slots.size() * 2); }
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

template <typename T>
T lookup(const NameIndex<T> &index, QStringView name, T missing)
{
    const T *v = index.find(name);
    return v ? *v : missing;
}

struct Line
{
    // The line's characters: a view of the text the whole file was decoded
    // into (Doc::text), or of `own` once the line has been written. Both
    // keep their characters in place when the line moves.
    QStringView text;
    QString own;
    QByteArray raw; // the line's own bytes when they do not decode cleanly
    // A key line's name within text (nameLen 0 for any other line), and
    // whether it is the first line of that name in its section (the one
    // every read of the name finds).
    qint32 nameFrom = 0;
    qint32 nameLen = 0;
    bool first = false;

    QStringView name() const { return text.mid(nameFrom, nameLen); }
    void setName(QStringView n)
    {
        nameFrom = qint32(n.data() - text.data());
        nameLen = qint32(n.size());
    }
    void setOwn(QString t)
    {
        own = std::move(t);
        text = own;
        nameFrom = 0;
    }
};

Line ownedLine(QString t)
{
    Line l;
    l.setOwn(std::move(t));
    return l;
}

struct IniSection
{
    QString name;                      // as written, trimmed; "" for the lines before the first section
    std::vector<Line> lines;           // [0] is the "[name]" line, except in the preamble
    NameIndex<qsizetype> keys;         // key name -> index of its first line
    bool hasHeader = false;
};

quint64 nextDocGeneration()
{
    static quint64 n = 0;
    return ++n;
}

struct Doc
{
    // Changes whenever the set of sections may have: a reader that keeps
    // the place of its section checks it.
    quint64 generation = nextDocGeneration();
    QString text;                         // the file's lines as read, one after another
    std::vector<IniSection> sections;     // [0] holds the lines before the first section
    NameIndex<int> index;              // section name -> first section of that name
};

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

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString fold(QStringView name)
{
    return trimBlanks(name).toString().toLower();
}

enum class Kind { Other, Section, Key };

// What a line is, and its section or key name.
Kind classify(QStringView line, QStringView &name)
{
    const QStringView t = trimBlanks(line);
    if (t.isEmpty())
        return Kind::Other;
    if (t.at(0) == u'[') {
        const qsizetype close = t.lastIndexOf(u']');
        if (close <= 0)
            return Kind::Other;
        name = trimBlanks(t.mid(1, close - 1));
        return Kind::Section;
    }
    if (t.at(0) == u';')
        return Kind::Other;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return Kind::Other;
    name = trimBlanks(t.left(eq));
    return name.isEmpty() ? Kind::Other : Kind::Key;
}

// The value of a key line; the '=' is looked for from `from` (the end of
// its key name when known).
QStringView valueOf(QStringView line, qsizetype from = 0)
{
    const qsizetype eq = from < line.size() && line.at(from) == u'=' ? from : line.indexOf(u'=', from);
    QStringView v = trimBlanks(line.mid(eq + 1));
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

// Adds a line whose kind and name (a view of its text) are known; a
// section line opens a section with room for `lines` lines and `keys` keys.
void addLine(Doc &doc, Line &&line, Kind kind, QStringView name, size_t lines = 0, size_t keys = 0)
{
    if (kind == Kind::Section) {
        IniSection s;
        s.name = name.toString();
        s.hasHeader = true;
        s.lines.reserve(lines);
        if (keys)
            s.keys.reserve(keys);
        s.lines.push_back(std::move(line));
        doc.sections.push_back(std::move(s));
        const IniSection &added = doc.sections.back();
        doc.index.emplace(added.name, int(doc.sections.size() - 1));   // the first of a name stays
        return;
    }
    IniSection &cur = doc.sections.back();
    cur.lines.push_back(std::move(line));        // `name` still views its text
    if (kind == Kind::Key) {
        Line &added = cur.lines.back();
        added.setName(name);
        added.first = cur.keys.emplace(name, qsizetype(cur.lines.size() - 1));   // the first of a name stays
    }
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

// Split at CR LF, LF and CR (never a trail byte), each line decoded on its
// own into the one text of the file: the lines are views of it, so that a
// parse makes one string, not one per line. An ASCII line (the usual one)
// is widened where it goes.
Doc parse(const QByteArray &bytes)
{
    Doc doc;
    doc.sections.emplace_back();
    const unsigned char *d = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    struct Span
    {
        qsizetype from, to;      // bytes
        qsizetype at, size;      // characters in doc.text
    };
    std::vector<Span> spans;
    spans.reserve(size_t(n / 16 + 1));
    QString &text = doc.text;
    text.resize(n);
    qsizetype used = 0;
    const auto take = [&](qsizetype from, qsizetype to) {
        const qsizetype len = to - from;
        qsizetype i = 0;
        char16_t *o = reinterpret_cast<char16_t *>(text.data()) + used;
        while (i < len && d[from + i] < 0x80) {
            o[i] = char16_t(d[from + i]);
            ++i;
        }
        if (i == len) {
            spans.push_back(Span{from, to, used, len});
            used += len;
            return;
        }
        const QString line = gFromCp932(bytes.constData() + from, len);
        if (used + line.size() > text.size())
            text.resize(std::max(used + line.size(), text.size() * 2));
        std::memcpy(text.data() + used, line.constData(), size_t(line.size()) * sizeof(char16_t));
        spans.push_back(Span{from, to, used, line.size()});
        used += line.size();
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = d[i];
        if (c != '\r' && c != '\n')
            continue;
        take(start, i);
        if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(start, n);
    text.truncate(used);   // in place: the views below are taken after it
    const QStringView all(text);
    // Each line's kind first, so that every table is made at its size once.
    struct Shape
    {
        Kind kind;
        QStringView name;
    };
    struct Count
    {
        size_t lines = 0, keys = 0;
    };
    std::vector<Shape> shapes(spans.size());
    std::vector<Count> counts(1);
    for (size_t i = 0; i < spans.size(); ++i) {
        Shape &sh = shapes[i];
        sh.kind = classify(all.mid(spans[i].at, spans[i].size), sh.name);
        if (sh.kind == Kind::Section)
            counts.emplace_back();
        ++counts.back().lines;
        if (sh.kind == Kind::Key)
            ++counts.back().keys;
    }
    doc.sections.reserve(counts.size());
    doc.sections[0].lines.reserve(counts[0].lines);
    if (counts[0].keys)
        doc.sections[0].keys.reserve(counts[0].keys);
    if (counts.size() > 1)
        doc.index.reserve(counts.size() - 1);
    size_t section = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span &sp = spans[i];
        Line l;
        l.text = all.mid(sp.at, sp.size);
        // A line whose text would not be written back as the same bytes
        // keeps its own bytes, so that a write of another key leaves it as
        // it was.
        if (mayNotRoundTrip(d + sp.from, sp.to - sp.from)) {
            const QByteArray raw = bytes.mid(sp.from, sp.to - sp.from);
            QByteArray back;
            gAppendCp932(back, l.text);
            if (back != raw)
                l.raw = raw;
        }
        const Shape &sh = shapes[i];
        if (sh.kind == Kind::Section) {
            ++section;
            addLine(doc, std::move(l), sh.kind, sh.name, counts[section].lines, counts[section].keys);
        } else {
            addLine(doc, std::move(l), sh.kind, sh.name);
        }
    }
    return doc;
}

QByteArray serialize(const Doc &doc)
{
    QByteArray out;
    for (const IniSection &s : doc.sections)
        for (const Line &l : s.lines) {
            if (l.raw.isEmpty())
                gAppendCp932(out, l.text);
            else
                out.append(l.raw);
            out.append("\r\n");
        }
    return out;
}

// Sets the key in the document: in place when present, else after the last
// key line of its section (a new section goes to the end of the file).
void setValue(Doc &doc, const QString &section, const QString &key, const QString &value)
{
    int si = lookup(doc.index, section, -1);
    if (si < 0) {
        IniSection s;
        s.name = trimBlanks(section).toString();
        s.hasHeader = true;
        s.lines.push_back(ownedLine(QStringLiteral("[") + s.name + QStringLiteral("]")));
        doc.sections.push_back(std::move(s));
        si = int(doc.sections.size() - 1);
        doc.index.emplace(doc.sections.back().name, si);
        doc.generation = nextDocGeneration();
    }
    IniSection &sec = doc.sections[size_t(si)];
    const qsizetype ki = lookup(sec.keys, key, qsizetype(-1));
    if (ki >= 0) {
        Line &l = sec.lines[size_t(ki)];
        QString text = l.name().toString() + u'=' + value;
        const QStringView name = QStringView(text).left(l.nameLen);
        sec.keys.rename(key, name);   // the entry still views the old text here
        l.setOwn(std::move(text));
        l.raw.clear();
        return;
    }
    // after the last key line; with none, right after the section line
    qsizetype pos = sec.hasHeader ? 1 : 0;
    for (qsizetype i = qsizetype(sec.lines.size()) - 1; i >= (sec.hasHeader ? 1 : 0); --i) {
        QStringView name;
        if (classify(sec.lines[size_t(i)].text, name) == Kind::Key) {
            pos = i + 1;
            break;
        }
    }
    sec.lines.insert(sec.lines.begin() + pos, ownedLine(trimBlanks(key).toString() + u'=' + value));
    sec.keys.forEachValue([pos](qsizetype &v) {
        if (v >= pos)
            ++v;
    });
    Line &added = sec.lines[size_t(pos)];
    QStringView name;
    classify(added.text, name);
    added.setName(name);
    added.first = true;
    sec.keys.emplace(name, pos);
}

Stamp statFile(const QByteArray &encPath)
{
    Stamp st;
    struct stat sb;
    if (::stat(encPath.constData(), &sb) != 0)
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
    return (st.mtimeNs % 1000000000LL) == 0 ? 2500000000LL : 100000000LL;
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
    QString lastSection, lastKey, lastValue;
    quint64 lastUse = 0;
    bool inCache = true;   // false once the cache has let it go
};

namespace {

using Entry = clsIniFile::Entry;

constexpr qsizetype kMaxCachedFiles = 64;

QHash<QString, std::shared_ptr<Entry>> &cache()
{
    static QHash<QString, std::shared_ptr<Entry>> c;
    return c;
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

QString cacheKey(const QString &fileName)
{
    if (fileName.startsWith(u'/'))
        return QDir::cleanPath(fileName);
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

void evictIfNeeded()
{
    auto &c = cache();
    while (c.size() > kMaxCachedFiles) {
        auto victim = c.end();
        for (auto it = c.begin(); it != c.end(); ++it) {
            const Entry &e = *it.value();
            if (e.batchDepth > 0 || e.dirty)
                continue;
            if (victim == c.end() || e.lastUse < victim.value()->lastUse)
                victim = it;
        }
        if (victim == c.end())
            return;
        victim.value()->inCache = false;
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

void setRacy(Entry &e, const QByteArray &bytes)
{
    e.racy = e.stamp.exists && nowNs() - e.stamp.mtimeNs < racyWindowNs(e.stamp);
    e.raw = e.racy ? bytes : QByteArray();
}

// The file's bytes, read in one call when its size is known (readAll
// grows its buffer step by step); what it holds beyond that size is read
// after.
QByteArray readWhole(QFile &f, qint64 size)
{
    if (size <= 0)
        return f.readAll();
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = f.read(bytes.data(), size);
    if (got < 0)
        return QByteArray();
    if (got < size) {
        bytes.resize(got);
        return bytes;
    }
    const QByteArray rest = f.readAll();
    if (!rest.isEmpty())
        bytes.append(rest);
    return bytes;
}

void load(Entry &e)
{
    e.loaded = true;
    e.readError.clear();
    e.racy = false;
    e.raw.clear();
    e.doc = Doc();
    e.doc.sections.emplace_back();
    e.stamp = statFile(e.encPath);
    if (!e.stamp.exists)
        return;
    QFile f(e.path);
    QByteArray bytes;
    if (!e.stamp.isFile || !f.open(QIODevice::ReadOnly)) {
        e.readError = describeFileFailure(e.path, f.error(), f.errorString());
        return;
    }
    bytes = readWhole(f, e.stamp.size);
    if (f.error() != QFileDevice::NoError) {
        e.readError = describeFileFailure(e.path, f.error(), f.errorString());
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
    e.raw.clear();
    e.racy = false;
}

// Makes the cached copy match the file (unless it holds a batch's writes,
// or a batch is open and checked it at its start).
void revalidate(Entry &e);

inline void validate(Entry &e)
{
    if (e.dirty || (e.loaded && e.batchDepth > 0))
        return;
    revalidate(e);
}

void revalidate(Entry &e)
{
    if (!e.loaded) {
        load(e);
        return;
    }
    const Stamp st = statFile(e.encPath);
    if (st != e.stamp) {
        load(e);
        return;
    }
    if (!e.racy)
        return;
    const qint64 now = nowNs();
    QFile f(e.path);
    if (!f.open(QIODevice::ReadOnly)) {
        load(e);
        return;
    }
    const QByteArray bytes = readWhole(f, e.stamp.size);
    if (bytes != e.raw) {
        e.doc = parse(bytes);
        e.raw = bytes;
    }
    if (now - e.stamp.mtimeNs >= racyWindowNs(e.stamp)) {
        e.racy = false;
        e.raw.clear();
    }
}

// Writes the cached copy to the file through a temporary file in the same
// folder. On failure the cached copy is dropped, so that the next read sees
// what the file really holds.
bool flush(Entry &e, QString &error)
{
    const QByteArray bytes = serialize(e.doc);
    clsAtomicFile f(e.path);
    if (!f.Replace(bytes)) {
        error = describeFileFailure(e.path, f.Error(), f.ErrorString());
        forget(e);
        return false;
    }
    e.dirty = false;
    e.readError.clear();
    e.stamp = statFile(e.encPath);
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
// Equal texts; a copy of the same text (the usual case of the names a
// reader keeps) is told at once by its characters' address.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

QString encodeLineBreaks(const QString &value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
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

bool clsIniFile::TryReadView(QStringView strKey, QStringView &value) const
{
    if (m_fileName.isEmpty())
        return false;
    const std::shared_ptr<Entry> &e = entry();   // m_entry, held for the call
    validate(*e);
    if (m_sectionOf != e.get() || m_sectionGeneration != e->doc.generation || !sameText(m_sectionFor, m_section)) {
        m_sectionIndex = lookup(e->doc.index, m_section, -1);
        m_sectionOf = e.get();
        m_sectionGeneration = e->doc.generation;
        m_sectionFor = m_section;
        m_nextLine = 0;
    }
    const int si = m_sectionIndex;
    if (si < 0)
        return false;
    const IniSection &sec = e->doc.sections[size_t(si)];
    // Keys are mostly read in the order they are written: the line after
    // the one read last is tried before the index.
    const std::vector<Line> &lines = sec.lines;
    qsizetype li = m_nextLine;
    if (!(li < qsizetype(lines.size()) && lines[size_t(li)].first
          && FoldEq()(lines[size_t(li)].name(), strKey))) {
        const qsizetype *ki = sec.keys.find(strKey);
        if (!ki)
            return false;
        li = *ki;
    }
    m_nextLine = li + 1;
    const Line &l = lines[size_t(li)];
    value = valueOf(l.text, l.nameFrom + l.nameLen);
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
        setValue(e->doc, m_section, strKey, value);
        if (e->batchDepth > 0) {
            e->dirty = true;
            e->lastSection = m_section;
            e->lastKey = strKey;
            e->lastValue = value;
            return true;
        }
        QString error;
        if (!flush(*e, error)) {
            logWriteFailure(error, m_section, strKey, value);
            return false;
        }
        return true;
    } catch (const std::exception &ex) {
        logWriteFailure(gErrorDescription(ex), m_section, strKey, value);
        return false;
    }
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
    return e->doc.index.find(section) != nullptr;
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
        if (flush(*e, error))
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
        if (it.value()->batchDepth > 0 || it.value()->dirty) {
            ++it;
        } else {
            it.value()->inCache = false;
            it = c.erase(it);
        }
    }
}
