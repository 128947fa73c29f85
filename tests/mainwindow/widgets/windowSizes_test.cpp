// Every window the main window's commands open, and the windows those open
// in turn (the alarm events' kind chooser and editors, the mail event's
// choice of recipient group), keeps its size while a user works in it: it
// clicks every row of each of the window's lists and trees, and adds an
// address to a recipient group; the window keeps the size it opened with and
// stays within the available geometry of its screen. Every push button is as
// wide as its text with the margins its style keeps around it.

#include "SmallScreen.h"
#include "WindowTour.h"

#include "events/clsEvents.h"
#include "mail/clsMailGroups.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace {

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString describe(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString title(const QWidget *w)
{
    return w->objectName() + QStringLiteral(" (") + w->windowTitle() + QLatin1Char(')');
}

// Runs what a change asked for: the posted layout requests and the fitting
// passes they schedule (zero timers), in the order the event loop runs them.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A left click in the middle of the cell, as the mouse gives it.
void clickCell(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QWidget *port = view->viewport();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    }
}

// The rows shown in the view, top to bottom, each by its first shown cell.
QList<QPersistentModelIndex> shownRows(QAbstractItemView *view)
{
    QList<QPersistentModelIndex> rows;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return rows;
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        for (QModelIndex i = model->index(0, 0, tree->rootIndex()); i.isValid(); i = tree->indexBelow(i))
            rows << i;
        return rows;
    }
    int column = 0;
    if (auto *table = qobject_cast<QTableView *>(view))
        while (column < model->columnCount(view->rootIndex()) && table->isColumnHidden(column))
            ++column;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        rows << model->index(r, column, view->rootIndex());
    return rows;
}

// The window's frame lies within the available geometry of its screen.
QString offScreen(const QWidget *w, const QString &when)
{
    const QRect avail = w->screen()->availableGeometry();
    if (avail.contains(w->frameGeometry()))
        return QString();
    return title(w) + QLatin1Char(' ') + when + QStringLiteral(": ") + describe(w->frameGeometry())
        + QStringLiteral(" outside ") + describe(avail);
}

// The width the button's text (and icon) takes with the margins the style
// keeps around a button's contents (measured on contents wider than any
// least width the style gives a button).
int textAndMargins(const QPushButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (b->autoDefault() || b->isDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    int width = text.width();
    if (!b->icon().isNull())
        width += b->iconSize().width() + 4;
    constexpr int kWide = 4000;
    const QSize wide(kWide, std::max(text.height(), b->iconSize().height()));
    return width + b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, wide, b).width() - kWide;
}

QStringList shortButtons(QWidget *window)
{
    QStringList faults;
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->window() == window && b->isVisibleTo(window) && !b->text().isEmpty()
            && b->width() < textAndMargins(b))
            faults << QStringLiteral("%1/%2 \"%3\": %4 px wide, its text and margins take %5")
                          .arg(title(window), b->objectName(), b->text())
                          .arg(b->width())
                          .arg(textAndMargins(b));
    return faults;
}

// Runs `open`, which shows a modal window and waits for it, hands the window
// to `look` and closes it. Whether a window showed.
bool lookAtNextModal(const std::function<void()> &open, const std::function<void(QWidget *)> &look)
{
    QWidget *const before = QApplication::activeModalWidget();
    bool shown = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == before || !w->isVisible())
            return;
        poll.stop();
        shown = true;
        settle();
        look(w);
        w->close();
        if (w->isVisible())
            w->hide();
    });
    poll.start();
    open();
    poll.stop();
    return shown;
}

void clickButton(QWidget *window, const char *name)
{
    auto *b = ::child<QPushButton>(window, name);
    if (b && b->isVisible() && b->isEnabled())
        b->click();
}

class WindowSizesTest : public WindowTour
{
protected:
    void SetUp() override
    {
        WindowTour::SetUp();
        // Three recipient groups, each with addresses (a group without any
        // keeps its window from closing).
        clsMailGroups groups;
        const QStringList names{QStringLiteral("本社 防災担当"), QStringLiteral("現場事務所"),
                                QStringLiteral("協力会社 東斜面")};
        for (int i = 0; i < names.size(); ++i) {
            clsMailGroup *g = groups.Add(names[i], QStringLiteral("mg%1").arg(i + 1, 4, 10, QLatin1Char('0')));
            for (int k = 1; k <= i + 2; ++k)
                g->MailItems().Add(QStringLiteral("担当者%1").arg(k),
                                   QStringLiteral("staff%1.%2@example.com").arg(i).arg(k));
        }
        ASSERT_TRUE(groups.SaveMailGroups());
        // The overall alarm mode, where the mail event's editor asks for its
        // one group through the recipient-group window; an event of each
        // kind.
        gAlarm.setAlarmMode(2);
        for (const qint32 kind : {1, 2, 3, 4}) {
            clsEvent *e = gEvents.Add(kind, QString());
            e->Init(2, 3);
            e->setName(QStringLiteral("イベント%1").arg(kind));
        }
    }
    void TearDown() override
    {
        while (gEvents.Count() > 0)
            gEvents.Remove(1);
        WindowTour::TearDown();
    }
};

} // namespace

