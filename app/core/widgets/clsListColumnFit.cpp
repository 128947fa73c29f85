#include "core/widgets/clsListColumnFit.h"

#include "core/widgets/clsWindowFit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

constexpr const char *kFitted = "kvColumnsFitted";
constexpr const char *kOwnColumns = "kvOwnColumns";
constexpr const char *kEditWatched = "kvPathEditWatched";
// On a list's header: the width the texts of its stretched last column
// need, and whether its size is watched for it.
constexpr const char *kLastNeed = "kvLastColumnNeed";
constexpr const char *kHeaderWatched = "kvHeaderWatched";
// Rows looked at for a column's texts (a tree's rows at every level, in
// order): a long list is measured in a bounded time.
constexpr int kMeasuredRows = 1000;
// The room QLineEdit keeps between its contents rectangle and its text.
constexpr int kEditHMargin = 2;

// The option the view paints its cells with (its font, icon size, elide
// mode, locale and features), taken from the view itself.
struct ViewOption : QAbstractItemView
{
    using QAbstractItemView::initViewItemOption;
};

struct EditOption : QLineEdit
{
    using QLineEdit::initStyleOption;
};

QStyleOptionViewItem viewOption(const QAbstractItemView *view)
{
    QStyleOptionViewItem opt;
    (view->*(&ViewOption::initViewItemOption))(&opt);
    return opt;
}

int lastShownSection(const QHeaderView *header)
{
    for (int v = header->count() - 1; v >= 0; --v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            return header->logicalIndex(v);
    return -1;
}

int othersWidth(const QHeaderView *header, int except)
{
    int sum = 0;
    for (int c = 0; c < header->count(); ++c)
        if (c != except && !header->isSectionHidden(c))
            sum += header->sectionSize(c);
    return sum;
}

// The stretched last column of a list fills what the others leave; where
// that is less than its texts need, it keeps their width instead (and the
// list scrolls), until there is room again.
void keepLastColumn(QHeaderView *header)
{
    const int need = header->property(kLastNeed).toInt();
    const int last = lastShownSection(header);
    if (need <= 0 || last < 0)
        return;
    if (othersWidth(header, last) + need > header->width()) {
        header->setStretchLastSection(false);
        if (header->sectionSize(last) < need)
            header->resizeSection(last, need);
    } else if (!header->stretchLastSection()) {
        header->resizeSection(last, need);
        header->setStretchLastSection(true);
    }
}

// The lists: tree and table views with a header.
QHeaderView *headerOf(QAbstractItemView *view)
{
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->isHeaderHidden() ? nullptr : tree->header();
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader()->isHidden() ? nullptr : table->horizontalHeader();
    return nullptr;
}

struct Row
{
    QModelIndex index;   // column 0 of the row
    int depth = 0;
};

// The rows a fit measures: the first ones, a tree's children after their
// parent.
std::vector<Row> measuredRows(const QAbstractItemView *view)
{
    std::vector<Row> rows;
    const QAbstractItemModel *model = view->model();
    const bool tree = qobject_cast<const QTreeView *>(view) != nullptr;
    std::vector<Row> stack{{view->rootIndex(), -1}};
    while (!stack.empty() && int(rows.size()) < kMeasuredRows) {
        const Row parent = stack.back();
        stack.pop_back();
        if (parent.depth >= 0)
            rows.push_back(parent);
        if (parent.depth >= 0 && !tree)
            continue;
        const int n = model->rowCount(parent.index);
        for (int r = n - 1; r >= 0; --r)
            stack.push_back({model->index(r, 0, parent.index), parent.depth + 1});
    }
    return rows;
}

struct Column
{
    int logical;
    int need;
    bool paths;
};

// Whether the list's last shown column fills what the others leave.
bool isStretched(const QHeaderView *header)
{
    return (header->stretchLastSection() || header->property(kLastNeed).isValid()) && lastShownSection(header) >= 0;
}

// The columns a fit sizes (those the user may size, and a stretched last
// one) with the width their header and texts need.
std::vector<Column> measuredColumns(const QAbstractItemView *view, const QHeaderView *header)
{
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const int lastShown = lastShownSection(header);
    const bool stretched = isStretched(header);
    const std::vector<Row> rows = measuredRows(view);
    std::vector<Column> columns;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const bool last = stretched && c == lastShown;
        if (!last && header->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        Column col{c, header->sectionSizeHint(c), false};
        for (const Row &row : rows) {
            const QModelIndex index = row.index.siblingAtColumn(c);
            if (!index.isValid())
                continue;
            col.paths = col.paths || clsListColumnFit::LooksLikePath(index.data(Qt::DisplayRole).toString());
            int w = clsListColumnFit::CellNeed(view, index);
            if (tree && c == tree->treePosition())
                w += tree->indentation() * (row.depth + (tree->rootIsDecorated() ? 1 : 0));
            col.need = std::max(col.need, w);
        }
        columns.push_back(col);
    }
    return columns;
}

bool layoutHolds(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item && item->widget() == w)
            return true;
        if (const QLayout *inner = item ? item->layout() : nullptr; inner && layoutHolds(inner, w))
            return true;
    }
    return false;
}

