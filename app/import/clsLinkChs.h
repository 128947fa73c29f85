#pragma once

// The channel mappings of one logger link, in order. Each mapping is keyed
// "NUM" followed by its measuring point, so a point has at most one mapping
// per link. Index of every mapping equals its 1-based position.

#include "core/clsOwnedList.h"
#include "import/clsLinkCh.h"
#include "model/clsChangeStamp.h"

#include <QString>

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
    // Room for n channels in all (see clsOwnedList::Reserve).
    void Reserve(qint32 n) { m_items.Reserve(n); }
    // By 1-based position or by key; nullptr when missing.
    clsLinkCh *Item(qint32 position) const;
    clsLinkCh *Item(const QString &key) const;
    clsLinkCh *ItemFromSensNum(qint32 lngSensNum) const;
    qint32 Count() const { return m_items.Count(); }
    // Ascending measuring point; equal points keep their order.
    void SortByLinkSensNum();

    static QString KeyOf(qint32 lngSensNum);

    // Changes when a mapping is added, removed or moved (each mapping has
    // its own).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

    using const_iterator = clsOwnedList<clsLinkCh>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    qsizetype myFindKey(const QString &key) const;
    qsizetype myFindPoint(qint32 point) const;

    clsOwnedList<clsLinkCh> m_items;
    clsChangeStamp m_stamp;
};
