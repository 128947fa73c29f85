#include "mainwindow/widgets/clsGraphPane.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/widgets/modMyAppCombos.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsLabelControl.h"
#include "graph/clsLineControl.h"
#include "graph/clsPictureSurface.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QRect>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// A cross-hair line over its frame widget; the engine gives twips of the page.
class clsGraphPane::LineControl : public clsLineControl
{
public:
    LineControl(QFrame *w, const clsGraphPane &pane) : m_w(w), m_pane(pane) {}
    void setPoints(float x1, float y1, float x2, float y2) override
    {
        const double k = m_pane.myTwips(1);
        const int l = int(std::lround(std::min(x1, x2) / k)), t = int(std::lround(std::min(y1, y2) / k));
        const int r = int(std::lround(std::max(x1, x2) / k)), b = int(std::lround(std::max(y1, y2) / k));
        m_w->setGeometry(l, t, std::max(1, r - l), std::max(1, b - t));
    }

private:
    QFrame *m_w;
    const clsGraphPane &m_pane;
};

// A cross-hair read-out over its label widget, in twips of the page.
class clsGraphPane::LabelControl : public clsLabelControl
{
public:
    LabelControl(QLabel *w, const clsGraphPane &pane) : m_w(w), m_pane(pane) {}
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
        m_w->adjustSize();
    }

private:
    QLabel *m_w;
    const clsGraphPane &m_pane;
};

namespace {

QFrame *myLine(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setStyleSheet(QStringLiteral("background: #ff0000;"));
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

clsGraphPane::clsGraphPane(frmMain &owner, clsGraphFrame &page, const Controls &controls)
    : QObject(&owner), m_owner(owner), m_page(page), m_c(controls), m_surface(std::make_unique<clsPictureSurface>())
{
    cLineH = myLine(m_c.picGraph, "cLineH");
    cLineV = myLine(m_c.picGraph, "cLineV");
    lblX = myLabel(m_c.picGraph, "lblX");
    lblY = myLabel(m_c.picGraph, "lblY");
    m_lineH = std::make_unique<LineControl>(cLineH, *this);
    m_lineV = std::make_unique<LineControl>(cLineV, *this);
    m_labelX = std::make_unique<LabelControl>(lblX, *this);
    m_labelY = std::make_unique<LabelControl>(lblY, *this);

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
    connect(m_c.cHScroll, &QScrollBar::valueChanged, this, &clsGraphPane::cHScroll_Change);
    connect(m_c.cVscroll, &QScrollBar::valueChanged, this, &clsGraphPane::cVscroll_Change);
    connect(m_c.cmbXTimeUnit, &QComboBox::currentIndexChanged, this, &clsGraphPane::cmbXTimeUnit_Click);
    connect(m_c.cmbXTimeScale, &QComboBox::currentIndexChanged, this, &clsGraphPane::cmbXTimeScale_Click);
}

clsGraphPane::~clsGraphPane() = default;

void clsGraphPane::InitCombos()
{
    mblnXTimeLock = true;
    if (m_c.cmbXTimeUnit->count() == 0)
        gFillXTimeUnitCombo(m_c.cmbXTimeUnit);
    if (m_c.cmbXTimeScale->count() == 0)
        cmbXTimeUnit_Click();
    mblnXTimeLock = false;
}

QString clsGraphPane::XTimeUnit() const { return gGetXTimeUnit(m_c.cmbXTimeUnit); }
void clsGraphPane::setXTimeUnit(const QString &unit) { gSelectXTimeUnit(m_c.cmbXTimeUnit, unit); }
qint32 clsGraphPane::XTimeScale() const { return gGetComboItemData(m_c.cmbXTimeScale); }
void clsGraphPane::setXTimeScale(qint32 value) { gSelectComboByItemData(m_c.cmbXTimeScale, value); }

float clsGraphPane::myTwips(int px) const
{
    const QImage &img = m_surface->Image();
    const double k = img.width() > 0 ? m_surface->Width() / img.width() : 1440.0 / clsPictureSurface::ScreenDpiX();
    return float(px * k);
}

const QImage &clsGraphPane::Image() const { return m_surface->Image(); }

void clsGraphPane::myBeginDraw(const QString &message)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_c.picPanel->hide();
    m_c.picBack->show();
    gSetActiveModeAll(true);
    m_owner.myProgSetMsgA(message);
    m_owner.myProgStart();
}

void clsGraphPane::myEndDraw()
{
    m_owner.myProgStop();
    gSetActiveModeAll(false);
    m_c.picBack->hide();
    m_c.picPanel->show();
    QApplication::restoreOverrideCursor();
}

void clsGraphPane::myHideOthers(bool bIsListToo)
{
    for (const char *name : {"txtMemo", "cLView"}) {
        if (!bIsListToo && name[0] == 'c')
            continue;
        if (QWidget *w = m_owner.findChild<QWidget *>(QString::fromLatin1(name)))
            w->hide();
    }
}

template <typename F>
void clsGraphPane::myTrapped(const char *proc, F body)
{
    // A graph that cannot be drawn leaves the pane as it is and the window
    // usable; the reason goes to the debug log.
    try {
        body();
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("frmMain.") + QString::fromLatin1(proc) + QStringLiteral("()Err = ")
                             + gErrorDescription(e));
    }
}

