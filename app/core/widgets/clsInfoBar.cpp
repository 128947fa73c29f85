/*
 * Builds a bar from a label and a 500 ms timer. FlashStart and FlashStop switch the timer and the
 * bold font, and each timeout runs FlashTick, which swaps the background colour. Double-clicks on
 * the bar and on its label arrive by different routes and end in the same signal.
 */
#include "core/widgets/clsInfoBar.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTimer>

clsInfoBar::clsInfoBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("picInfoBar"));
    // Needed for the palette colour that myPaint sets to fill the bar.
    setAutoFillBackground(true);
    myPaint(Qt::white);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblInfoBarMsg"));
    m_label->installEventFilter(this);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("cTimerInfoBar"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &clsInfoBar::FlashTick);
}

void clsInfoBar::SetMsg(const QString &text)
{
    m_label->setText(text);
    // In a layout the layout sizes the label; without one it must be resized here, or a longer
    // text would be cut off.
    if (!layout())
        m_label->adjustSize();
}

QString clsInfoBar::Msg() const
{
    return m_label->text();
}

void clsInfoBar::FlashStart(const QString &text)
{
    m_timer->start();
    myBold(true);
    SetMsg(text);
}

void clsInfoBar::FlashStop()
{
    m_timer->stop();
    myBold(false);
    myPaint(Qt::white);
}

bool clsInfoBar::IsFlash() const
{
    return m_timer->isActive();
}

void clsInfoBar::FlashTick()
{
    m_pink = !m_pink;
    myPaint(m_pink ? QColor(255, 192, 192) : QColor(Qt::white));
}

void clsInfoBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT DoubleClicked();
}

bool clsInfoBar::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here; passed on, it could reach the bar as well and emit the
    // signal twice.
    if (watched == m_label && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT DoubleClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void clsInfoBar::myPaint(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void clsInfoBar::myBold(bool on)
{
    QFont f = m_label->font();
    f.setBold(on);
    m_label->setFont(f);
}
