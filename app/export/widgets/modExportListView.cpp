/*
 * Creates the flat, read-only lists of the export windows and translates between items and row
 * positions. gExportListSelectedRow returns a position that gExportListRow and
 * gExportListSelectRow accept, including 0 for no row.
 */
#include "export/widgets/modExportListView.h"

#include "core/modScreenUnits.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget *gNewExportListView(QWidget *parent, bool multiSelect,
                                std::initializer_list<std::pair<const char *, int>> columns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("cLView"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(16, 16));
    list->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const auto &c : columns)
        titles << QString::fromUtf8(c.first);
    list->setHeaderLabels(titles);
    int i = 0;
    // Twips are 1/1440 inch, so a width of 1500 is about 100 pixels at 96 dpi. A hidden column
    // keeps its index.
    for (const auto &c : columns) {
        if (c.second == 0)
            list->setColumnHidden(i, true);
        else
            list->header()->resizeSection(i, gTwipsToPixels(c.second, list->logicalDpiX()));
        ++i;
    }
    return list;
}

QTreeWidgetItem *gExportListRow(QTreeWidget *list, qint32 row)
{
    return row >= 1 && row <= list->topLevelItemCount() ? list->topLevelItem(row - 1) : nullptr;
}

qint32 gExportListSelectedRow(QTreeWidget *list)
{
    // With several rows selected, the one selectedItems lists first counts.
    const QList<QTreeWidgetItem *> sel = list->selectedItems();
    if (sel.isEmpty())
        return 0;
    return qint32(list->indexOfTopLevelItem(sel.first())) + 1;
}

void gExportListSelectRow(QTreeWidget *list, qint32 row)
{
    list->clearSelection();
    QTreeWidgetItem *item = gExportListRow(list, row);
    // With the view at its end, the later scroll to a row above moves up just until that row shows
    // at the top. For position 0 the list stays at its end.
    if (list->topLevelItemCount() > 0)
        list->scrollToItem(list->topLevelItem(list->topLevelItemCount() - 1));
    if (!item)
        return;
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}
