#include "core/widgets/clsWindowFit.h"

#include "core/widgets/clsListColumnFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <climits>
#include <map>

namespace {

// The room kept between a grown control and the control it pushes aside.
constexpr int kKeptGap = 6;
// The dynamic property of a dialog that keeps the size it first showed with.
constexpr const char *kOneSize = "kvOneSize";
// The dynamic property of a window: the frame (its offset and the size it
// adds) that its last placement on the screen took into account.
constexpr const char *kFramePlaced = "kvFramePlaced";

bool layoutHolds(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        if (item->widget() == w)
            return true;
        if (const QLayout *inner = item->layout(); inner && layoutHolds(inner, w))
            return true;
    }
    return false;
}

// A child whose place its parent decides: an item of the parent's layout,
// or a part of a widget that places its own children.
bool isManaged(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    if (!p)
        return true;
    if (p->layout() && layoutHolds(p->layout(), w))
        return true;
    return qobject_cast<const QSplitter *>(p) || qobject_cast<const QTabWidget *>(p)
        || qobject_cast<const QMainWindow *>(p) || qobject_cast<const QAbstractScrollArea *>(p)
        || qobject_cast<const QToolBar *>(p) || qobject_cast<const QStatusBar *>(p)
        || (p->parentWidget() && qobject_cast<const QAbstractScrollArea *>(p->parentWidget()));
}

// A control placed by the program at a size of its own.
bool isPlaced(const QWidget *w)
{
    return !w->isWindow() && !isManaged(w)
        && (w->testAttribute(Qt::WA_Resized) || w->testAttribute(Qt::WA_Moved));
}

// Widgets whose children are their own parts, not controls of the window.
bool isOpaque(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QTabBar *>(w) || qobject_cast<const QToolBar *>(w)
        || qobject_cast<const QMenuBar *>(w) || qobject_cast<const QStatusBar *>(w)
        || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w)
        || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QCalendarWidget *>(w);
}

bool isFitted(const QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return false;
    return true;
}

