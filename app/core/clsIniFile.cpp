#include "core/clsIniFile.h"

#include "core/KvError.h"
#include "core/clsIniCache.h"
#include "core/clsIniDocument.h"
#include "core/clsIniNames.h"
#include "core/modGlobals.h"

#include <QSet>

#include <exception>
#include <vector>

// The reads and writes of one bound file: the copy of the file comes from
// the process-wide cache (clsIniCache.h), its lines and names from the
// parsed document (clsIniDocument.h); what this object keeps is its place
// in the copy, so that a load reading the keys in their order finds each at
// once.

using namespace KvIni;

namespace {

QSet<QString> &secretKeys()
{
    static QSet<QString> s;
    return s;
}

// Equal texts; a copy of the same text (the usual case of the names a
// reader keeps) is told at once by its characters' address.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// A value is one line: every line break inside it is stored as "~%".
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

const std::shared_ptr<clsIniFile::Entry> &clsIniFile::entry() const
{
    if (!m_entry || !m_entry->inCache || !sameText(m_entryFor, m_fileName)) {
        m_entry = clsIniCache::EntryFor(m_fileName);
        m_entryFor = m_fileName;
    } else {
        clsIniCache::Touch(*m_entry);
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
        clsIniCache::Validate(*bound);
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
        li = e->doc.FindKey(si, strKey);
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
            clsIniCache::LogWriteFailure(KvMsg::BadFileNameOrNumber(), m_section, strKey, value);
            return false;
        }
        if (trimBlanks(strKey).isEmpty()) {
            clsIniCache::LogWriteFailure(QStringLiteral("キー名がありません。"), m_section, strKey, value);
            return false;
        }
        const std::shared_ptr<Entry> e = entry();
        clsIniCache::Validate(*e);
        if (!e->readError.isEmpty()) {
            clsIniCache::LogWriteFailure(e->readError, m_section, strKey, value);
            return false;
        }
        // A key that already holds the value writes nothing: a save of
        // settings that did not change leaves the file as it is.
        bool changed = false;
        try {
            changed = e->doc.SetValue(m_section, strKey, value);
        } catch (...) {
            clsIniCache::BumpRevision(*e);   // the copy may be part changed
            throw;
        }
        if (!changed)
            return true;
        clsIniCache::BumpRevision(*e);
        if (e->batchDepth > 0) {
            e->dirty = true;
            e->lastSection = m_section;
            e->lastKey = strKey;
            e->lastValue = value;
            return true;
        }
        QString error;
        if (!clsIniCache::Flush(e, error)) {
            clsIniCache::LogWriteFailure(error, m_section, strKey, value);
            return false;
        }
        return true;
    } catch (const std::exception &ex) {
        clsIniCache::LogWriteFailure(gErrorDescription(ex), m_section, strKey, value);
        return false;
    }
}

quint64 clsIniFile::Revision() const
{
    if (m_fileName.isEmpty())
        return 0;
    const std::shared_ptr<Entry> e = entry();
    clsIniCache::Validate(*e);
    return e->revision;
}

QString clsIniFile::ReadError() const
{
    if (m_fileName.isEmpty())
        return QString();
    const std::shared_ptr<Entry> e = entry();
    clsIniCache::Validate(*e);
    return e->readError;
}

bool clsIniFile::SectionExists(const QString &section) const
{
    if (m_fileName.isEmpty())
        return false;
    const std::shared_ptr<Entry> e = entry();
    clsIniCache::Validate(*e);
    return e->doc.index.find(section, e->doc.sections) >= 0;
}

void clsIniFile::BeginBatch()
{
    if (m_fileName.isEmpty()) {
        m_batches.push_back(nullptr);
        return;
    }
    std::shared_ptr<Entry> e = entry();
    clsIniCache::Validate(*e);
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
        if (clsIniCache::Flush(e, error))
            return true;
    } catch (const std::exception &ex) {
        error = gErrorDescription(ex);
        clsIniCache::Forget(*e);
    }
    clsIniCache::LogWriteFailure(error, e->lastSection, e->lastKey, e->lastValue);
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
    clsIniCache::Clear();
}
