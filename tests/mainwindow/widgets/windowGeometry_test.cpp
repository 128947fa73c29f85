// Every window and dialog the program opens, opened as its command does on a
// screen of 1280 x 800 (the smallest the program is used on) whose windows
// have frames: each lies within the available geometry of its screen, a
// dialog is centred on its owner, and a
// paged dialog keeps one size, on the screen, while every page is shown in
// turn. The main window and the custom-graph window, restored from settings
// stored on a larger screen, come back on this one.

#include "SmallScreen.h"
#include "WindowTour.h"

#include "QStringPrint.h"

#include "core/clsWindowHost.h"
#include "core/modIniFileIO.h"
#include "customgraph/widgets/frmGraphMain.h"
#include "graph/widgets/frmPrintGraph.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>

#include <cstdlib>

namespace {

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame lies within the available geometry of its screen.
QString offScreen(const QWidget *w, const QString &when)
{
    const QRect avail = w->screen()->availableGeometry();
    if (avail.contains(w->frameGeometry()))
        return QString();
    return w->objectName() + QLatin1Char(' ') + when + QStringLiteral(": ") + describe(w->frameGeometry())
        + QStringLiteral(" outside ") + describe(avail);
}

// A dialog opens centred on its owner, unless that would put it off its
// screen.
QString offCentre(const QWidget *w)
{
    const QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (!qobject_cast<const QDialog *>(w) || !owner || !owner->isVisible())
        return QString();
    const QRect frame = w->frameGeometry();
    QRect centred(QPoint(), frame.size());
    centred.moveCenter(owner->frameGeometry().center());
    const QPoint off = frame.center() - centred.center();
    // Within a few pixels and the frame's own height (centring is done
    // before a window manager tells the frame it adds).
    const int slack = 8 + frame.height() - w->height();
    if (!w->screen()->availableGeometry().contains(centred)
        || (std::abs(off.x()) <= slack && std::abs(off.y()) <= slack))
        return QString();
    return w->objectName() + QStringLiteral(": centre %1 px across, %2 px down from its owner's (%3 at %4)")
                                 .arg(off.x())
                                 .arg(off.y())
                                 .arg(owner->objectName(), describe(owner->frameGeometry()));
}

// The page buttons of a paged dialog ("optTab..."), in their order.
QList<QAbstractButton *> pageButtons(QWidget *w)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->objectName().startsWith(QLatin1String("optTab")) && b->window() == w && b->isVisibleTo(w))
            buttons << b;
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton *a, const QAbstractButton *b) { return a->objectName() < b->objectName(); });
    return buttons;
}

using WindowGeometryTest = WindowTour;

} // namespace

TEST_F(WindowGeometryTest, EveryWindowLiesOnItsScreenAndKeepsOneSizeAcrossItsPages)
{
    if (s_smallScreenSet) {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 800));
    }
    QStringList faults;
    TourEveryWindow([&](QWidget *w) {
        faults << offScreen(w, QStringLiteral("shown")) << offCentre(w);
        if (qobject_cast<QMainWindow *>(w))
            return;
        const QSize first = w->size();
        const QList<QAbstractButton *> pages = pageButtons(w);
        for (QAbstractButton *b : pages) {
            if (!b->isEnabled())
                continue;
            b->click();
            gProcessEvents(30);
            if (w->size() != first)
                faults << QStringLiteral("%1 %2: %3x%4, first shown %5x%6")
                              .arg(w->objectName(), b->objectName())
                              .arg(w->width())
                              .arg(w->height())
                              .arg(first.width())
                              .arg(first.height());
            faults << offScreen(w, b->objectName());
        }
        if (!pages.isEmpty())
            pages.first()->click();
    });
    faults.removeAll(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowGeometryTest, WindowsStoredOnALargerScreenComeBackOnThisOne)
{
    // Both windows were last closed on a 1600 x 1000 screen, near its
    // bottom right, larger than this screen.
    const QString stored = QStringLiteral("[ウィンドウ設定]\r\nWindowState=Normal\r\nLeft=4500\r\nTop=3000\r\n"
                                          "Width=22500\r\nHeight=14250\r\nSplitVLeft=3000\r\n");
    data.writeCp932("kelvara.ini", stored);
    data.writeCp932("graphmain.ini", stored);
    clsIniFile::ClearCache();
    form->hide();
    gReadWindowSetting();
    form->show();
    auto *graphMain = new frmGraphMain;
    graphMain->setAttribute(Qt::WA_DeleteOnClose);
    graphMain->show();
    for (QWidget *w : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(graphMain)}) {
        QElapsedTimer clock;
        clock.start();
        while (!offScreen(w, QString()).isEmpty() && clock.elapsed() < 3000)
            gProcessEvents(10);
        EXPECT_EQ(offScreen(w, QStringLiteral("restored")), QString());
        EXPECT_FALSE(w->isMaximized()) << w->objectName().toStdString();
    }
    graphMain->close();
}
