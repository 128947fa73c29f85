#pragma once

// The channel mappings of one logger link, in order. Each mapping is keyed
// "NUM" followed by its measuring point, so a point has at most one mapping
// per link. Index of every mapping equals its 1-based position.

#include "import/clsLinkCh.h"

#include <QString>

#include <memory>
#include <vector>

class clsLinkChs
{
public:
    clsLinkChs() = default;
    clsLinkChs(const clsLinkChs &) = delete;
    clsLinkChs &operator=(const clsLinkChs &) = delete;

    // A new mapping of that point from channel 1, or nullptr (and no change)
    // when the point is already mapped.
    clsLinkCh *Add(qint32 lngLinkSensNum);
    // By 1-based position or by key; a missing entry throws KvError.
    void Remove(qint32 position);
    void Remove(const QString &key);
    void RemoveFromSensNum(qint32 lngSensNum);
    void Clear();
    // By 1-based position or by key; nullptr when missing.
    clsLinkCh *Item(qint32 position) const;
    clsLinkCh *Item(const QString &key) const;
    clsLinkCh *ItemFromSensNum(qint32 lngSensNum) const;
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    // Ascending measuring point; equal points keep their order.
    void SortByLinkSensNum();

    static QString KeyOf(qint32 lngSensNum);

    class const_iterator
    {
    public:
        using Inner = std::vector<std::unique_ptr<clsLinkCh>>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        clsLinkCh *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    qsizetype myFindKey(const QString &key) const;
    void myRenumber();

    std::vector<std::unique_ptr<clsLinkCh>> m_items;
};
