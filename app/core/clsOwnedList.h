#pragma once

// An ordered list of objects that the list owns, reached by 1-based
// position and walked in order as plain pointers. The collections of the
// model (logger links, channel mappings, monitored values, ...) keep their
// entries in one and add their own keys, numbering and ordering on top.

#include <QtGlobal>

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class clsOwnedList
{
public:
    using Storage = std::vector<std::unique_ptr<T>>;

    clsOwnedList() = default;
    clsOwnedList(const clsOwnedList &) = delete;
    clsOwnedList &operator=(const clsOwnedList &) = delete;

    qint32 Count() const { return qint32(m_items.size()); }
    bool IsValidPosition(qint32 position) const { return position >= 1 && position <= Count(); }
    // The entry at a 1-based position, or nullptr when there is none.
    T *At(qint32 position) const { return IsValidPosition(position) ? m_items[size_t(position - 1)].get() : nullptr; }
    T *Last() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    T *Append(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    // Inserts before the entry at 0-based index (Count() appends).
    T *InsertAt(qsizetype index, std::unique_ptr<T> item)
    {
        return m_items.insert(m_items.begin() + index, std::move(item))->get();
    }
    // Removes the entry at a 1-based position; the position must be valid.
    void RemoveAt(qint32 position) { m_items.erase(m_items.begin() + (position - 1)); }
    void Clear() { m_items.clear(); }
    // Room for n entries in all, so that a load of a known number of them
    // grows the list once (at most kMaxReserved, whatever a file says).
    void Reserve(qint32 n) { m_items.reserve(size_t(qBound(0, n, kMaxReserved))); }
    static constexpr qint32 kMaxReserved = 4096;

    // Every entry's 1-based position through setIndex (for lists whose
    // entries carry their position).
    template <class IndexType>
    void Renumber()
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            m_items[i]->setIndex(IndexType(i + 1));
    }

    // The entries themselves, for searching and reordering.
    Storage &Items() { return m_items; }
    const Storage &Items() const { return m_items; }

    class const_iterator
    {
    public:
        using Inner = typename Storage::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T *;
        using difference_type = std::ptrdiff_t;
        using pointer = T *const *;
        using reference = T *;

        explicit const_iterator(Inner it) : m_it(it) {}
        T *operator*() const { return m_it->get(); }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    Storage m_items;
};