TEST_F(WindowSizesTest, EveryWindowKeepsItsSizeThroughClicksAndEditsOnItsScreen)
{
    if (s_smallScreenSet) {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 800));
    }
    // The windows that windows of the tour open, by their buttons: on each
    // row of the window's list (the event list's editors) or once.
    struct Opening
    {
        const char *window, *button;
        bool eachRow;
    };
    const Opening openings[] = {
        {"frmEvent", "cmdEdit", true},         // the editor of each kind
        {"frmEvent", "cmdAdd", false},         // the kind chooser
        {"frmEventMail", "cmdSelect", false},  // the choice of recipient group
        {"frmEventMail", "cmdTest", false},    // the test mail, to the group chosen
    };
    QStringList faults;
    // The windows looked at, the lists clicked through (window/list) and
    // the addresses added (window title+address).
    QStringList worked;
    std::function<void(QWidget *)> look = [&](QWidget *w) {
        worked << w->objectName();
        faults << shortButtons(w) << offScreen(w, QStringLiteral("shown"));
        // The main window's size and place are its own tests'.
        if (w == form.get())
            return;
        const QSize first = w->size();
        // Each step: what it did, then the window's size after it.
        const auto check = [&](const QString &step) {
            settle();
            // Offscreen the window is settled now; a window manager may
            // frame and move it a moment later.
            QElapsedTimer clock;
            clock.start();
            while ((w->size() != first || !offScreen(w, step).isEmpty()) && clock.elapsed() < 2000)
                gProcessEvents(5);
            if (w->size() != first)
                faults << QStringLiteral("%1 after %2: %3, shown at %4")
                              .arg(title(w), step, describe(w->size()), describe(first));
            faults << offScreen(w, step);
        };
        for (QAbstractItemView *view : w->findChildren<QAbstractItemView *>()) {
            if (view->window() != w || !view->isVisibleTo(w) || qobject_cast<QHeaderView *>(view))
                continue;
            const QList<QPersistentModelIndex> rows = shownRows(view);
            for (const QPersistentModelIndex &row : rows) {
                if (!row.isValid() || !view->isVisible())
                    continue;
                clickCell(view, row);
                check(QStringLiteral("a click on row %1 of %2").arg(row.row() + 1).arg(view->objectName()));
            }
            if (rows.isEmpty())
                continue;
            worked << w->objectName() + QLatin1Char('/') + view->objectName();
            // Back to the first row, where the window's buttons act next.
            if (rows.size() > 1 && rows.first().isValid() && view->isVisible()) {
                clickCell(view, rows.first());
                check(QStringLiteral("a click back on row 1 of %1").arg(view->objectName()));
            }
        }
        if (w->objectName() == QLatin1String("frmMailGroup")) {
            // 編集 → 通報先メールアドレスの追加, typed in and confirmed.
            auto *addresses = ::child<QAbstractItemView>(w, "cLView");
            const int before = addresses->model()->rowCount();
            gOnNextModal(QStringLiteral("frmMailGroupEdit"), [&](QWidget *d) {
                look(d);
                gKeyClicks(::child<QLineEdit>(d, "txtName"), QStringLiteral("追加の宛先"));
                gKeyClicks(::child<QLineEdit>(d, "txtMailAddress"), QStringLiteral("added@example.com"));
                ::child<QPushButton>(d, "cmdOK")->click();
            });
            emit ::child<QMenu>(w, "mnuEdit")->aboutToShow();
            ::child<QAction>(w, "mnuEditAddressAdd")->trigger();
            check(QStringLiteral("adding an address"));
            if (addresses->model()->rowCount() == before + 1)
                worked << w->windowTitle() + QStringLiteral("+address");
        }
        for (const Opening &o : openings) {
            if (w->objectName() != QLatin1String(o.window))
                continue;
            auto *list = o.eachRow ? ::child<QAbstractItemView>(w, "cLView") : nullptr;
            const QList<QPersistentModelIndex> rows = list ? shownRows(list) : QList<QPersistentModelIndex>{{}};
            for (const QPersistentModelIndex &row : rows) {
                if (row.isValid())
                    clickCell(list, row);
                const QString step = QStringLiteral("%1 (row %2)").arg(QLatin1String(o.button)).arg(row.row() + 1);
                if (!lookAtNextModal([&] { clickButton(w, o.button); }, look))
                    faults << title(w) + QStringLiteral(": ") + step + QStringLiteral(" opened no window");
                check(step);
            }
        }
        faults << shortButtons(w);
    };
    TourEveryWindow(look);
    // Both recipient-group windows were opened and worked in (the settings
    // from the menu, the choice from the mail event's editor), and every
    // window the event list opens.
    for (const char *name : {"通報先グループの設定+address", "通報先グループの選択+address", "frmMailGroup/cTView",
                             "frmMailGroup/cLView", "frmEvent/cLView", "frmEvent_Select/cLView", "frmEventApp",
                             "frmEventMail", "frmEventPhc", "frmEventMailTest"})
        EXPECT_TRUE(worked.contains(QString::fromUtf8(name))) << name << "\n"
                                                              << worked.join(QLatin1Char(' ')).toStdString();
    faults.removeAll(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
