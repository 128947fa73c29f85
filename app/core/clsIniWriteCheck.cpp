/*
 * Compares the writes of a save with those recorded from an earlier one. BeginRecord, Record and
 * EndRecord build the list; BeginCheck, Check and EndCheck then walk it with m_next. One mismatch
 * sets m_failed for the rest of the pass.
 */
#include "core/clsIniWriteCheck.h"

namespace {

// Equal texts; a copy of the same text (a key name from one literal, a
// section name kept by the caller) is told by its address.
inline bool sameText(const QString &a, QStringView b)
{
    return (a.constData() == b.data() && a.size() == b.size()) || a == b;
}

} // namespace

bool clsIniWriteCheck::BeginCheck(quint64 revision)
{
    m_mode = Mode::Off;
    if (m_revision == 0 || revision != m_revision)
        return false;
    m_mode = Mode::Checking;
    m_next = 0;
    m_failed = false;
    return true;
}

bool clsIniWriteCheck::EndCheck()
{
    // All kept writes must have been met: with three kept, a pass that made only two matching ones
    // leaves m_next at 2 and gives False.
    const bool same = m_mode == Mode::Checking && !m_failed && m_next == m_writes.size();
    m_mode = Mode::Off;
    return same;
}

void clsIniWriteCheck::BeginRecord()
{
    m_writes.clear();
    m_revision = 0;
    m_failed = false;
    m_mode = Mode::Recording;
}

void clsIniWriteCheck::EndRecord(bool ok, quint64 revisionBefore, quint64 revisionAfter)
{
    // Two equal revisions of 0 prove nothing, since 0 in m_revision stands for no proof.
    if (m_mode == Mode::Recording && ok && !m_failed && revisionBefore != 0 && revisionBefore == revisionAfter)
        m_revision = revisionAfter;
    else
        Clear();
    m_mode = Mode::Off;
}

void clsIniWriteCheck::Clear()
{
    m_writes.clear();
    m_revision = 0;
    m_failed = false;
    m_mode = Mode::Off;
}

bool clsIniWriteCheck::Check(const QString &section, const QString &key, Kind kind, quint64 bits, QStringView text)
{
    // A write beyond the last kept one fails the pass too, and no later match can undo that.
    if (m_failed || m_next >= m_writes.size()) {
        m_failed = true;
        return false;
    }
    const Write &w = m_writes[m_next];
    const bool same = w.kind == kind && sameText(w.key, key) && sameText(w.section, section)
                      && (kind == Kind::Text ? sameText(w.text, text) : w.bits == bits);
    if (!same) {
        m_failed = true;
        return false;
    }
    ++m_next;
    return true;
}

void clsIniWriteCheck::Record(const QString &section, const QString &key, Kind kind, quint64 bits,
                              const QString &text, bool ok)
{
    Write w;
    w.section = section;
    w.key = key;
    w.kind = kind;
    // Only the member that Check compares for this kind is filled.
    if (kind == Kind::Text)
        w.text = text;
    else
        w.bits = bits;
    m_writes.push_back(std::move(w));
    if (!ok)
        m_failed = true;
}
