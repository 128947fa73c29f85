#pragma once

// The graph pane of the main window's sensor page: one built-in graph of a
// sensor drawn once into a picture (picGraph) that sits inside a clipping
// panel (picPanel), with the two time-axis combos of the toolbar and the
// value-axis buttons. The picture, its scroll bars and keys and the
// cross-hair are the shared graph view (clsGraphView).
//
// Drawing happens only on a new graph, a new time axis and a value-axis
// button: scrolling, resizing and repaints only move or show the picture.

#include <QObject>
#include <QString>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QWidget;
class QImage;
class clsGraphChild;
class clsGraphFrame;
class clsGraphView;
class clsSensor;
class frmMain;

class clsGraphPane : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QFrame *picPanel = nullptr;
        QFrame *picBack = nullptr;
        QLabel *picGraph = nullptr;
        QScrollBar *cHScroll = nullptr;
        QScrollBar *cVscroll = nullptr;
        QComboBox *cmbXTimeUnit = nullptr;
        QComboBox *cmbXTimeScale = nullptr;
    };

    clsGraphPane(frmMain &owner, clsGraphFrame &page, const Controls &controls);
    ~clsGraphPane() override;

    // Fills the unit combo once (hours selected) without drawing.
    void InitCombos();

    // Puts the sensor's built-in graph of that type on the page with its data
    // buffer, shows its time axis in the combos and draws it.
    void myTabShowGraph(clsSensor &sensor, qint32 lngGraphType);

    // The time-axis combos.
    QString XTimeUnit() const;
    void setXTimeUnit(const QString &unit);
    qint32 XTimeScale() const;
    void setXTimeScale(qint32 value);
    void cmbXTimeUnit_Click();
    void cmbXTimeScale_Click();

    // Redraws the page as it is.
    void myRedraw();
    // The Graph menu's and the toolbar's commands on the shown graph: the
    // time axis moved ("BB" back a whole span, "B" back a step, "F" forward
    // a step, "FF" forward a whole span), or the page fitted to the pane
    // ("Y" its height, "X" its width, less the scroll bar), the fitted size
    // then stored as the sensor's default for this graph type. Each redraws.
    void myGraphXScroll(const QString &strDest);
    void myGraphFit(const QString &strAxis);

    // Scroll bars and the cross-hair (the shared view).
    void picPanel_Resize();
    bool IsCrossHair() const;

    // The picture as drawn last (empty before the first drawing).
    const QImage &Image() const;
    // The sensor and graph type now on the page ("" and 0 before any).
    QString SensorID() const { return mstrSensorID; }
    qint32 GraphType() const { return mlngGraphType; }

private:
    void myValueAxisButton(float sngX, float sngY);
    void myBeginDraw(const QString &message);
    // Hides the memo box (and the list) that the pane replaces.
    void myHideOthers(bool bIsListToo);
    void myHideGridAndMemo();
    template <typename F>
    void myTrapped(const char *proc, F body);
    void myEndDraw();
    void myDraw();
    void mySaveDefault(clsGraphChild *graph);

    frmMain &m_owner;
    clsGraphFrame &m_page;
    Controls m_c;
    clsGraphView *m_view = nullptr;
    bool mblnXTimeLock = false;
    QString mstrSensorID;
    qint32 mlngGraphType = 0;
};
