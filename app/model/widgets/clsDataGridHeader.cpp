/*
 * Skips measuring the header's texts when its breadth is pinned: equal minimum and maximum width
 * (vertical) or height (horizontal) mark a fixed breadth, and otherwise the base class answers.
 */
#include "model/widgets/clsDataGridHeader.h"

clsDataGridHeader::clsDataGridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    // as the table's own headers
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize clsDataGridHeader::sizeHint() const
{
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return QSize(minimumWidth(), defaultSectionSize());
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return QSize(defaultSectionSize(), minimumHeight());
    return QHeaderView::sizeHint();
}