QList<QWidget *> childWidgets(const QWidget *w)
{
    return w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

QRect placedBounds(const QWidget *w)
{
    QRect r;
    for (QWidget *c : childWidgets(w))
        if (isPlaced(c) && !c->isHidden())
            r = r.united(c->geometry());
    return r;
}

bool overlapsVertically(const QRect &a, const QRect &b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool overlapsHorizontally(const QRect &a, const QRect &b)
{
    return a.left() <= b.right() && b.left() <= a.right();
}

// Grows the placed control c to `need`; the siblings to its right (below)
// move by what the free room beside it cannot take.
void growPlaced(QWidget *c, const QSize &need)
{
    const QRect old = c->geometry();
    const int dx = need.width() - old.width();
    const int dy = need.height() - old.height();
    const QList<QWidget *> siblings = childWidgets(c->parentWidget());
    auto shiftBeyond = [&](int delta, bool horizontal) {
        if (delta <= 0)
            return;
        const int edge = horizontal ? old.left() + old.width() : old.top() + old.height();
        int free = INT_MAX;
        for (QWidget *s : siblings) {
            if (s == c || !isPlaced(s) || s->isHidden())
                continue;
            const QRect g = s->geometry();
            const int start = horizontal ? g.left() : g.top();
            const bool beside = horizontal ? overlapsVertically(g, old) : overlapsHorizontally(g, old);
            if (start >= edge - 1 && beside)
                free = std::min(free, start - edge);
        }
        if (free == INT_MAX)
            return;
        free = std::max(free, 0);
        const int shift = delta - (free - std::min(free, kKeptGap));
        if (shift <= 0)
            return;
        for (QWidget *s : siblings) {
            if (s == c || !isPlaced(s))
                continue;
            const QRect g = s->geometry();
            if ((horizontal ? g.left() : g.top()) >= edge - 1)
                s->move(horizontal ? g.topLeft() + QPoint(shift, 0) : g.topLeft() + QPoint(0, shift));
        }
    };
    shiftBeyond(dx, true);
    shiftBeyond(dy, false);
    c->setMaximumSize(c->maximumSize().expandedTo(need));
    c->resize(old.size().expandedTo(need));
}

// The size the widget w needs inside its parent: its text, and the room its
// own controls take once fitted. Changes only what lies inside w.
QSize fitInside(QWidget *w)
{
    QSize need = clsWindowFit::TextNeed(w);
    if (isOpaque(w))
        return need;
    const QRect before = placedBounds(w);
    const int marginRight = std::max(0, w->width() - (before.left() + before.width()));
    const int marginBottom = std::max(0, w->height() - (before.top() + before.height()));
    for (QWidget *c : childWidgets(w)) {
        if (c->isWindow())
            continue;
        if (isPlaced(c)) {
            const QSize cNeed = fitInside(c);
            if (cNeed.width() > c->width() || cNeed.height() > c->height())
                growPlaced(c, cNeed);
        } else if (isManaged(c) && c->minimumWidth() == c->maximumWidth()) {
            // A control its layout holds at a fixed width: that width grows.
            const int need = clsWindowFit::TextNeed(c).width();
            if (need > c->width())
                c->setFixedWidth(need);
        } else if (isManaged(c) && !isOpaque(c)) {
            // Its parent's layout sizes it; what its own placed controls
            // need becomes its minimum.
            const QRect inner = placedBounds(c);
            fitInside(c);
            const QRect grown = placedBounds(c);
            if (grown != inner) {
                const QSize room(grown.left() + grown.width() + kKeptGap, grown.top() + grown.height() + kKeptGap);
                c->setMinimumSize(c->minimumSize().expandedTo(room));
            }
        }
    }
    const QRect after = placedBounds(w);
    if (after.left() + after.width() > before.left() + before.width())
        need.setWidth(std::max(need.width(), after.left() + after.width() + marginRight));
    if (after.top() + after.height() > before.top() + before.height())
        need.setHeight(std::max(need.height(), after.top() + after.height() + marginBottom));
    if (w->layout() || qobject_cast<QTabWidget *>(w) || qobject_cast<QStackedWidget *>(w))
        need = need.expandedTo(w->minimumSizeHint());
    return need;
}

bool isFixedSize(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize();
}

// The frame that the window system puts around the window, as the offset
// of the window within it and the size it adds.
QRect frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QRect(inner.topLeft() - frame.topLeft(), frame.size() - inner.size());
}

// Widgets that share one cell of a grid in a dialog are the pages of one
// place, shown one at a time: each keeps its room while hidden, so the cell
// is as large as the largest page whichever page shows.
void keepPageRoom(QWidget *window)
{
    bool changed = false;
    for (QGridLayout *grid : window->findChildren<QGridLayout *>()) {
        std::map<std::array<int, 4>, std::vector<QWidget *>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            QWidget *w = grid->itemAt(i)->widget();
            if (!w)
                continue;
            std::array<int, 4> cell{};
            grid->getItemPosition(i, &cell[0], &cell[1], &cell[2], &cell[3]);
            cells[cell].push_back(w);
        }
        for (auto &[cell, pages] : cells) {
            if (pages.size() < 2)
                continue;
            for (QWidget *page : pages) {
                QSizePolicy policy = page->sizePolicy();
                if (policy.retainSizeWhenHidden())
                    continue;
                policy.setRetainSizeWhenHidden(true);
                page->setSizePolicy(policy);
                changed = true;
            }
        }
    }
    // The window takes its new size now, before it is placed (a dialog is
    // centred on its owner as it shows).
    if (changed && window->layout())
        window->layout()->activate();
}

// The width a push button needs for its text, its icon and the margins its
// style keeps around them: what QPushButton::sizeHint asks, without the least
// width some styles give every button (a narrow button placed at its own
// width keeps it while its text fits).
int pushButtonNeed(const QPushButton *button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    opt.features = QStyleOptionButton::None;
    if (button->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (button->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    if (button->isDefault() || button->autoDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    // The contents as the button measures them.
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, opt.text);
    int width = text.width();
    int height = text.height();
    if (!opt.icon.isNull()) {
        width += opt.iconSize.width() + 4;
        height = std::max(height, opt.iconSize.height());
    }
    opt.rect.setSize(QSize(width, height));
    if (button->menu())
        width += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
    // The style's margins, measured on contents wider than any least width.
    constexpr int kWide = 4000;
    const int margins =
        button->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(kWide, height), button).width() - kWide;
    return width + std::max(0, margins);
}

} // namespace

