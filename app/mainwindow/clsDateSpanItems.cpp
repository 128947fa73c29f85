/*
 * Keeps the counts sorted by binary search: with 10 and 60 stored, adding 30 inserts it between
 * them.
 */
#include "mainwindow/clsDateSpanItems.h"

#include <algorithm>

void clsDateSpanItems::Add(qint32 span)
{
    auto it = std::lower_bound(m_items.begin(), m_items.end(), span,
                               [](const clsDateSpanItem &item, qint32 v) { return item.DateSpan < v; });
    if (it != m_items.end() && it->DateSpan == span) {
        ++it->Nums;
        return;
    }
    m_items.insert(it, clsDateSpanItem{span, 1});
}
