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
#include <QSet>

#include <sys/stat.h>

#include <exception>

// ---------------------------------------------------------------------------
// The parsed file
// ---------------------------------------------------------------------------

namespace {

struct Line
{
    QString text;
    QByteArray raw; // the line's own bytes when they do not decode cleanly
};

struct IniSection
{
    QString name;                      // as written, trimmed; "" for the lines before the first section
    std::vector<Line> lines;           // [0] is the "[name]" line, except in the preamble
    QHash<QString, qsizetype> keys;    // folded key name -> index of its first line
    bool hasHeader = false;
};

struct Doc
{
    std::vector<IniSection> sections;     // [0] holds the lines before the first section
    QHash<QString, int> index;         // folded section name -> first section of that name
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
Kind classify(const QString &line, QStringView &name)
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

QString valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    QStringView v = trimBlanks(QStringView(line).mid(eq + 1));
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            v = v.mid(1, v.size() - 2);
    }
    return v.toString();
}

QString keyNameOf(const QString &line)
{
    QStringView name;
    classify(line, name);
    return name.toString();
}

void addLine(Doc &doc, Line &&line)
{
    QStringView name;
    const Kind kind = classify(line.text, name);
    if (kind == Kind::Section) {
        IniSection s;
        s.name = name.toString();
        s.hasHeader = true;
        const QString folded = s.name.toLower();
        s.lines.push_back(std::move(line));
        doc.sections.push_back(std::move(s));
        if (!doc.index.contains(folded))
            doc.index.insert(folded, int(doc.sections.size() - 1));
        return;
    }
    IniSection &cur = doc.sections.back();
    if (kind == Kind::Key) {
        const QString folded = name.toString().toLower();
        if (!cur.keys.contains(folded))
            cur.keys.insert(folded, qsizetype(cur.lines.size()));
    }
    cur.lines.push_back(std::move(line));
}

Doc parse(const QByteArray &bytes)
{
    Doc doc;
    doc.sections.emplace_back();
    const QString text = gFromCp932(bytes);
    const QStringList lines = gSplitLines(text);
    // A line whose text would not be written back as the same bytes (a
    // character with two codes, such as the NEC-selected IBM extensions)
    // keeps its own bytes, so that a write of another key leaves it as it
    // was.
    QList<QByteArray> rawLines;
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        qsizetype start = 0;
        const qsizetype n = bytes.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = bytes.at(i);
            if (c == '\r' || c == '\n') {
                rawLines.append(bytes.mid(start, i - start));
                if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < n)
            rawLines.append(bytes.mid(start));
    }
    const bool haveRaw = rawLines.size() == lines.size();
    const auto isAsciiLine = [](const QByteArray &b) {
        for (const char c : b)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line l{lines.at(i), {}};
        if (haveRaw && !isAsciiLine(rawLines.at(i)) && gToCp932(l.text) != rawLines.at(i))
            l.raw = rawLines.at(i);
        addLine(doc, std::move(l));
    }
    return doc;
}

QByteArray serialize(const Doc &doc)
{
    QByteArray out;
    for (const IniSection &s : doc.sections)
        for (const Line &l : s.lines) {
            out.append(l.raw.isEmpty() ? gToCp932(l.text) : l.raw);
            out.append("\r\n");
        }
    return out;
}

// Sets the key in the document: in place when present, else after the last
// key line of its section (a new section goes to the end of the file).
void setValue(Doc &doc, const QString &section, const QString &key, const QString &value)
{
    const QString sectionFold = fold(section);
    int si = doc.index.value(sectionFold, -1);
    if (si < 0) {
        IniSection s;
        s.name = trimBlanks(section).toString();
        s.hasHeader = true;
        s.lines.push_back(Line{QStringLiteral("[") + s.name + QStringLiteral("]"), {}});
        doc.sections.push_back(std::move(s));
        si = int(doc.sections.size() - 1);
        doc.index.insert(sectionFold, si);
    }
    IniSection &sec = doc.sections[size_t(si)];
    const QString keyFold = fold(key);
    const qsizetype ki = sec.keys.value(keyFold, -1);
    if (ki >= 0) {
        Line &l = sec.lines[size_t(ki)];
        l.text = keyNameOf(l.text) + u'=' + value;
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
    sec.lines.insert(sec.lines.begin() + pos, Line{trimBlanks(key).toString() + u'=' + value, {}});
    for (auto it = sec.keys.begin(); it != sec.keys.end(); ++it)
        if (it.value() >= pos)
            ++it.value();
    sec.keys.insert(keyFold, pos);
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
    bytes = f.readAll();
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
void validate(Entry &e)
{
    if (e.dirty || (e.loaded && e.batchDepth > 0))
        return;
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
    const QByteArray bytes = f.readAll();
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

std::shared_ptr<clsIniFile::Entry> clsIniFile::entry() const
{
    if (!m_entry || !m_entry->inCache || m_entryFor != m_fileName) {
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

QString clsIniFile::ReadStr(const QString &strKey, const QString &strDefault) const
{
    if (m_fileName.isEmpty())
        return myDefault(strDefault);
    const std::shared_ptr<Entry> e = entry();
    validate(*e);
    if (m_sectionFoldFor != m_section || m_sectionFold.isNull()) {
        m_sectionFold = fold(m_section);
        m_sectionFoldFor = m_section;
    }
    const int si = e->doc.index.value(m_sectionFold, -1);
    if (si < 0)
        return myDefault(strDefault);
    const IniSection &sec = e->doc.sections[size_t(si)];
    const qsizetype ki = sec.keys.value(fold(strKey), -1);
    if (ki < 0)
        return myDefault(strDefault);
    return valueOf(sec.lines[size_t(ki)].text);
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
    return e->doc.index.contains(fold(section));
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
