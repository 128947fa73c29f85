/*
 * Shows a drawn page as a pixmap in picGraph and scrolls it by moving that label inside picPanel.
 * Key and mouse events of both widgets arrive through eventFilter; keys change a scroll bar's
 * value, and the bar's valueChanged signal then moves the picture. Mouse points are turned into
 * twips by myTwips, and the page object does the hit tests and places the cross-hair through the
 * small control wrappers, which turn its twips back into pixels. After a new drawing, ShowImage
 * has to run before picPanel_Resize, which takes the bar steps from the label's size.
 */
#include "graph/widgets/clsGraphView.h"

#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsLabelControl.h"
#include "graph/clsLineControl.h"
#include "graph/clsPictureSurface.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// A cross-hair line over its frame widget; the engine gives twips of the page.
class clsGraphView::LineControl : public clsLineControl
{
public:
    LineControl(QFrame *w, const clsGraphView &pane) : m_w(w), m_pane(pane) {}
    void setPoints(float x1, float y1, float x2, float y2) override
    {
        // Twips per pixel: at 15, a line at x = 1500 lands on pixel 100.
        const double k = m_pane.myTwips(1);
        const int l = int(std::lround(std::min(x1, x2) / k)), t = int(std::lround(std::min(y1, y2) / k));
        const int r = int(std::lround(std::max(x1, x2) / k)), b = int(std::lround(std::max(y1, y2) / k));
        // A straight line has no extent across its direction, so at least 1 pixel keeps the widget
        // visible.
        m_w->setGeometry(l, t, std::max(1, r - l), std::max(1, b - t));
    }

private:
    QFrame *m_w;
    const clsGraphView &m_pane;
};

// A cross-hair read-out over its label widget, in twips of the page.
class clsGraphView::LabelControl : public clsLabelControl
{
public:
    LabelControl(QLabel *w, const clsGraphView &pane) : m_w(w), m_pane(pane) {}
    float Width() const override { return m_pane.myTwips(m_w->width()); }
    float Height() const override { return m_pane.myTwips(m_w->height()); }
    void Move(float left, float top) override
    {
        const double k = m_pane.myTwips(1);
        m_w->move(int(std::lround(left / k)), int(std::lround(top / k)));
    }
    void setCaption(const QString &text) override
    {
        m_w->setText(text);
        // Resized at once, so that Width and Height already answer for the new text when the
        // read-out is placed.
        m_w->adjustSize();
    }

private:
    QLabel *m_w;
    const clsGraphView &m_pane;
};

namespace {

QFrame *myLine(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setStyleSheet(QStringLiteral("background: #ff0000;"));
    // The line lies under the pointer while dragging; letting mouse events through keeps them
    // going to picGraph.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->hide();
    return f;
}

QLabel *myLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid #000000; padding: 1px;"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}

} // namespace

