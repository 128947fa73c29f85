#include "core/widgets/clsProgressBox.h"

#include "core/widgets/clsProgressBar.h"

#include <QLabel>

namespace {

int pxX(const QWidget *w, double twips) { return qRound(twips * w->logicalDpiX() / 1440.0); }
int pxY(const QWidget *w, double twips) { return qRound(twips * w->logicalDpiY() / 1440.0); }

} // namespace

clsProgressBox::clsProgressBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("picProgMsg"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    resize(pxX(this, 6015), pxY(this, 1155));
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("lblProgMsg"));
    m_msg->setGeometry(pxX(this, 240), pxY(this, 180), pxX(this, 5535), pxY(this, 240));
    m_sub = new QLabel(this);
    m_sub->setObjectName(QStringLiteral("lblProgMsgSub"));
    m_sub->setGeometry(pxX(this, 240), pxY(this, 420), pxX(this, 5535), pxY(this, 240));
    m_bar = new clsProgressBar(this);
    m_bar->setObjectName(QStringLiteral("cProgBar"));
    m_bar->setTextVisible(false);
    m_bar->setGeometry(pxX(this, 240), pxY(this, 720), pxX(this, 5535), pxY(this, 255));
    m_bar->hide();
    hide();
}

void clsProgressBox::Show()
{
    const QWidget *parent = parentWidget();
    move(parent->width() - width() - pxX(this, 80), parent->height() - height() - pxY(this, 80));
    show();
    raise();
}

void clsProgressBox::SetMsgA(const QString &text)
{
    m_msg->setText(text);
    m_sub->clear();
}

void clsProgressBox::SetMsgB(const QString &text)
{
    m_sub->setText(text);
}
