#pragma once

// An ordered list of owned items, each under a text key (Key, compared
// exactly), in which the item at position i (from 1) has Index i. The
// sensor register and the folder lists are built on it; each adds its own
// Add, Remove and file access.

#include "core/clsOwnedList.h"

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
        myRenumberIndex();
    }

    void myRenumberIndex() { m_list.template Renumber<qint32>(); }

    Storage &myItems() { return m_list.Items(); }
    const Storage &myItems() const { return m_list.Items(); }

private:
    clsOwnedList<T> m_list;
};