clsGraphView::clsGraphView(QObject *parent, clsGraphFrame &page, const Controls &controls)
    : QObject(parent), m_page(page), m_c(controls), m_surface(std::make_unique<clsPictureSurface>())
{
    // The four widgets are children of picGraph, which deletes them; the wrappers hold plain
    // pointers and own nothing.
    cLineH = myLine(m_c.picGraph, "cLineH");
    cLineV = myLine(m_c.picGraph, "cLineV");
    lblX = myLabel(m_c.picGraph, "lblX");
    lblY = myLabel(m_c.picGraph, "lblY");
    m_lineH = std::make_unique<LineControl>(cLineH, *this);
    m_lineV = std::make_unique<LineControl>(cLineV, *this);
    m_labelX = std::make_unique<LabelControl>(lblX, *this);
    m_labelY = std::make_unique<LabelControl>(lblY, *this);

    // Unscaled and at the top left, a pixel of the label is the same pixel of the picture, which
    // the conversion of mouse points relies on.
    m_c.picGraph->setScaledContents(false);
    m_c.picGraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_c.picGraph->move(0, 0);
    for (QScrollBar *bar : {m_c.cHScroll, m_c.cVscroll}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    m_c.picPanel->setFocusPolicy(Qt::StrongFocus);
    m_c.picGraph->setFocusPolicy(Qt::ClickFocus);
    m_c.picPanel->installEventFilter(this);
    m_c.picGraph->installEventFilter(this);

    // valueChanged covers both the change and the thumb's scroll events.
    connect(m_c.cHScroll, &QScrollBar::valueChanged, this, &clsGraphView::cHScroll_Change);
    connect(m_c.cVscroll, &QScrollBar::valueChanged, this, &clsGraphView::cVscroll_Change);
}

// Defined here because the unique_ptr members need the complete wrapper and surface types to
// delete them.
clsGraphView::~clsGraphView() = default;

float clsGraphView::myTwips(int px) const
{
    const QImage &img = m_surface->Image();
    // Before the first drawing the image has no width, so the screen resolution stands in: 1440
    // twips per inch at 96 dpi give 15 per pixel. The horizontal ratio serves both axes.
    const double k = img.width() > 0 ? m_surface->Width() / img.width() : 1440.0 / clsPictureSurface::ScreenDpiX();
    return float(px * k);
}

const QImage &clsGraphView::Image() const { return m_surface->Image(); }

void clsGraphView::ShowImage()
{
    const QImage &img = m_surface->Image();
    m_c.picGraph->setPixmap(QPixmap::fromImage(img));
    m_c.picGraph->resize(img.size());
}

void clsGraphView::ResetScroll()
{
    m_c.cHScroll->setValue(0);
    m_c.cVscroll->setValue(0);
    // setValue sends no signal when the bar is already at 0, so the picture is placed explicitly.
    cHScroll_Change();
    cVscroll_Change();
}

// ---- Scroll bars and keys ---------------------------------------------------------------

void clsGraphView::cHScroll_Change()
{
    const int W = m_c.picPanel->width();
    // The bar's value is a percentage of the hidden width: panel 800, vertical bar 20 and picture
    // 1780 give -1000, so value 25 moves the picture to -250 and 100 brings its right edge to the
    // visible edge.
    m_c.picGraph->move((W - m_c.cVscroll->width() - m_c.picGraph->width()) * m_c.cHScroll->value() / 100,
                       m_c.picGraph->y());
}

void clsGraphView::cVscroll_Change()
{
    const int H = m_c.picPanel->height();
    m_c.picGraph->move(m_c.picGraph->x(),
                       (H - m_c.cHScroll->height() - m_c.picGraph->height()) * m_c.cVscroll->value() / 100);
}

void clsGraphView::mySteps(QScrollBar *bar, int visible, int size)
{
    // 400 visible of 1600 gives 50, so an arrow moves the bar by 5 and a page by 50. The value 200
    // means that the whole page is visible; an empty page counts as that too.
    int m = size > 0 ? int(double(visible) / size * 200.0) : 200;
    m = std::clamp(m, 20, 200);
    bar->setSingleStep(m / 10);
    bar->setPageStep(m);
    if (m == 200) {
        if (bar->isEnabled()) {
            bar->setEnabled(false);
            // The change of value signals the scroll handler, which brings the picture back to the
            // edge.
            bar->setValue(0);
        }
    } else if (!bar->isEnabled()) {
        bar->setEnabled(true);
    }
}

void clsGraphView::picPanel_Resize()
{
    QLabel *g = m_c.picGraph;
    const int visH = m_c.picPanel->height() - m_c.cHScroll->height();
    const int visW = m_c.picPanel->width() - m_c.cVscroll->width();
    mySteps(m_c.cVscroll, visH, g->height());
    // With 500 visible, a picture 800 high at y = -400 ends at 400; moving it to 500 - 800 = -300
    // closes the gap of 100.
    if (g->y() < 0 && visH > g->y() + g->height())
        g->move(g->x(), visH - g->height());
    mySteps(m_c.cHScroll, visW, g->width());
    if (g->x() < 0 && visW > g->x() + g->width())
        g->move(visW - g->width(), g->y());
}

void clsGraphView::picPanel_KeyDown(int keyCode)
{
    auto step = [](QScrollBar *bar, int delta) {
        const int v = bar->value();
        int n = v + delta;
        // Stops at the near end: from 30, a step of -50 gives 0.
        if (delta < 0 && v < -delta)
            n = 0;
        n = std::min(n, bar->maximum());
        if (n != v)
            bar->setValue(n);
    };
    switch (keyCode) {
    case 33: step(m_c.cVscroll, -m_c.cVscroll->pageStep()); break;
    case 34: step(m_c.cVscroll, m_c.cVscroll->pageStep()); break;
    case 38: step(m_c.cVscroll, -m_c.cVscroll->singleStep()); break;
    case 40: step(m_c.cVscroll, m_c.cVscroll->singleStep()); break;
    case 37: step(m_c.cHScroll, -m_c.cHScroll->singleStep()); break;
    case 39: step(m_c.cHScroll, m_c.cHScroll->singleStep()); break;
    default: break;
    }
}

// ---- Mouse -------------------------------------------------------------------------------

void clsGraphView::myCrossHairVisible(bool bIsVisible)
{
    mblnCrossHair = bIsVisible;
    for (QWidget *w : std::initializer_list<QWidget *>{cLineV, cLineH, lblX, lblY}) {
        w->setVisible(bIsVisible);
        if (bIsVisible)
            w->raise();
    }
}

void clsGraphView::picGraph_MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const float tx = myTwips(x), ty = myTwips(y);
    if (clsGraphChild *hit = m_page.GraphAreaHitTest(tx, ty)) {
        myCrossHairVisible(true);
        // Must follow myCrossHairVisible, which shows all four widgets, this read-out included.
        lblY->setVisible(hit->GraphTemplate() == 1 || hit->GraphTemplate() == 2);
        // Places the cross-hair at the pressed point without waiting for a movement; it works only
        // once mblnCrossHair is set.
        picGraph_MouseMove(x, y);
    }
    // Tested apart from the plot area, so one press can do both; without a handler the button
    // press is dropped.
    if (m_page.BtnHitTest(tx, ty) && m_onButton)
        m_onButton(tx, ty);
}

