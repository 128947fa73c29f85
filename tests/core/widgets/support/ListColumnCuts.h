#pragma once

// The list columns of a window that are narrower than what their texts need
// as the view paints them: the header's text (sectionSizeHint) and the
// widest cell with the style's margins, its icon and its row's font
// (sizeHintForColumn, which asks the item delegate and the style). A column
// of paths may be narrower when its list shortens texts in their middle.

#include "core/widgets/clsListColumnFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTreeView>

inline QStringList gListColumnCuts(QWidget *window)
{
    QStringList cut;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(window) || view->window() != window || !view->model()
            || clsListColumnFit::HasOwnColumns(view))
            continue;
        QHeaderView *header = nullptr;
        if (auto *tree = qobject_cast<QTreeView *>(view); tree && !tree->isHeaderHidden())
            header = tree->header();
        else if (auto *table = qobject_cast<QTableView *>(view); table && !table->horizontalHeader()->isHidden())
            header = table->horizontalHeader();
        if (!header)
            continue;
        const QAbstractItemModel *model = view->model();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int need = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
            const int has = header->sectionSize(c);
            if (has >= need)
                continue;
            bool paths = false;
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                paths = paths
                     || clsListColumnFit::LooksLikePath(model->index(r, c, view->rootIndex()).data().toString());
            if (paths && view->textElideMode() == Qt::ElideMiddle)
                continue;
            cut << QStringLiteral("%1/%2 column %3 \"%4\": needs %5, has %6")
                       .arg(window->objectName(), view->objectName())
                       .arg(c)
                       .arg(model->headerData(c, Qt::Horizontal).toString())
                       .arg(need)
                       .arg(has);
        }
    }
    return cut;
}
