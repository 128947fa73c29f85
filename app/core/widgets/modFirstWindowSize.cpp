/*
 * Works out how many pixels the toolbar and the list header each lack, takes the larger lack and
 * widens the window once by that much, reading the sizes from the live layout of a window already
 * on screen.
 */
#include "core/widgets/modFirstWindowSize.h"

#include "core/widgets/clsWindowHostAdapter.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

void gGrowToShowWhole(QWidget *window, const QToolBar *toolBar, const QTreeView *list)
{
    if (!window || !window->isVisible() || window->isMaximized() || window->isMinimized() || !window->screen())
        return;
    int extra = 0;
    if (toolBar && toolBar->isVisible() && toolBar->orientation() == Qt::Horizontal)
        // The hint of a tool bar is its length with every action shown.
        extra = std::max(extra, toolBar->sizeHint().width() - toolBar->width());
    if (list && list->isVisible() && !list->header()->isHidden()) {
        int room = list->viewport()->width();
        const QScrollBar *bar = list->verticalScrollBar();
        // A bar still hidden will take its width out of the viewport later: a 300 px viewport and
        // a 17 px bar leave 283, so a 320 px header lacks 37.
        if (!bar->isVisible() && list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            room -= bar->sizeHint().width();
        extra = std::max(extra, list->header()->length() - room);
    }
    if (extra <= 0)
        return;
    const QRect avail = window->screen()->availableGeometry();
    const QSize frameExtra = (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
    const int width = std::min(window->width() + extra, avail.width() - frameExtra.width());
    if (width <= window->width())
        return;
    window->resize(width, window->height());
    // Built from the new size and the frame measured before resizing, as frameGeometry() may lag
    // behind resize() on some window systems.
    const QRect frame(window->frameGeometry().topLeft(), window->size() + frameExtra);
    const QRect placed = clsWindowHostAdapter::PlaceOnScreen(frame, frameExtra, avail);
    if (placed.topLeft() != frame.topLeft())
        window->move(window->pos() + (placed.topLeft() - frame.topLeft()));
}
