#pragma once

// The measuring points of one sensor, in order; the point at position i has
// Index i. The list owns its points: a removed point is destroyed, so
// callers hold the pointers Item and Add give only while the point is in
// the list.

#include "core/clsOwnedList.h"
#include "model/clsChangeStamp.h"
#include "model/clsSensorPart.h"

#include <memory>
#include <vector>

class clsSensorParts
{
public:
    clsSensorParts() = default;
    clsSensorParts(const clsSensorParts &) = delete;
    clsSensorParts &operator=(const clsSensorParts &) = delete;

    // Appends a point with the initial values and Index = the new Count.
    clsSensorPart *Add();
    qint32 Count() const { return qint32(m_parts.size()); }
    // Removes the point at a 1-based position and renumbers the rest; an
    // invalid position is ignored.
    void Remove(qint32 varIndex);
    void Clear();
    // Room for n points in all (see clsOwnedList::Reserve).
    void Reserve(qint32 n) { m_parts.reserve(size_t(qBound(0, n, clsOwnedList<clsSensorPart>::kMaxReserved))); }
    // The point at a 1-based position, or nullptr.
    clsSensorPart *Item(qint32 varIndex) const;
    // Changes when a point is added or removed (each point has its own).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

    // Iteration in list order (yields clsSensorPart*).
    class const_iterator
    {
    public:
        using Base = std::vector<std::unique_ptr<clsSensorPart>>::const_iterator;
        explicit const_iterator(Base it) : m_it(it) {}
        clsSensorPart *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
    private:
        Base m_it;
    };
    const_iterator begin() const { return const_iterator(m_parts.begin()); }
    const_iterator end() const { return const_iterator(m_parts.end()); }

private:
    std::vector<std::unique_ptr<clsSensorPart>> m_parts;
    clsChangeStamp m_stamp;
};
