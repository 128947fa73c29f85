#pragma once

// The intervals of one data file counted by length: one item per distinct
// interval, kept in ascending order of DateSpan.

#include "mainwindow/clsDateSpanItem.h"

#include <vector>

class clsDateSpanItems
{
public:
    // Counts one occurrence of the interval: the item of that length gets
    // one more, or a new item with count 1 goes before the first longer one.
    void Add(qint32 span);
    void Clear() { m_items.clear(); }
    qint32 Count() const { return qint32(m_items.size()); }

    // Ascending DateSpan.
    std::vector<clsDateSpanItem>::const_iterator begin() const { return m_items.cbegin(); }
    std::vector<clsDateSpanItem>::const_iterator end() const { return m_items.cend(); }

private:
    std::vector<clsDateSpanItem> m_items;
};