// A list whose width its parent's layout gives it.
bool isLaidOut(const QWidget *view)
{
    const QWidget *parent = view->parentWidget();
    return parent && parent->layout() && layoutHolds(parent->layout(), view);
}

// The window's minimum size hint once the layouts from the list up have
// taken a change of its minimum (a nested layout keeps what it measured
// until it is activated).
int windowMinimumWidth(QWidget *window, QWidget *view)
{
    for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
        if (w->layout())
            w->layout()->activate();
        if (w == window)
            break;
    }
    return window->minimumSizeHint().width();
}

bool isFixedSize(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize();
}

QRect editTextRect(const QLineEdit *edit, QStyleOptionFrame &opt)
{
    (edit->*(&EditOption::initStyleOption))(&opt);
    QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    r = r.marginsRemoved(edit->textMargins());
    return r.adjusted(kEditHMargin, 0, -kEditHMargin, 0);
}

// The line of a box that its text may take: the box keeps a pixel for its
// cursor and room for its font's overhang beside the text, and scrolls the
// text where it needs more.
struct EditLine
{
    QRect rect;
    int room = 0;
};

EditLine editLine(const QLineEdit *edit, QStyleOptionFrame &opt)
{
    const QFontMetrics fm = edit->fontMetrics();
    EditLine line;
    line.rect = editTextRect(edit, opt);
    line.room = line.rect.width() - std::max(0, -fm.minLeftBearing()) - std::max(0, -fm.minRightBearing()) - 1;
    return line;
}

// Whether the text holds an absolute path (alone, or in a message).
bool holdsPath(const QString &text)
{
    static const QRegularExpression path(
        QStringLiteral(R"((^|[\s「『（(\["'])(/|~/|[A-Za-z]:[\\/]|\\\\)[^\s」』）)\]"']*[\\/])"));
    return path.match(text).hasMatch();
}

// A text box of the window's own (not the editor inside a drop-down list or
// a spin box).
bool isOwnEdit(const QLineEdit *edit)
{
    const QWidget *p = edit->parentWidget();
    return !qobject_cast<const QComboBox *>(p) && !qobject_cast<const QAbstractSpinBox *>(p);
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

bool clsListColumnFit::LooksLikePath(const QString &text)
{
    // An absolute path: "/…", "~/…", "C:\…" or "\\server\…", with a folder
    // in it. (A date such as "2026/12/24" is no path.)
    static const QRegularExpression absolute(QStringLiteral(R"(^(/|~/|[A-Za-z]:[\\/]|\\\\)[^\n]*[\\/])"));
    return absolute.match(text).hasMatch();
}

void clsListColumnFit::ShowWholeTextTips(QAbstractItemView *view)
{
    // (a filter installed twice is called once)
    view->viewport()->installEventFilter(&Instance());
}

void clsListColumnFit::KeepOwnColumns(QAbstractItemView *view)
{
    view->setProperty(kOwnColumns, true);
}

bool clsListColumnFit::HasOwnColumns(const QAbstractItemView *view)
{
    return view->property(kOwnColumns).toBool();
}

int clsListColumnFit::CellNeed(const QAbstractItemView *view, const QModelIndex &index)
{
    const QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
    if (!delegate)
        return 0;
    int need = delegate->sizeHint(viewOption(view), index).width();
    // A table's cell ends a grid line before its column does.
    if (const auto *table = qobject_cast<const QTableView *>(view); table && table->showGrid())
        need += 1;
    return need;
}

void clsListColumnFit::FitWindowLists(QWidget *window)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->property(kFitted).toBool() || view->window() != window || qobject_cast<QHeaderView *>(view))
            continue;
        view->viewport()->installEventFilter(&Instance());
        // A list on a page not shown yet is fitted when it shows, at the
        // size it has then.
        if (view->isVisible()) {
            view->setProperty(kFitted, true);
            FitColumns(view);
        } else {
            view->installEventFilter(&Instance());
        }
    }
    // Lists narrower than their columns widen themselves and the window,
    // those on pages not shown yet too (the room of a page is kept while
    // it is hidden). A dialog is centred on its owner after this, at its
    // new size.
    WidenLists(window, window->findChildren<QAbstractItemView *>(), false);
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->property(kEditWatched).toBool() || !isOwnEdit(edit))
            continue;
        edit->setProperty(kEditWatched, true);
        edit->installEventFilter(&Instance());
        // A read-only box shows messages and paths as wide as they are (up
        // to a limit): it grows to a new text as it did to its first.
        connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (!edit->isReadOnly() || !edit->isVisible())
                return;
            QTimer::singleShot(0, edit, [edit] {
                clsWindowFit::FitWindow(edit->window());
                clsWindowFit::KeepOnScreen(edit->window());
            });
        });
    }
}

