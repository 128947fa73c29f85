#pragma once

// An ordered list of owned items, each under a text key (Key, compared
// exactly), in which the item at position i (from 1) has Index i. The
// sensor register and the folder lists are built on it; each adds its own
// Add, Remove and file access.

#include <QString>

#include <memory>
#include <utility>
#include <vector>

template <class T, QString (T::*Key)() const>
class clsOrderedList
{
public:
    using Storage = std::vector<std::unique_ptr<T>>;

    // Walks the items in list order as T pointers.
    class const_iterator
    {
    public:
        explicit const_iterator(typename Storage::const_iterator it) : m_it(it) {}
        T *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        typename Storage::const_iterator m_it;
    };

    qint32 Count() const { return static_cast<qint32>(m_items.size()); }

    // nullptr for a key or position (1-based) that is not in the list.
    T *Item(const QString &key) const
    {
        const qint32 pos = myPosition(key);
        return pos < 0 ? nullptr : m_items[size_t(pos)].get();
    }
    T *Item(qint32 index) const
    {
        if (index < 1 || index > Count())
            return nullptr;
        return m_items[size_t(index - 1)].get();
    }

    // Moves the item one place up (down), past its neighbour; the first
    // (last) item and a key that is not in the list are left alone.
    void SortUp(const QString &key)
    {
        const qint32 pos = myPosition(key);
        if (pos <= 0)
            return;
        std::swap(m_items[size_t(pos)], m_items[size_t(pos - 1)]);
        myRenumberIndex();
    }
    void SortDown(const QString &key)
    {
        const qint32 pos = myPosition(key);
        if (pos < 0 || pos >= Count() - 1)
            return;
        std::swap(m_items[size_t(pos)], m_items[size_t(pos + 1)]);
        myRenumberIndex();
    }

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

protected:
    clsOrderedList() = default;
    ~clsOrderedList() = default;
    clsOrderedList(clsOrderedList &&) noexcept = default;
    clsOrderedList &operator=(clsOrderedList &&) noexcept = default;

    // 0-based position of the key, -1 when it is not in the list.
    qint32 myPosition(const QString &key) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if ((m_items[i].get()->*Key)() == key)
                return static_cast<qint32>(i);
        return -1;
    }

    // Appends the item at the end and gives it Index Count.
    T *myAppend(std::unique_ptr<T> item)
    {
        T *p = item.get();
        m_items.push_back(std::move(item));
        p->setIndex(Count());
        return p;
    }

    // Removes the item at the 0-based position and renumbers the rest.
    void myEraseAt(qint32 pos)
    {
        m_items.erase(m_items.begin() + pos);
        myRenumberIndex();
    }

    void myRenumberIndex()
    {
        qint32 i = 0;
        for (auto &item : m_items)
            item->setIndex(++i);
    }

    Storage m_items;
};
