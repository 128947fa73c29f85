#pragma once

// A graph page: graphs stacked in one or two columns that share one time
// axis, drawn on a picture or a printed page.
//
// The time axis: XTimeScale units of XTimeUnit ("n", "h", "d", "m",
// "yyyy"), anchored by XTimeOption at the present time (0), the last row of
// the first graph's data buffer (1) or XBaseTime (2, at the end XBaseMode
// names, "L" or "R"); InitXScale computes XScaleL and XScaleR, rounded to
// the unit. ProtGraphs computes them anew only when one of those five
// settings changed since the last InitXScale, so a scrolled axis survives
// a redraw.
//
// Use: fill GraphChilds, set the properties (or LoadParameter and the
// graphs' settings), InitXScale, SetAlarmLineEnabled, ProtGraphs. The
// graphs' ProtStart / ProtStatus reach the page's signals of the same
// names while the page draws them.
//
// Settings: section "GraphFrame" of a file the caller names. The margins
// and CompanyName are not stored.

#include "graph/clsGraphChilds.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class clsDrawSurface;
class clsGraphChild;
class clsLabelControl;
class clsLineControl;

class clsGraphFrame : public QObject
{
    Q_OBJECT

public:
    clsGraphFrame();
    ~clsGraphFrame() override;

    // These trap their errors ("clsGraphFrame.LoadParameter()Err = " or
    // SaveParameter with the description in the debug log, False). A load
    // stops at the first value that does not convert (what was read before
    // stays). A save writes every key it can and gives False when any could
    // not be written. XBaseTime, XBaseMode, XScaleL and XScaleR are written
    // only with XTimeOption 2; XScaleL and XScaleR are never read.
    bool LoadParameter(const QString &strIniFileName);
    [[nodiscard]] bool SaveParameter(const QString &strIniFileName);

    // ---- Properties ------------------------------------------------------------------
    clsGraphChilds &GraphChilds() { return *m_graphChilds; }
    const clsGraphChilds &GraphChilds() const { return *m_graphChilds; }
    qint32 DisplaySizeW() const { return m_displaySizeW; }
    void setDisplaySizeW(qint32 v) { m_displaySizeW = v; }
    qint32 DisplaySizeH() const { return m_displaySizeH; }
    void setDisplaySizeH(qint32 v) { m_displaySizeH = v; }
    float MargL() const { return m_margL; }
    void setMargL(float v) { m_margL = v; }
    float MargR() const { return m_margR; }
    void setMargR(float v) { m_margR = v; }
    float MargU() const { return m_margU; }
    void setMargU(float v) { m_margU = v; }
    float MargD() const { return m_margD; }
    void setMargD(float v) { m_margD = v; }
    float MargSplitX() const { return m_margSplitX; }
    void setMargSplitX(float v) { m_margSplitX = v; }
    float MargSplitY() const { return m_margSplitY; }
    void setMargSplitY(float v) { m_margSplitY = v; }
    bool Is2Col() const { return m_is2Col; }
    void setIs2Col(bool v) { m_is2Col = v; }
    qint32 IndexFor2Col() const { return m_indexFor2Col; }
    void setIndexFor2Col(qint32 v) { m_indexFor2Col = v; }
    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString &v) { m_companyName = v; }
    qint32 XTimeScale() const { return m_xTimeScale; }
    void setXTimeScale(qint32 v) { m_xTimeScale = v; }
    QString XTimeUnit() const { return m_xTimeUnit; }
    void setXTimeUnit(const QString &v) { m_xTimeUnit = v; }
    QDateTime XBaseTime() const { return m_xBaseTime; }
    void setXBaseTime(const QDateTime &v) { m_xBaseTime = v; }
    QString XBaseMode() const { return m_xBaseMode; }
    void setXBaseMode(const QString &v) { m_xBaseMode = v; }
    qint32 XTimeOption() const { return m_xTimeOption; }
    void setXTimeOption(qint32 v) { m_xTimeOption = v; }
    QDateTime XScaleR() const { return m_xScaleR; }
    QDateTime XScaleL() const { return m_xScaleL; }

    // ---- Time axis ---------------------------------------------------------------------
    // Computes XScaleL and XScaleR and keeps the axis key. With option 1 a
    // first graph without a data buffer throws KvError.
    void InitXScale();
    // "BB" / "FF" move the axis back / forward by its whole length, "B" /
    // "F" by one tick step (one unit of the axis when the ticks are counted
    // in a smaller unit); the left end is then cut to the unit. Any other
    // direction leaves the left end where it is.
    void ScrollXScale(const QString &strDest);
    // Alarm lines on or off, and the alarm mode they follow, on every graph.
    void SetAlarmLineEnabled(bool bEnabled, qint32 lngAlarmMode);

    // ---- Drawing ---------------------------------------------------------------------------
    // Draws the page: mode 0 screen, 1 preview, 2 print, 3 screen without
    // the value-axis buttons; the zoom scales the fonts. Clears a picture;
    // modes 0 and 3 size it to DisplaySizeW x DisplaySizeH screen pixels and
    // clear CompanyName (so does every mode but 1 and 2). A page without
    // graphs stops there. Then the layout (margins of 400 twips in modes 0
    // and 3, the margin properties in 1 and 2), the axis when its settings
    // changed, each graph with the page's time axis, the footer
    // (CompanyName at the bottom right) and, on a printer, the end of the
    // document. Errors reach the caller.
    void ProtGraphs(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom);

    // ---- Mouse relays (the first graph in order that is hit) ---------------------------
    bool BtnHitTest(float sngPosX, float sngPosY) const;
    // The graph whose button was applied, or nullptr.
    clsGraphChild *BtnClick(clsDrawSurface &objDevice, float sngPosX, float sngPosY);
    clsGraphChild *GraphAreaHitTest(float sngPosX, float sngPosY) const;
    void GraphAreaMouseMove(float sngPosX, float sngPosY, clsLineControl &cLineH, clsLineControl &cLineV,
                            clsLabelControl &lblX, clsLabelControl &lblY);

signals:
    void ProtStart(clsGraphChild *objGraph, qint32 lngDataCount);
    void ProtStatus(clsGraphChild *objGraph, qint32 lngRow);

private:
    QString myAxisKey() const;
    QDateTime myAnchor() const;
    void mySetEnds(const QDateTime &anchor, bool bLeftSide);
    void myLayout(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom);
    void myLayoutColumn(clsDrawSurface &objDevice, qint32 a, qint32 b, float x, float w, float u,
                        float d, float splitY, float sngZoom);
    void myDrawFooter(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom);
    void myBindGraph(clsGraphChild *graph);

    std::unique_ptr<clsGraphChilds> m_graphChilds;
    qint32 m_displaySizeW = 650;
    qint32 m_displaySizeH = 800;
    float m_margL = 400;
    float m_margR = 400;
    float m_margU = 400;
    float m_margD = 400;
    float m_margSplitX = 400;
    float m_margSplitY = 400;
    bool m_is2Col = false;
    qint32 m_indexFor2Col = 2;
    QString m_companyName;
    qint32 m_xTimeScale = 30;
    QString m_xTimeUnit = QStringLiteral("d");
    QDateTime m_xBaseTime;
    QString m_xBaseMode = QStringLiteral("R");
    qint32 m_xTimeOption = 1;
    QDateTime m_xScaleR;
    QDateTime m_xScaleL;
    QString m_axisKey;
    QPointer<clsGraphChild> m_graphChild;   // the graph being (or last) drawn
};
