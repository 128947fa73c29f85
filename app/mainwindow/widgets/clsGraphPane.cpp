/*
 * Draws one built-in graph of a sensor into the shared view and draws it again when its time axis,
 * size or value axis changes. myTabShowGraph comes first: it records the sensor ID and graph type
 * and fills the page, and until the page has a child graph the scroll, fit, redraw and time-axis
 * commands return at once. A drawing runs in active mode behind picBack, a scope guard puts the
 * window back, and myTrapped logs a failure. New time axes and fitted sizes are copied to the
 * first child graph and saved as the sensor's default.
 */
#include "mainwindow/widgets/clsGraphPane.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMyAppCombos.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPictureSurface.h"
#include "graph/widgets/clsGraphView.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QScrollBar>
#include <QScopeGuard>

#include <algorithm>

// The window is the QObject parent and so deletes the pane; the page is only referenced and must
// outlive it. The controls are used without null tests, so all of them must be set.
clsGraphPane::clsGraphPane(frmMain &owner, clsGraphFrame &page, const Controls &controls)
    : QObject(&owner), m_owner(owner), m_page(page), m_c(controls)
{
    m_view = new clsGraphView(this, page, {m_c.picPanel, m_c.picGraph, m_c.cHScroll, m_c.cVscroll});
    m_view->setButtonHandler([this](float x, float y) { myValueAxisButton(x, y); });
    // currentIndexChanged also fires when code changes the selection, which is why mblnXTimeLock
    // is needed.
    connect(m_c.cmbXTimeUnit, &QComboBox::currentIndexChanged, this, &clsGraphPane::cmbXTimeUnit_Click);
    connect(m_c.cmbXTimeScale, &QComboBox::currentIndexChanged, this, &clsGraphPane::cmbXTimeScale_Click);
}

clsGraphPane::~clsGraphPane() = default;

void clsGraphPane::InitCombos()
{
    mblnXTimeLock = true;
    if (m_c.cmbXTimeUnit->count() == 0)
        gFillXTimeUnitCombo(m_c.cmbXTimeUnit);
    // Filling the units may already have filled the spans through the index signal; the direct
    // call serves the case where it did not.
    if (m_c.cmbXTimeScale->count() == 0)
        cmbXTimeUnit_Click();
    mblnXTimeLock = false;
}

QString clsGraphPane::XTimeUnit() const { return gGetXTimeUnit(m_c.cmbXTimeUnit); }
void clsGraphPane::setXTimeUnit(const QString &unit) { gSelectXTimeUnit(m_c.cmbXTimeUnit, unit); }
qint32 clsGraphPane::XTimeScale() const { return gGetComboItemData(m_c.cmbXTimeScale); }
void clsGraphPane::setXTimeScale(qint32 value) { gSelectComboByItemData(m_c.cmbXTimeScale, value); }

const QImage &clsGraphPane::Image() const { return m_view->Image(); }

bool clsGraphPane::IsCrossHair() const { return m_view->IsCrossHair(); }

void clsGraphPane::picPanel_Resize() { m_view->picPanel_Resize(); }

// Must be paired with myEndDraw: Qt stacks override cursors, so a missed restore would leave the
// hourglass on.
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
        // The first letter tells the two names apart: with bIsListToo false, "cLView" is skipped
        // and only txtMemo is hidden.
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

// The alarm settings are read anew for each drawing, so a change to them shows at the next redraw.
void clsGraphPane::myDraw()
{
    m_page.SetAlarmLineEnabled(gAlarm.IsUseAlarm(), gAlarm.AlarmMode());
    m_page.ProtGraphs(m_view->Surface(), 0, 1.0f);
    m_view->ShowImage();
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

    // Stored before the drawing is tried, so they name this sensor and type even if creating the
    // graph throws.
    mstrSensorID = sensor.SensorID();
    mlngGraphType = lngGraphType;
    myTrapped("myTabShowGraph", [&] {
        sensor.CreateBuiltInGraph(m_page, lngGraphType, true);
        {
            // Without the lock these selections would draw the graph and save its axis as a
            // default. The unit goes first, because a change of unit refills the span combo and
            // would lose a span selected earlier.
            mblnXTimeLock = true;
            auto unlock = qScopeGuard([this] { mblnXTimeLock = false; });
            setXTimeUnit(m_page.XTimeUnit());
            setXTimeScale(m_page.XTimeScale());
        }
        m_page.InitXScale();
        myDraw();
    });
    // Outside the trapped block, so the scroll position and layout are renewed even after a failed
    // drawing.
    m_view->ResetScroll();
    m_view->picPanel_Resize();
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
    // Ignores selections made by code under the lock and those made before a graph is on the page.
    if (mblnXTimeLock || mstrSensorID.isEmpty() || m_page.GraphChilds().Count() == 0)
        return;
    myHideOthers(true);
    myBeginDraw(QStringLiteral("グラフを描画しています・・・"));
    auto end = qScopeGuard([this] { myEndDraw(); });
    myTrapped("cmbXTimeScale_Click", [this] {
        // The page takes the new axis first. The child graph and the stored default follow only
        // after the drawing succeeded, so an exception in it leaves both unchanged.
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

// Moves the axis of the page only; nothing is stored as the sensor's default.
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
        // The scroll bar's thickness is taken off: an inner height of 600 with a bar of 17 gives
        // 583. The lower limit of 1 keeps the size positive when the panel is smaller than the
        // bar. Any strAxis other than "Y" fits the width.
        const QRect inner = m_c.picPanel->contentsRect();
        if (strAxis == QLatin1String("Y"))
            m_page.setDisplaySizeH(std::max(1, inner.height() - m_c.cHScroll->height()));
        else
            m_page.setDisplaySizeW(std::max(1, inner.width() - m_c.cVscroll->width()));
        myDraw();
        // The picture may have a new size now, so the view is laid out again.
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

// Saves nothing when the graph is null or the recorded sensor ID finds no sensor.
void clsGraphPane::mySaveDefault(clsGraphChild *graph)
{
    if (!graph)
        return;
    if (clsSensor *s = gSensors.Item(mstrSensorID)) {
        clsSaveReport saved;
        saved.Check(s->SaveGraphDefault(*graph, mlngGraphType), s->DataDir() + QStringLiteral("graph.ini"));
        saved.Report(&m_owner);
    }
}

// ---- Value-axis buttons ----------------------------------------------------------------

void clsGraphPane::myValueAxisButton(float tx, float ty)
{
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
        // Only the graph returned for the click is saved as a default; a null result stores
        // nothing.
        clsGraphChild *graph = m_page.BtnClick(m_view->Surface(), tx, ty);
        m_view->ShowImage();
        mySaveDefault(graph);
    });
}
