#include "core/widgets/clsListColumnFit.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr const char *kFitted = "kvColumnsFitted";
// Rows looked at for a column's texts (the first ones: a long list is
// measured in the time of a short one).
constexpr int kMeasuredRows = 200;
constexpr int kTextPadding = 12;

bool looksLikePath(const QString &text)
{
    return text.count(QLatin1Char('/')) >= 2 || text.count(QLatin1Char('\\')) >= 2;
}

// The lists: tree views with a header (the grids size their own columns).
QHeaderView *headerOf(QAbstractItemView *view)
{
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->isHeaderHidden() ? nullptr : tree->header();
    return nullptr;
}

} // namespace

clsListColumnFit &clsListColumnFit::Instance()
{
    static clsListColumnFit *s_instance = [] {
        auto *f = new clsListColumnFit;
        f->setParent(qApp);
        return f;
    }();
    return *s_instance;
}

void clsListColumnFit::FitWindowLists(QWidget *window)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->property(kFitted).toBool() || view->window() != window)
            continue;
        view->setProperty(kFitted, true);
        view->viewport()->installEventFilter(&Instance());
        FitColumns(view);
    }
}

void clsListColumnFit::FitColumns(QAbstractItemView *view)
{
    QHeaderView *header = headerOf(view);
    const QAbstractItemModel *model = view->model();
    if (!header || !model)
        return;
    const int room = std::max(view->viewport()->width(), view->width() - 2 * view->frameWidth());
    const int rows = std::min(model->rowCount(view->rootIndex()), kMeasuredRows);
    const QFontMetrics fm = view->fontMetrics();
    bool paths = false;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive
            || (header->stretchLastSection() && c == header->count() - 1))
            continue;
        int need = header->sectionSizeHint(c);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            paths = paths || looksLikePath(text);
            int w = fm.horizontalAdvance(text) + kTextPadding;
            if (!index.data(Qt::DecorationRole).isNull())
                w += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
            if (c == 0)
                if (auto *tree = qobject_cast<QTreeView *>(view))
                    w += tree->rootIsDecorated() ? tree->indentation() : 0;
            need = std::max(need, w);
        }
        need = std::min(need, room);
        if (need > header->sectionSize(c))
            header->resizeSection(c, need);
    }
    if (paths)
        view->setTextElideMode(Qt::ElideMiddle);
}

bool clsListColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (!view)
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = view->indexAt(help->pos());
    if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = view->visualRect(index);
    if (text.isEmpty() || view->fontMetrics().horizontalAdvance(text) + kTextPadding / 2 <= cell.width())
        return false;
    QToolTip::showText(help->globalPos(), text, view->viewport(), cell);
    return true;
}
