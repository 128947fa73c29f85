#pragma once

// The name index of a parsed settings file: section name -> the first
// section of that name (SectionIndex) and (section, key name) -> the first
// line of that key in the section (KeyIndex), each an open-addressed table
// of slots that carry their hash (OpenTable). A table holds no text: its
// slots point into the document's sections and lines, which it is given at
// each call, and names match as clsIniNames.h says.
//
// Invariant: find gives what a look from the top of the document gives,
// the section (the key line) whose `first` mark is set for that name, or
// -1. The document keeps it: every section or key line it adds it tells
// the index (added, emplace), and every line it inserts before others
// (shiftFrom); a table is made from the `first` marks when first needed.

#include "core/clsIniNames.h"

#include <QStringView>

#include <cstddef>
#include <vector>

namespace KvIni {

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

// The hash of a key name (FoldHash, cut to 32 bits).
inline quint32 keyHash(QStringView trimmedName)
{
    return quint32(FoldHash::ofTrimmed(trimmedName));
}

// Whether a key line's name matches a trimmed name (`ascii`: whether that
// name is ASCII). Two ASCII names of other lengths never match, as FoldEq
// tells them.
template <typename Line>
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
    template <typename Lines, typename Sections>
    qsizetype find(int section, QStringView name, const Lines &lines, const Sections &sections) const
    {
        const QStringView trimmed = FoldHash::trimBlanksView(name);
        const qsizetype begin = sections[size_t(section)].begin, end = sections[size_t(section)].end;
        if (end - begin <= kLookedThrough) {
            const bool ascii = isAscii(trimmed);
            for (qsizetype li = begin; li < end; ++li) {
                const auto &l = lines[size_t(li)];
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
    template <typename Lines>
    void emplace(int section, qsizetype line, const Lines &lines)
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
    template <typename Lines>
    void insert(int section, qsizetype line, const Lines &lines) const
    {
        const QStringView name = lines[size_t(line)].name();
        m_table.insert(Slot{hashOf(section, keyHash(name)), section, qint32(line), false}, [&](const Slot &o) {
            return o.section == section && FoldEq()(lines[size_t(o.line)].name(), name);
        });
    }
    template <typename Lines, typename Sections>
    void build(const Lines &lines, const Sections &sections) const
    {
        m_built = true;
        size_t n = 0;
        for (const auto &l : lines)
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

} // namespace KvIni