clsWindowFit &clsWindowFit::Instance()
{
    static clsWindowFit *s_instance = [] {
        auto *f = new clsWindowFit;
        f->setParent(qApp);
        return f;
    }();
    return *s_instance;
}

QSize clsWindowFit::TextNeed(const QWidget *control)
{
    QSize need = control->size();
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty())
            return need;
        if (label->wordWrap()) {
            need.setHeight(std::max(need.height(), label->heightForWidth(control->width())));
        } else {
            const QSize hint = label->sizeHint();
            need.setWidth(std::max(need.width(), hint.width()));
            need.setHeight(std::max(need.height(), hint.height()));
        }
        return need;
    }
    if (qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control)) {
        const auto *button = static_cast<const QAbstractButton *>(control);
        if (button->text().isEmpty())
            return need;
        return need.expandedTo(control->sizeHint());
    }
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        if (button->text().isEmpty())
            return need;
        need.setWidth(std::max(need.width(), pushButtonNeed(button)));
        return need;
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
        // A read-only box shows a message or a path the user cannot scroll
        // through: it is as wide as its text, at most half its screen.
        if (!edit->isReadOnly() || edit->text().isEmpty())
            return need;
        // What the box puts beside its text: its frame, its margins, the
        // two pixels on each side, its cursor and the overhang its font's
        // glyphs may have (wide in some fonts): with less it scrolls its
        // text and cuts its first characters.
        const int frame = 2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
        const QMargins margins = edit->textMargins();
        const QFontMetrics fm = edit->fontMetrics();
        const int overhang = std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing());
        int width = fm.horizontalAdvance(edit->text()) + frame + margins.left() + margins.right() + 8 + overhang;
        if (const QScreen *screen = control->screen())
            width = std::min(width, screen->availableGeometry().width() / 2);
        need.setWidth(std::max(need.width(), width));
        return need;
    }
    if (const auto *box = qobject_cast<const QGroupBox *>(control)) {
        if (!box->title().isEmpty() || box->layout())
            need.setWidth(std::max(need.width(), box->minimumSizeHint().width()));
        return need;
    }
    return need;
}

void clsWindowFit::FitWindow(QWidget *window)
{
    if (!isFitted(window) || qobject_cast<QMainWindow *>(window))
        return;
    Instance().m_busy = true;
    auto *dialog = qobject_cast<QDialog *>(window);
    QLayout *layout = window->layout();
    if (dialog && layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        // From here on the dialog keeps its size; it only grows to what its
        // content needs (see below).
        fitInside(window);
        layout->activate();
        const QSize shown = window->size();
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        window->setProperty(kOneSize, true);
        window->setFixedSize(shown);
    }
    QSize need = fitInside(window);
    if (layout)
        need = need.expandedTo(window->minimumSizeHint());
    if (need.width() > window->width() || need.height() > window->height()) {
        QSize grown = window->size().expandedTo(need);
        // Never past the available geometry of its screen (with the frame
        // the window system adds, where it is known).
        if (const QScreen *screen = window->screen()) {
            const QSize frame = window->frameGeometry().size() - window->size();
            const QSize room = screen->availableGeometry().size() - frame;
            grown = grown.boundedTo(room.expandedTo(window->size()));
        }
        if (isFixedSize(window) || window->property(kOneSize).toBool()) {
            window->setFixedSize(grown);
        } else {
            window->setMaximumSize(window->maximumSize().expandedTo(grown));
            window->resize(grown);
        }
    }
    Instance().m_busy = false;
}

