/*
 * Places two message lines and a bar by hand, with lengths given in twips and turned into pixels
 * at the widget's DPI. Both message setters run myFit, which picks one width for the lines, stacks
 * lines and bar downwards and sizes the frame around them. Show fits again before it places the
 * box, as the parent's width may have changed since. Fitting and showing need a parent.
 */
#include "core/widgets/clsProgressBox.h"

#include "core/widgets/clsProgressBar.h"

#include <QLabel>

#include <algorithm>

namespace {

// 1440 twips make an inch: at 96 DPI, 6015 twips are 401 pixels.
int pxX(const QWidget *w, double twips) { return qRound(twips * w->logicalDpiX() / 1440.0); }
int pxY(const QWidget *w, double twips) { return qRound(twips * w->logicalDpiY() / 1440.0); }

// The width a line's text takes unwrapped, with its last glyph's overhang.
int textWidth(const QLabel *label)
{
    const QFontMetrics fm = label->fontMetrics();
    return fm.horizontalAdvance(label->text()) + std::max(0, -fm.minRightBearing()) + 1;
}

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
    for (QLabel *l : {m_msg, m_sub}) {
        l->setTextFormat(Qt::PlainText);
    }
    m_bar = new clsProgressBar(this);
    m_bar->setObjectName(QStringLiteral("cProgBar"));
    m_bar->setTextVisible(false);
    m_bar->setGeometry(pxX(this, 240), pxY(this, 720), pxX(this, 5535), pxY(this, 255));
    m_bar->hide();
    hide();
}

void clsProgressBox::myFit()
{
    const int left = pxX(this, 240);
    const int design = pxX(this, 5535);
    // What the parent leaves between the box's margins, the box standing
    // 80 twips from its edges.
    const int room = parentWidget()->width() - 2 * pxX(this, 80) - 2 * left;
    int line = design;
    for (const QLabel *l : {m_msg, m_sub})
        line = std::max(line, textWidth(l));
    // The design width is the floor even in a narrow parent. At 96 DPI a 500 pixel parent leaves
    // 500 - 10 - 32 = 458, so a 600 pixel text gets 458 and wraps.
    line = std::min(line, std::max(design, room));

    // The lines from the design's places down; a line taller than its
    // design height (wrapped, or a tall font) pushes what lies below it.
    int top = pxY(this, 180);
    const int designLine = pxY(this, 240);
    for (QLabel *l : {m_msg, m_sub}) {
        const bool wrap = textWidth(l) > line;
        // Set before heightForWidth, which counts wrapped lines only with wrapping on.
        l->setWordWrap(wrap);
        const int height =
            std::max(designLine, wrap ? l->heightForWidth(line) : l->fontMetrics().height());
        l->setGeometry(left, top, line, height);
        top += std::max(designLine, height);
    }
    // At 96 DPI two 16 pixel lines end at 44, and 44 + 4 gives the design's 48; taller lines push
    // the bar down.
    const int barTop = std::max(pxY(this, 720), top + pxY(this, 60));
    m_bar->setGeometry(left, barTop, line, pxY(this, 255));
    const QSize size(line + 2 * left + (pxX(this, 6015) - design - 2 * left),
                     barTop + m_bar->height() + pxY(this, 1155 - 975));
    if (size == this->size())
        return;
    // Read before the resize, which keeps the top left. QRect's bottomRight lies one pixel inside
    // the edge, hence the + 1 below.
    const QPoint corner = geometry().bottomRight();
    resize(size);
    if (isVisible())
        move(corner.x() + 1 - size.width(), corner.y() + 1 - size.height());
}

void clsProgressBox::Show()
{
    myFit();
    const QWidget *parent = parentWidget();
    move(parent->width() - width() - pxX(this, 80), parent->height() - height() - pxY(this, 80));
    show();
    raise();
}

void clsProgressBox::SetMsgA(const QString &text)
{
    m_msg->setText(text);
    m_sub->clear();
    myFit();
}

void clsProgressBox::SetMsgB(const QString &text)
{
    m_sub->setText(text);
    myFit();
}