void clsGraphView::picGraph_MouseMove(int x, int y)
{
    // Movements count only between a press in a plot area and the next release.
    if (mblnCrossHair)
        m_page.GraphAreaMouseMove(myTwips(x), myTwips(y), *m_lineH, *m_lineV, *m_labelX, *m_labelY);
}

// The release of any button ends the cross-hair, not just the left one.
void clsGraphView::picGraph_MouseUp() { myCrossHairVisible(false); }

bool clsGraphView::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_c.picPanel || watched == m_c.picGraph) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt's keys are mapped to the codes picPanel_KeyDown takes; 0 marks a key that is not for
        // scrolling and goes on to the default handling.
        int code = 0;
        switch (key) {
        case Qt::Key_PageUp: code = 33; break;
        case Qt::Key_PageDown: code = 34; break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        default: break;
        }
        if (code) {
            picPanel_KeyDown(code);
            // Consumed here, as an unhandled key on picGraph would travel on to its parent widget
            // and could scroll a second time.
            return true;
        }
    } else if (watched == m_c.picGraph) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *me = static_cast<QMouseEvent *>(event);
            picGraph_MouseDown(me->button(), int(me->position().x()), int(me->position().y()));
            return true;
        }
        case QEvent::MouseMove: {
            const auto *me = static_cast<QMouseEvent *>(event);
            picGraph_MouseMove(int(me->position().x()), int(me->position().y()));
            return true;
        }
        case QEvent::MouseButtonRelease:
            picGraph_MouseUp();
            return true;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
