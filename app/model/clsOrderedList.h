#pragma once

// An ordered list of owned items, each under a text key (Key, compared
// exactly), in which the item at position i (from 1) has Index i. The
// sensor register and the folder lists are built on it; each adds its own
// Add, Remove and file access.
//
// Keys are found through a hash index, not by walking the list. The index
// is made again on the next lookup after anything reached the items
// through the writable myItems() (a subclass inserting, moving or
// regrouping them), and items appended since the last lookup join it then,
// so a key given to an item right after myAppend is found. An item keeps
// its key while it is in the list; a hit whose item no longer has that key
// makes the index again.

#include "core/clsOwnedList.h"

#include <QHash>
#include <QString>

#include <memory>
#include <utility>

template <class T, QString (T::*Key)() const>
class clsOrderedList
{
public:
    using Storage = typename clsOwnedList<T>::Storage;
    using const_iterator = typename clsOwnedList<T>::const_iterator;

    qint32 Count() const { return m_list.Count(); }

    // nullptr for a key or position (1-based) that is not in the list.
    T *Item(const QString &key) const { return m_list.At(myPosition(key) + 1); }
    T *Item(qint32 index) const { return m_list.At(index); }

    // Moves the item one place up (down), past its neighbour; the first
    // (last) item and a key that is not in the list are left alone.
    void SortUp(const QString &key)
    {
        const qint32 pos = myPosition(key);
        if (pos <= 0)
            return;
        std::swap(myItems()[size_t(pos)], myItems()[size_t(pos - 1)]);
        myRenumberIndex();
    }
    void SortDown(const QString &key)
    {
        const qint32 pos = myPosition(key);
        if (pos < 0 || pos >= Count() - 1)
            return;
        std::swap(myItems()[size_t(pos)], myItems()[size_t(pos + 1)]);
        myRenumberIndex();
    }

    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

protected:
    // 0-based position of the key, -1 when it is not in the list.
    qint32 myPosition(const QString &key) const
    {
        const Storage &items = m_list.Items();
        for (int attempt = 0; attempt < 2; ++attempt) {
            myIndexUpToDate();
            const auto it = m_index.constFind(key);
            if (it == m_index.cend())
                return -1;
            const qint32 pos = it.value();
            if (size_t(pos) < items.size() && (items[size_t(pos)].get()->*Key)() == key)
                return pos;
            m_indexStale = true;
        }
        // Not reached: a freshly made index always holds what it finds.
        for (size_t i = 0; i < items.size(); ++i)
            if ((items[i].get()->*Key)() == key)
                return static_cast<qint32>(i);
        return -1;
    }

    // Appends the item at the end and gives it Index Count.
    T *myAppend(std::unique_ptr<T> item)
    {
        T *p = m_list.Append(std::move(item));
        p->setIndex(Count());
        return p;
    }

    // Removes the item at the 0-based position and renumbers the rest.
    void myEraseAt(qint32 pos)
    {
        m_list.RemoveAt(pos + 1);
        m_indexStale = true;
        myRenumberIndex();
    }

    void myRenumberIndex() { m_list.template Renumber<qint32>(); }

    // The caller may reorder, insert or remove: the key index is made again
    // on the next lookup.
    Storage &myItems()
    {
        m_indexStale = true;
        return m_list.Items();
    }
    const Storage &myItems() const { return m_list.Items(); }

private:
    // Brings the index up to the list: made anew when stale, else the items
    // appended since the last lookup are added. The first item of a key
    // holds it.
    void myIndexUpToDate() const
    {
        const Storage &items = m_list.Items();
        if (m_indexStale) {
            m_index.clear();
            m_index.reserve(qsizetype(items.size()));
            m_indexed = 0;
            m_indexStale = false;
        }
        for (; m_indexed < items.size(); ++m_indexed) {
            const QString k = (items[m_indexed].get()->*Key)();
            if (!m_index.contains(k))
                m_index.insert(k, qint32(m_indexed));
        }
    }

    clsOwnedList<T> m_list;
    mutable QHash<QString, qint32> m_index;   // key -> 0-based position
    mutable size_t m_indexed = 0;             // items [0, m_indexed) are in m_index
    mutable bool m_indexStale = false;
};
