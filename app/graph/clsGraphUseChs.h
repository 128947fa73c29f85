#pragma once

// The channels of a graph in order; the channel at position i has Index i
// when the list numbers them (Add does).

#include "core/clsOwnedList.h"
#include "graph/clsGraphUseCh.h"

class clsGraphUseChs
{
public:
    using const_iterator = clsOwnedList<clsGraphUseCh>::const_iterator;

    // Appends a channel with its defaults and Index the new count.
    clsGraphUseCh *Add();
    void Clear() { m_list.Clear(); }
    qint32 Count() const { return m_list.Count(); }
    // The channel at a position (from 1), or nullptr.
    clsGraphUseCh *Item(qint32 index) const { return m_list.At(index); }

    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

private:
    clsOwnedList<clsGraphUseCh> m_list;
};
