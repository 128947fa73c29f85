#include "core/widgets/clsWindowHostAdapter.h"

#include <QWidget>

namespace {

qint32 twipsX(const QWidget &w, int px) { return qint32(px * 1440.0 / w.logicalDpiX()); }
qint32 twipsY(const QWidget &w, int px) { return qint32(px * 1440.0 / w.logicalDpiY()); }
int pxX(const QWidget &w, qint32 twips) { return qRound(twips * w.logicalDpiX() / 1440.0); }
int pxY(const QWidget &w, qint32 twips) { return qRound(twips * w.logicalDpiY() / 1440.0); }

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

qint32 clsWindowHostAdapter::Left() const { return twipsX(m_window, m_window.geometry().left()); }
qint32 clsWindowHostAdapter::Top() const { return twipsY(m_window, m_window.geometry().top()); }
qint32 clsWindowHostAdapter::Width() const { return twipsX(m_window, m_window.width()); }
qint32 clsWindowHostAdapter::Height() const { return twipsY(m_window, m_window.height()); }

void clsWindowHostAdapter::Move(qint32 left, qint32 top, qint32 width, qint32 height)
{
    m_window.setGeometry(pxX(m_window, left), pxY(m_window, top), pxX(m_window, width), pxY(m_window, height));
}