void clsListColumnFit::FitColumns(QAbstractItemView *view)
{
    QHeaderView *header = headerOf(view);
    if (!header || !view->model() || HasOwnColumns(view))
        return;
    const int room = std::max(view->viewport()->width(), view->width() - 2 * view->frameWidth());
    const int lastShown = lastShownSection(header);
    const bool stretched = isStretched(header);
    std::vector<Column> columns = measuredColumns(view, header);

    // Texts first, whole; then the paths, in what the list has left (at
    // least half of it), shortened in their middle where that is less.
    bool paths = false;
    for (int pass = 0; pass < 2; ++pass)
        for (Column &col : columns) {
            if (col.paths != (pass == 1))
                continue;
            int need = col.need;
            if (col.paths) {
                paths = true;
                need = std::min(need, std::max(room / 2, room - othersWidth(header, col.logical)));
            }
            if (stretched && col.logical == lastShown) {
                header->setProperty(kLastNeed, need);
                // A stretched column is never narrower than it was when
                // it began to stretch: it begins at its texts' width.
                if (header->stretchLastSection()) {
                    header->setStretchLastSection(false);
                    header->resizeSection(col.logical, need);
                    header->setStretchLastSection(true);
                }
                continue;
            }
            if (need > header->sectionSize(col.logical))
                header->resizeSection(col.logical, need);
        }
    if (stretched && !header->property(kHeaderWatched).toBool()) {
        header->setProperty(kHeaderWatched, true);
        header->installEventFilter(&Instance());
        connect(header, &QHeaderView::sectionResized, header, [header](int logical) {
            if (logical != lastShownSection(header))
                keepLastColumn(header);
        });
    }
    if (stretched)
        keepLastColumn(header);
    if (paths)
        view->setTextElideMode(Qt::ElideMiddle);
}

int clsListColumnFit::WidthNeed(const QAbstractItemView *view)
{
    const QHeaderView *header = headerOf(const_cast<QAbstractItemView *>(view));
    if (!header || !view->model() || HasOwnColumns(view))
        return 0;
    const int lastShown = lastShownSection(header);
    const bool stretched = isStretched(header);
    const std::vector<Column> columns = measuredColumns(view, header);
    int sum = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const bool last = stretched && c == lastShown;
        int w = last ? header->sectionSizeHint(c) : header->sectionSize(c);
        const auto col = std::find_if(columns.begin(), columns.end(), [c](const Column &m) { return m.logical == c; });
        // A column of paths shortens them to the list's width.
        if (col != columns.end() && !col->paths)
            w = std::max(w, col->need);
        sum += w;
    }
    int need = sum + 2 * view->frameWidth();
    // The vertical scroll bar takes its room from the columns where the
    // rows are more than the list shows (or may be, in a list not laid
    // out yet).
    const QScrollBar *bar = view->verticalScrollBar();
    bool scrolls = view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    if (view->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded) {
        const int rows = view->model()->rowCount(view->rootIndex());
        if (rows > 0 && (bar->isVisible() || !view->isVisible())) {
            scrolls = true;
        } else if (rows > 0) {
            const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
            const QAbstractItemDelegate *delegate = view->itemDelegateForIndex(first);
            const int rowHeight = delegate ? delegate->sizeHint(viewOption(view), first).height() : 0;
            scrolls = qint64(rows) * rowHeight > view->viewport()->height();
        }
    }
    if (scrolls)
        need += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    return need;
}

