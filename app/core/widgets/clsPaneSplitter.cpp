/*
 * Filters the mouse events of the bar and turns them into a drag: press places and shows the line,
 * move shifts it, release reports its position through the callback. The bar itself stays put
 * during the drag, and only SetLeft moves it. Positions are reckoned in twips and converted to
 * pixels with the parent's horizontal DPI.
 */
#include "core/widgets/clsPaneSplitter.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>

namespace {

constexpr double kMargin = 1500;   // twips from either edge

} // namespace

clsPaneSplitter::clsPaneSplitter(QWidget *parent, std::function<void(double)> dropped)
    : QObject(parent), m_parent(parent), m_dropped(std::move(dropped))
{
    m_bar = new QFrame(parent);
    m_bar->setObjectName(QStringLiteral("imgSplitV"));
    m_bar->setCursor(Qt::SplitHCursor);
    m_bar->installEventFilter(this);
    m_line = new QFrame(parent);
    m_line->setObjectName(QStringLiteral("picSplitV"));
    m_line->setAutoFillBackground(true);
    QPalette p = m_line->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    m_line->setPalette(p);
    m_line->hide();
}

int clsPaneSplitter::myPx(double twips) const
{
    // At 96 DPI, 1500 twips become 100 pixels.
    return qRound(twips * m_parent->logicalDpiX() / 1440.0);
}

double clsPaneSplitter::myTwips(int px) const
{
    return px * 1440.0 / m_parent->logicalDpiX();
}

void clsPaneSplitter::SetLeft(double leftTwips)
{
    m_bar->move(myPx(leftTwips), m_bar->y());
    m_line->move(myPx(leftTwips), m_line->y());
}

bool clsPaneSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The line starts exactly on the bar, at half its width, so a release without a move
        // reports the bar's own left edge.
        m_line->setGeometry(m_bar->x(), m_bar->y(), qMax(1, m_bar->width() / 2),
                            qMax(0, m_bar->height() - qRound(20 * m_parent->logicalDpiY() / 1440.0)));
        m_line->show();
        m_line->raise();
        m_dragging = true;
        return true;
    case QEvent::MouseMove:
        if (m_dragging) {
            const double width = myTwips(m_parent->width());
            const auto *me = static_cast<QMouseEvent *>(event);
            // The mouse position is relative to the bar, so the bar's own offset is added to get a
            // place in the parent. In a parent 800 pixels wide at 96 DPI the result is kept within
            // 1500 to 10500 twips, or pixels 100 to 700.
            double left = myTwips(m_bar->x()) + myTwips(int(me->position().x()));
            if (left < kMargin)
                left = kMargin;
            else if (left > width - kMargin)
                left = width - kMargin;
            m_line->move(myPx(left), m_line->y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            const double left = myTwips(m_line->x());
            // Called without a test for empty, so the constructor must be given a callable.
            m_dropped(left);
            m_line->hide();
            m_dragging = false;
        }
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