void clsWindowFit::KeepOnScreen(QWidget *window)
{
    if (!window || !window->isVisible() || !isFitted(window)
        || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    window->setProperty(kFramePlaced, frameOf(window));
    QRect frame = window->frameGeometry();
    const QSize frameExtra = frame.size() - window->size();
    if ((frame.width() > avail.width() || frame.height() > avail.height()) && !isFixedSize(window)
        && !window->property(kOneSize).toBool()) {
        const QSize fitted =
            (avail.size() - frameExtra).boundedTo(window->size()).expandedTo(window->minimumSize());
        window->resize(fitted);
        frame.setSize(fitted + frameExtra);
    }
    int x = frame.x();
    int y = frame.y();
    if (x + frame.width() > avail.x() + avail.width())
        x = avail.x() + avail.width() - frame.width();
    if (y + frame.height() > avail.y() + avail.height())
        y = avail.y() + avail.height() - frame.height();
    x = std::max(x, avail.x());
    y = std::max(y, avail.y());
    // pos() is the frame's corner on some platforms and the client area's on
    // others: moving by the difference is right on both.
    if (QPoint(x, y) != frame.topLeft())
        window->move(window->pos() + (QPoint(x, y) - frame.topLeft()));
}

void clsWindowFit::mySchedule(QWidget *window, bool fit)
{
    std::vector<QPointer<QWidget>> &list = fit ? m_pendingFit : m_pendingPlace;
    if (std::find(list.begin(), list.end(), window) == list.end())
        list.emplace_back(window);
    if (!m_posted) {
        m_posted = true;
        QTimer::singleShot(0, this, [this] { myRunPending(); });
    }
}

void clsWindowFit::myRunPending()
{
    m_posted = false;
    const std::vector<QPointer<QWidget>> fits = std::exchange(m_pendingFit, {});
    for (const QPointer<QWidget> &w : fits)
        if (w && w->isVisible()) {
            const QSize before = w->size();
            FitWindow(w);
            if (w->size() != before) {
                // A dialog keeps its centre (where it opened over its owner).
                if (qobject_cast<QDialog *>(w.data())) {
                    const QSize grown = w->size() - before;
                    w->move(w->pos() - QPoint(grown.width() / 2, grown.height() / 2));
                }
                mySchedule(w, false);
            }
        }
    const std::vector<QPointer<QWidget>> places = std::exchange(m_pendingPlace, {});
    for (const QPointer<QWidget> &w : places)
        KeepOnScreen(w);
}

bool clsWindowFit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_busy
        || (type != QEvent::Show && type != QEvent::LayoutRequest && type != QEvent::Resize && type != QEvent::Move)
        || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    QWidget *window = w->window();
    if (!isFitted(window))
        return false;
    switch (type) {
    case QEvent::Show:
        if (w->isWindow()) {
            if (qobject_cast<QDialog *>(w))
                keepPageRoom(w);
            FitWindow(w);
            if (!qobject_cast<QMainWindow *>(w))
                clsListColumnFit::FitWindowLists(w);
            mySchedule(w, false);
        } else if (window->isVisible() && !qobject_cast<QMainWindow *>(window)) {
            mySchedule(window, true);
        }
        break;
    case QEvent::LayoutRequest:
        if (window->isVisible() && !qobject_cast<QMainWindow *>(window)
            && (!w->layout() || window->property(kOneSize).toBool()))
            mySchedule(window, true);
        break;
    case QEvent::Resize:
        if (w->isWindow() && w->isVisible()) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            if (resize->size().width() > resize->oldSize().width()
                || resize->size().height() > resize->oldSize().height())
                mySchedule(w, false);
        }
        break;
    case QEvent::Move:
        // The window system may tell the frame it puts around a window only
        // after the window has shown (X11 window managers do): once the
        // frame is known, the window is placed again with it.
        if (w->isWindow() && w->isVisible()) {
            const QVariant placed = w->property(kFramePlaced);
            if (placed.isValid() && placed.toRect() != frameOf(w))
                mySchedule(w, false);
        }
        break;
    default:
        break;
    }
    return false;
}

namespace {
void gInstallWindowFit()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        qApp->installEventFilter(&clsWindowFit::Instance());
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(gInstallWindowFit)