bool clsListColumnFit::WidenLists(QWidget *window, const QList<QAbstractItemView *> &views, bool keepCentre)
{
    const QScreen *screen = window->screen();
    // (the main windows keep the size and place of their own rules)
    if (!screen || !window->layout() || qobject_cast<QMainWindow *>(window)
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const int frameExtra = window->frameGeometry().width() - window->width();
    const int avail = screen->availableGeometry().width() - frameExtra;
    struct Widened
    {
        QAbstractItemView *view;
        int minimum;
    };
    std::vector<Widened> widened;
    for (QAbstractItemView *view : views) {
        if (view->window() != window || !isLaidOut(view) || isFixedSize(view))
            continue;
        const int need = WidthNeed(view);
        // (a list not shown yet is as wide as its minimum)
        const int has =
            view->isVisible() ? view->width() : std::max(view->minimumWidth(), view->minimumSizeHint().width());
        if (need <= has || need <= view->minimumWidth())
            continue;
        const int minimum = view->minimumWidth();
        const int windowNeed = windowMinimumWidth(window, view);
        view->setMinimumWidth(std::min(need, view->maximumWidth()));
        const int widenedNeed = windowMinimumWidth(window, view);
        // Within the screen: what the window would need beyond it is taken
        // off the list again.
        const int beyond = widenedNeed - std::max(avail, window->width());
        if (beyond > 0)
            view->setMinimumWidth(std::max(minimum, view->minimumWidth() - beyond));
        // A list on a hidden page whose room the window does not keep is
        // widened when it shows.
        if (!view->isVisible() && widenedNeed == windowNeed)
            view->setMinimumWidth(minimum);
        windowMinimumWidth(window, view);
        if (view->minimumWidth() > minimum)
            widened.push_back({view, minimum});
        else
            view->setMinimumWidth(minimum);
    }
    if (widened.empty())
        return false;
    const QSize before = window->size();
    clsWindowFit::FitWindow(window);
    // A window the user may size keeps no minimum of it: it may be made
    // narrower again (and its lists scroll).
    if (!isFixedSize(window)) {
        window->layout()->activate();
        for (const Widened &w : widened)
            w.view->setMinimumWidth(w.minimum);
    }
    const QSize grown = window->size() - before;
    if (keepCentre && grown.width() > 0 && qobject_cast<QDialog *>(window) && window->isVisible())
        window->move(window->pos() - QPoint(grown.width() / 2, 0));
    QTimer::singleShot(0, window, [window] { clsWindowFit::KeepOnScreen(window); });
    return true;
}

bool clsListColumnFit::ShowsShortened(const QLineEdit *edit)
{
    if (edit->echoMode() != QLineEdit::Normal || (edit->hasFocus() && !edit->isReadOnly())
        || !holdsPath(edit->text()))
        return false;
    QStyleOptionFrame opt;
    return edit->fontMetrics().horizontalAdvance(edit->text()) > editLine(edit, opt).room;
}

bool clsListColumnFit::myEditEvent(QLineEdit *edit, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        if (!ShowsShortened(edit))
            return false;
        QStyleOptionFrame opt;
        const EditLine line = editLine(edit, opt);
        const QRect r = line.rect;
        QPainter p(edit);
        edit->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, edit);
        const QPalette::ColorGroup group = !edit->isEnabled()       ? QPalette::Disabled
                                           : edit->isActiveWindow() ? QPalette::Active
                                                                    : QPalette::Inactive;
        p.setPen(edit->palette().color(group, QPalette::Text));
        p.setFont(edit->font());
        p.setClipRect(r);
        // the line where the box itself puts its text
        const QFontMetrics fm = edit->fontMetrics();
        int top = r.top() + (r.height() - fm.height() + 1) / 2;
        if (edit->alignment() & Qt::AlignTop)
            top = r.top();
        else if (edit->alignment() & Qt::AlignBottom)
            top = r.bottom() + 1 - fm.height();
        const QString shown = fm.elidedText(edit->text(), Qt::ElideMiddle, line.room);
        p.drawText(QRect(r.left(), top, r.width(), fm.height()), Qt::AlignLeft | Qt::AlignTop, shown);
        return true;
    }
    case QEvent::ToolTip: {
        if (!edit->toolTip().isEmpty() || !ShowsShortened(edit))
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), edit->text(), edit);
        return true;
    }
    default:
        return false;
    }
}

bool clsListColumnFit::myCellToolTip(QObject *watched, QEvent *event)
{
    auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (!view)
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = view->indexAt(help->pos());
    if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = view->visualRect(index);
    if (text.isEmpty() || CellNeed(view, index) <= cell.width())
        return false;
    QToolTip::showText(help->globalPos(), text, view->viewport(), cell);
    return true;
}

bool clsListColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched))
        return myEditEvent(edit, event);
    if (auto *header = qobject_cast<QHeaderView *>(watched)) {
        if (event->type() == QEvent::Resize)
            keepLastColumn(header);
        return false;
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(watched)) {
        if (event->type() == QEvent::Show && !view->property(kFitted).toBool()) {
            view->setProperty(kFitted, true);
            FitColumns(view);
            WidenLists(view->window(), {view});
        }
        return false;
    }
    if (event->type() == QEvent::ToolTip)
        return myCellToolTip(watched, event);
    return false;
}
