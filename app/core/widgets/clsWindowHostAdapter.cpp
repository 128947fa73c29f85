#include "core/widgets/clsWindowHostAdapter.h"

#include "core/modScreenUnits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

qint32 twipsX(const QWidget &w, int px) { return gPixelsToTwips(px, w.logicalDpiX()); }
qint32 twipsY(const QWidget &w, int px) { return gPixelsToTwips(px, w.logicalDpiY()); }
int pxX(const QWidget &w, qint32 twips) { return gTwipsToPixels(twips, w.logicalDpiX()); }
int pxY(const QWidget &w, qint32 twips) { return gTwipsToPixels(twips, w.logicalDpiY()); }

// The available geometry of the screen that holds most of `frame`; the
// window's own screen's when no screen holds any of it.
QRect availableFor(const QWidget &window, const QRect &frame)
{
    QRect best;
    qint64 bestArea = 0;
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = s->availableGeometry();
        }
    }
    if (bestArea > 0)
        return best;
    const QScreen *own = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return own ? own->availableGeometry() : QRect();
}

} // namespace

clsWindowHost::WindowState clsWindowHostAdapter::State() const
{
    if (m_window.isMinimized())
        return clsWindowHost::WindowState::Minimized;
    if (m_window.isMaximized())
        return clsWindowHost::WindowState::Maximized;
    return clsWindowHost::WindowState::Normal;
}

void clsWindowHostAdapter::SetState(clsWindowHost::WindowState state)
{
    if (state == clsWindowHost::WindowState::Maximized)
        m_window.setWindowState(Qt::WindowMaximized);
    else if (state == clsWindowHost::WindowState::Normal)
        m_window.setWindowState(Qt::WindowNoState);
}

// pos() is the frame's corner (before the first show, the place that the
// frame will be put at); width() and height() are the inside's.
qint32 clsWindowHostAdapter::Left() const { return twipsX(m_window, m_window.pos().x()); }
qint32 clsWindowHostAdapter::Top() const { return twipsY(m_window, m_window.pos().y()); }
qint32 clsWindowHostAdapter::Width() const { return twipsX(m_window, m_window.width()); }
qint32 clsWindowHostAdapter::Height() const { return twipsY(m_window, m_window.height()); }

void clsWindowHostAdapter::Move(qint32 left, qint32 top, qint32 width, qint32 height)
{
    // The frame is known once the window has shown; before, it counts as
    // nothing, and the window is kept on its screen again once it is known
    // (clsWindowFit).
    const QSize frameExtra = m_window.windowHandle()
        ? (m_window.frameGeometry().size() - m_window.size()).expandedTo(QSize(0, 0))
        : QSize(0, 0);
    const QSize inside = QSize(pxX(m_window, width), pxY(m_window, height)).expandedTo(QSize(1, 1));
    const QRect wanted(QPoint(pxX(m_window, left), pxY(m_window, top)), inside + frameExtra);
    const QRect avail = availableFor(m_window, wanted);
    const QRect frame = avail.isEmpty() ? wanted : PlaceOnScreen(wanted, frameExtra, avail);
    // move() places the frame (the window system puts the frame's corner
    // there); resize() sizes the inside.
    m_window.move(frame.topLeft());
    m_window.resize(frame.size() - frameExtra);
}

QRect clsWindowHostAdapter::PlaceOnScreen(QRect frame, const QSize &frameExtra, const QRect &available)
{
    // Larger than the screen: the inside is made smaller, not below what
    // the frame itself takes.
    frame.setSize(frame.size().boundedTo(available.size()).expandedTo(frameExtra + QSize(1, 1)));
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    frame.moveTopLeft(QPoint(x, y));
    return frame;
}