void clsGraphPane::myDraw()
{
    m_page.SetAlarmLineEnabled(gAlarm.IsUseAlarm(), gAlarm.AlarmMode());
    m_page.ProtGraphs(*m_surface, 0, 1.0f);
    myShowImage();
}

void clsGraphPane::myShowImage()
{
    const QImage &img = m_surface->Image();
    m_c.picGraph->setPixmap(QPixmap::fromImage(img));
    m_c.picGraph->resize(img.size());
}

void clsGraphPane::myTabShowGraph(clsSensor &sensor, qint32 lngGraphType)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    myHideOthers(false);
    m_owner.FgMain().setView(false);
    m_c.picPanel->hide();
    m_c.picBack->show();
    gSetActiveModeAll(true);
    auto end = qScopeGuard([this] {
        m_owner.myProgStop();
        gSetActiveModeAll(false);
        m_owner.mySetStatusBarText(m_owner.FgMain().GetStatus());
        m_c.picBack->hide();
        m_c.picPanel->show();
        QApplication::restoreOverrideCursor();
    });
    m_owner.myProgSetMsgA(QStringLiteral("グラフの描画を開始しています・・・"));
    m_owner.myProgStart();

    mstrSensorID = sensor.SensorID();
    mlngGraphType = lngGraphType;
    myTrapped("myTabShowGraph", [&] {
        sensor.CreateBuiltInGraph(m_page, lngGraphType, true);
        {
            mblnXTimeLock = true;
            auto unlock = qScopeGuard([this] { mblnXTimeLock = false; });
            setXTimeUnit(m_page.XTimeUnit());
            setXTimeScale(m_page.XTimeScale());
        }
        m_page.InitXScale();
        myDraw();
    });
    m_c.cHScroll->setValue(0);
    m_c.cVscroll->setValue(0);
    cHScroll_Change();
    cVscroll_Change();
    picPanel_Resize();
}

void clsGraphPane::cmbXTimeUnit_Click()
{
    // The fill's own selections raise nothing; its default span is then
    // taken once as the new selection.
    const QSignalBlocker block(m_c.cmbXTimeScale);
    gFillXTimeSpanCombo(m_c.cmbXTimeScale, XTimeUnit());
    QMetaObject::invokeMethod(this, &clsGraphPane::cmbXTimeScale_Click, Qt::DirectConnection);
}

void clsGraphPane::cmbXTimeScale_Click()
{
    if (mblnXTimeLock || mstrSensorID.isEmpty() || m_page.GraphChilds().Count() == 0)
        return;
    myHideOthers(true);
    myBeginDraw(QStringLiteral("グラフを描画しています・・・"));
    auto end = qScopeGuard([this] { myEndDraw(); });
    myTrapped("cmbXTimeScale_Click", [this] {
        m_page.setXTimeUnit(XTimeUnit());
        m_page.setXTimeScale(XTimeScale());
        myDraw();
        clsGraphChild *first = m_page.GraphChilds().Item(1);
        first->setXTimeUnit(XTimeUnit());
        first->setXTimeScale(XTimeScale());
        mySaveDefault(first);
    });
}

void clsGraphPane::myRedraw()
{
    if (m_page.GraphChilds().Count() == 0)
        return;
    myBeginDraw(QStringLiteral("グラフを描画しています・・・"));
    auto end = qScopeGuard([this] { myEndDraw(); });
    myTrapped("myRedraw", [this] { myDraw(); });
}

void clsGraphPane::myGraphXScroll(const QString &strDest)
{
    if (m_page.GraphChilds().Count() == 0)
        return;
    myHideGridAndMemo();
    myBeginDraw(QStringLiteral("グラフを描画しています・・・"));
    auto end = qScopeGuard([this] { myEndDraw(); });
    myTrapped("myGraphXScroll", [&] {
        m_page.ScrollXScale(strDest);
        myDraw();
    });
}

void clsGraphPane::myGraphFit(const QString &strAxis)
{
    if (m_page.GraphChilds().Count() == 0)
        return;
    myHideGridAndMemo();
    myBeginDraw(QStringLiteral("グラフを描画しています・・・"));
    auto end = qScopeGuard([this] { myEndDraw(); });
    myTrapped("myGraphFit", [&] {
        const QRect inner = m_c.picPanel->contentsRect();
        if (strAxis == QLatin1String("Y"))
            m_page.setDisplaySizeH(std::max(1, inner.height() - m_c.cHScroll->height()));
        else
            m_page.setDisplaySizeW(std::max(1, inner.width() - m_c.cVscroll->width()));
        myDraw();
        picPanel_Resize();
        clsGraphChild *first = m_page.GraphChilds().Item(1);
        first->setDisplaySizeH(m_page.DisplaySizeH());
        first->setDisplaySizeW(m_page.DisplaySizeW());
        mySaveDefault(first);
    });
}

void clsGraphPane::myHideGridAndMemo()
{
    for (const char *name : {"txtMemo", "cFGrid"}) {
        if (QWidget *w = m_owner.findChild<QWidget *>(QString::fromLatin1(name)))
            w->hide();
    }
}

void clsGraphPane::mySaveDefault(clsGraphChild *graph)
{
    if (!graph)
        return;
    if (clsSensor *s = gSensors.Item(mstrSensorID))
        s->SaveGraphDefault(*graph, mlngGraphType);
}

// ---- Scroll bars and keys ---------------------------------------------------------------

void clsGraphPane::cHScroll_Change()
{
    const int W = m_c.picPanel->width();
    m_c.picGraph->move((W - m_c.cVscroll->width() - m_c.picGraph->width()) * m_c.cHScroll->value() / 100,
                       m_c.picGraph->y());
}

void clsGraphPane::cVscroll_Change()
{
    const int H = m_c.picPanel->height();
    m_c.picGraph->move(m_c.picGraph->x(),
                       (H - m_c.cHScroll->height() - m_c.picGraph->height()) * m_c.cVscroll->value() / 100);
}

void clsGraphPane::mySteps(QScrollBar *bar, int visible, int size)
{
    int m = size > 0 ? int(double(visible) / size * 200.0) : 200;
    m = std::clamp(m, 20, 200);
    bar->setSingleStep(m / 10);
    bar->setPageStep(m);
    if (m == 200) {
        if (bar->isEnabled()) {
            bar->setEnabled(false);
            bar->setValue(0);
        }
    } else if (!bar->isEnabled()) {
        bar->setEnabled(true);
    }
}

void clsGraphPane::picPanel_Resize()
{
    QLabel *g = m_c.picGraph;
    const int visH = m_c.picPanel->height() - m_c.cHScroll->height();
    const int visW = m_c.picPanel->width() - m_c.cVscroll->width();
    mySteps(m_c.cVscroll, visH, g->height());
    if (g->y() < 0 && visH > g->y() + g->height())
        g->move(g->x(), visH - g->height());
    mySteps(m_c.cHScroll, visW, g->width());
    if (g->x() < 0 && visW > g->x() + g->width())
        g->move(visW - g->width(), g->y());
}

void clsGraphPane::picPanel_KeyDown(int keyCode)
{
    auto step = [](QScrollBar *bar, int delta) {
        const int v = bar->value();
        int n = v + delta;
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

void clsGraphPane::myCrossHairVisible(bool bIsVisible)
{
    mblnCrossHair = bIsVisible;
    for (QWidget *w : std::initializer_list<QWidget *>{cLineV, cLineH, lblX, lblY}) {
        w->setVisible(bIsVisible);
        if (bIsVisible)
            w->raise();
    }
}

void clsGraphPane::picGraph_MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const float tx = myTwips(x), ty = myTwips(y);
    if (clsGraphChild *hit = m_page.GraphAreaHitTest(tx, ty)) {
        myCrossHairVisible(true);
        lblY->setVisible(hit->GraphTemplate() == 1 || hit->GraphTemplate() == 2);
        picGraph_MouseMove(x, y);
    }
    if (m_page.BtnHitTest(tx, ty)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        myHideOthers(false);
        m_owner.FgMain().setView(false);
        m_c.picPanel->hide();
        m_c.picBack->show();
        gSetActiveModeAll(true);
        auto end = qScopeGuard([this] { myEndDraw(); });
        m_owner.myProgSetMsgA(QStringLiteral("グラフの描画を開始しています・・・"));
        m_owner.myProgStart();
        m_owner.myProgBarStart(100);
        myTrapped("picGraph_MouseDown", [&] {
            clsGraphChild *graph = m_page.BtnClick(*m_surface, tx, ty);
            myShowImage();
            mySaveDefault(graph);
        });
    }
}

void clsGraphPane::picGraph_MouseMove(int x, int y)
{
    if (mblnCrossHair)
        m_page.GraphAreaMouseMove(myTwips(x), myTwips(y), *m_lineH, *m_lineV, *m_labelX, *m_labelY);
}

void clsGraphPane::picGraph_MouseUp() { myCrossHairVisible(false); }

bool clsGraphPane::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_c.picPanel || watched == m_c.picGraph) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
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
            return true;
        }
    } else if (watched == m_c.picGraph) {
        auto *me = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            picGraph_MouseDown(me->button(), int(me->position().x()), int(me->position().y()));
            return true;
        case QEvent::MouseMove:
            picGraph_MouseMove(int(me->position().x()), int(me->position().y()));
            return true;
        case QEvent::MouseButtonRelease:
            picGraph_MouseUp();
            return true;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
