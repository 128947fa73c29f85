/*
 * Lays out a page's graphs in one or two columns, gives them a common time axis and draws them one
 * after another on a surface. The axis ends come from an anchor time (myAnchor) rounded to the
 * time unit (mySetEnds), and they are worked out again in ProtGraphs only when the axis settings
 * differ from those noted in m_axisKey. That is why scrolling, which changes the ends but not the
 * settings, survives a redraw. Mouse calls are passed to the first graph whose last drawn areas
 * contain the point.
 */
#include "graph/clsGraphFrame.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modIniKeys.h"
#include "graph/clsDrawSurface.h"
#include "graph/clsGraphChild.h"
#include "graph/modGraph.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("GraphFrame");
constexpr float kScreenMargin = 400;

// Keeps the clock's date and time fields but labels them UTC, as the rounding below does, so that
// adding days or hours meets no daylight-saving jump.
QDateTime myNowToTheSecond()
{
    const QDateTime now = gGraphNow();
    const QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

// The anchor moved to the boundary of the unit: at the right end first one
// unit forward when it does not lie on a boundary already; then cut down.
// Seconds are cut off, never looked at.
QDateTime myRoundToUnit(const QDateTime &anchor, const QString &unit, bool bRightSide)
{
    // With the seconds gone first, 10:05:30 counts as lying on the 10:05 boundary and is not moved
    // forward at the right end.
    QDateTime a = QDateTime(anchor.date(), QTime(anchor.time().hour(), anchor.time().minute()), Qt::UTC);
    const QDate d = a.date();
    const int h = a.time().hour();
    const int mi = a.time().minute();
    if (unit == QLatin1String("n")) {
        // At the right end 10:07 becomes 10:12 and is cut to 10:10, while 10:05 stays; at the left
        // end 10:07 is cut to 10:05.
        if (bRightSide && mi % 5 != 0)
            a = a.addSecs(5 * 60);
        return QDateTime(a.date(), QTime(a.time().hour(), a.time().minute() / 5 * 5), Qt::UTC);
    }
    if (unit == QLatin1String("h")) {
        if (bRightSide && mi != 0)
            a = a.addSecs(3600);
        return QDateTime(a.date(), QTime(a.time().hour(), 0), Qt::UTC);
    }
    if (unit == QLatin1String("d")) {
        if (bRightSide && (h != 0 || mi != 0))
            a = a.addDays(1);
        return QDateTime(a.date(), QTime(0, 0), Qt::UTC);
    }
    if (unit == QLatin1String("m")) {
        // addMonths shortens the day where needed, so 31 January goes to the end of February and
        // is then cut to 1 February; no month is skipped.
        if (bRightSide && (d.day() != 1 || h != 0 || mi != 0))
            a = a.addMonths(1);
        return QDateTime(QDate(a.date().year(), a.date().month(), 1), QTime(0, 0), Qt::UTC);
    }
    if (unit == QLatin1String("yyyy")) {
        if (bRightSide && (d.month() != 1 || d.day() != 1 || h != 0 || mi != 0))
            a = a.addYears(1);
        return QDateTime(QDate(a.date().year(), 1, 1), QTime(0, 0), Qt::UTC);
    }
    // Any other unit gets the anchor cut to the minute, without rounding.
    return a;
}

} // namespace

clsGraphFrame::clsGraphFrame() : m_graphChilds(std::make_unique<clsGraphChilds>())
{
    // The base time has to be set before InitXScale, which puts it into the axis key and may use
    // it as the anchor. The graph list must exist by then too, since myAnchor can ask for its
    // count.
    m_xBaseTime = myNowToTheSecond();
    InitXScale();
}

clsGraphFrame::~clsGraphFrame() = default;

// ---- Settings ------------------------------------------------------------------------------

bool clsGraphFrame::LoadParameter(const QString &strIniFileName)
{
    // Only the settings are replaced here, not the axis ends; the next ProtGraphs with graphs on
    // the page sees the changed key and works them out.
    return gTrapIniLoad(QStringLiteral("clsGraphFrame.LoadParameter()Err = "), strIniFileName, kSection,
                        [this](clsIniFile &ini) {
        m_displaySizeW = gReadIniLong(ini, QStringLiteral("DisplaySizeW"), m_displaySizeW);
        m_displaySizeH = gReadIniLong(ini, QStringLiteral("DisplaySizeH"), m_displaySizeH);
        m_is2Col = gReadIniFlag(ini, QStringLiteral("Is2Col"), m_is2Col);
        m_indexFor2Col = gReadIniLong(ini, QStringLiteral("IndexFor2Col"), m_indexFor2Col);
        m_xTimeScale = gReadIniLong(ini, QStringLiteral("XTimeScale"), m_xTimeScale);
        m_xTimeUnit = ini.ReadStr(QStringLiteral("XTimeUnit"), m_xTimeUnit);
        m_xBaseTime = gReadIniMinute(ini, QStringLiteral("XBaseTime"), m_xBaseTime);
        m_xBaseMode = ini.ReadStr(QStringLiteral("XBaseMode"), m_xBaseMode);
        m_xTimeOption = gReadIniLong(ini, QStringLiteral("XTimeOption"), m_xTimeOption);
    });
}

bool clsGraphFrame::SaveParameter(const QString &strIniFileName)
{
    return gTrapIniSave(QStringLiteral("clsGraphFrame.SaveParameter()Err = "), strIniFileName, kSection,
                        [this](clsIniFile &ini) {
        bool ok = gWriteIniLong(ini, QStringLiteral("DisplaySizeW"), m_displaySizeW);
        ok = gWriteIniLong(ini, QStringLiteral("DisplaySizeH"), m_displaySizeH) && ok;
        ok = gWriteIniFlag(ini, QStringLiteral("Is2Col"), m_is2Col) && ok;
        ok = gWriteIniLong(ini, QStringLiteral("IndexFor2Col"), m_indexFor2Col) && ok;
        ok = gWriteIniLong(ini, QStringLiteral("XTimeScale"), m_xTimeScale) && ok;
        ok = ini.WriteStr(QStringLiteral("XTimeUnit"), m_xTimeUnit) && ok;
        ok = gWriteIniLong(ini, QStringLiteral("XTimeOption"), m_xTimeOption) && ok;
        // The base time, base mode and axis ends are written for option 2 only. LoadParameter does
        // not read XScaleL and XScaleR back, because InitXScale derives them from the other
        // settings.
        if (m_xTimeOption == 2) {
            ok = gWriteIniMinute(ini, QStringLiteral("XBaseTime"), m_xBaseTime) && ok;
            ok = ini.WriteStr(QStringLiteral("XBaseMode"), m_xBaseMode) && ok;
            ok = gWriteIniMinute(ini, QStringLiteral("XScaleL"), m_xScaleL) && ok;
            ok = gWriteIniMinute(ini, QStringLiteral("XScaleR"), m_xScaleR) && ok;
        }
        return ok;
    });
}

// ---- Time axis -----------------------------------------------------------------------------

QString clsGraphFrame::myAxisKey() const
{
    // Holds the settings that fix the axis, but neither the clock nor the data. New rows or
    // passing time therefore do not move the ends until InitXScale runs again.
    return QString::number(m_xTimeScale) + m_xTimeUnit + gDateTimeToGeneralText(m_xBaseTime) + m_xBaseMode
           + QString::number(m_xTimeOption);
}

QDateTime clsGraphFrame::myAnchor() const
{
    if (m_xTimeOption == 2)
        return m_xBaseTime;
    // Option 1 anchors the axis at the last row of the first graph's buffer. Only that row is
    // looked at: if there are no rows, or its time is not a date, the current time is used. A
    // first graph without a buffer is an error.
    if (m_xTimeOption == 1 && m_graphChilds->Count() > 0) {
        const clsCsvLines *buf = m_graphChilds->Item(1)->DataBuf();
        if (!buf)
            throw KvError(KvMsg::ObjectNotSet());
        if (buf->Count() > 0) {
            const clsCsvLine row(buf->RowText(buf->Count()));
            if (row.DateTimePartIsDate())
                return row.DateTime();
        }
    }
    return gGraphNow();
}

void clsGraphFrame::mySetEnds(const QDateTime &anchor, bool bLeftSide)
{
    // The end at the anchor is rounded and the other is counted from it. With 30 days and the
    // right end anchored at 10 April 14:30, the right end becomes 11 April 00:00 and the left end
    // 12 March 00:00.
    const QDateTime rounded = myRoundToUnit(anchor, m_xTimeUnit, !bLeftSide);
    if (bLeftSide) {
        m_xScaleL = rounded;
        m_xScaleR = gDateAdd(m_xTimeUnit, m_xTimeScale, rounded);
    } else {
        m_xScaleR = rounded;
        m_xScaleL = gDateAdd(m_xTimeUnit, -qint64(m_xTimeScale), rounded);
    }
}

void clsGraphFrame::InitXScale()
{
    // The anchor is the left end only for option 2 with base mode "L"; in every other case it is
    // the right end.
    const bool left = m_xTimeOption == 2 && m_xBaseMode == QLatin1String("L");
    mySetEnds(myAnchor(), left);
    // Noted last, so that after a throw from myAnchor the old key stays.
    m_axisKey = myAxisKey();
}

void clsGraphFrame::ScrollXScale(const QString &strDest)
{
    qint32 step = 1;
    QString tickUnit = m_xTimeUnit;
    gGetTimeTick(m_xTimeScale, m_xTimeUnit, step, tickUnit);
    // The tick step counts in the tick's own unit, so it is usable as a distance only when that is
    // the axis unit; otherwise "B" and "F" move by one axis unit.
    if (tickUnit != m_xTimeUnit)
        step = 1;
    qint64 move = 0;
    if (strDest == QLatin1String("BB"))
        move = -qint64(m_xTimeScale);
    else if (strDest == QLatin1String("B"))
        move = -qint64(step);
    else if (strDest == QLatin1String("F"))
        move = step;
    else if (strDest == QLatin1String("FF"))
        move = m_xTimeScale;
    // The left end moves and the right end follows at the full span; on a 30-day axis "FF" makes
    // the old right end the new left one. An unknown strDest moves nothing. If the settings were
    // changed since the last InitXScale, the next drawing works the ends out anew and the scroll
    // is lost.
    mySetEnds(gDateAdd(m_xTimeUnit, move, m_xScaleL), true);
}

void clsGraphFrame::SetAlarmLineEnabled(bool bEnabled, qint32 lngAlarmMode)
{
    // Reaches the graphs now in the list; one added later keeps its own values until the next
    // call.
    for (clsGraphChild *g : *m_graphChilds) {
        g->setAlarmLineEnabled(bEnabled);
        g->setAlarmMode(lngAlarmMode);
    }
}

// ---- Drawing -----------------------------------------------------------------------------------

void clsGraphFrame::ProtGraphs(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom)
{
    const bool screen = lngPrintMode == 0 || lngPrintMode == 3;
    if (!objDevice.IsPrinter())
        objDevice.Cls();
    // The size is set before myLayout, which divides up the surface's scale width and height.
    if (screen) {
        objDevice.setWidth(m_displaySizeW * objDevice.TwipsPerPixelX());
        objDevice.setHeight(m_displaySizeH * objDevice.TwipsPerPixelY());
    }
    // Cleared before the layout, so that no footer space is reserved on the screen. The name stays
    // cleared: a later preview or print has no footer until one is set again.
    if (lngPrintMode != 1 && lngPrintMode != 2)
        m_companyName.clear();
    if (m_graphChilds->Count() == 0)
        return;
    myLayout(objDevice, lngPrintMode, sngZoom);
    if (myAxisKey() != m_axisKey)
        InitXScale();
    for (clsGraphChild *g : *m_graphChilds) {
        // The page's axis overwrites whatever each graph held, and must do so before ProtGraph
        // draws with it.
        g->setXTimeScale(m_xTimeScale);
        g->setXTimeUnit(m_xTimeUnit);
        g->setXScaleR(m_xScaleR);
        g->setXScaleL(m_xScaleL);
        myBindGraph(g);
        g->ProtGraph(objDevice, lngPrintMode, sngZoom);
    }
    myDrawFooter(objDevice, lngPrintMode, sngZoom);
    // The document is ended only after the footer, the last thing drawn on the page.
    if (objDevice.IsPrinter())
        objDevice.EndDoc();
}

void clsGraphFrame::myLayout(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom)
{
    const bool screen = lngPrintMode == 0 || lngPrintMode == 3;
    const float l = screen ? kScreenMargin : m_margL;
    const float r = screen ? kScreenMargin : m_margR;
    const float u = screen ? kScreenMargin : m_margU;
    const float d = screen ? kScreenMargin : m_margD;
    const float splitX = screen ? kScreenMargin : m_margSplitX;
    const float splitY = screen ? kScreenMargin : m_margSplitY;
    const float scaleW = float(objDevice.ScaleWidth());
    const qint32 count = m_graphChilds->Count();
    if (!m_is2Col) {
        myLayoutColumn(objDevice, 1, count, l, scaleW - l - r, u, d, splitY, sngZoom);
        return;
    }
    // On a screen 20400 wide, with 400 for both margins and the gap, each column is 9600 wide and
    // the right one starts at 10400.
    const float colW = (scaleW - l - r - splitX) / 2;
    // m_indexFor2Col is the first graph of the right column: with 3 and five graphs, 1 and 2 go
    // left and 3 to 5 right. At 1 or below the left column is empty; above the graph count the
    // right one is.
    myLayoutColumn(objDevice, 1, m_indexFor2Col - 1, l, colW, u, d, splitY, sngZoom);
    myLayoutColumn(objDevice, std::max(1, m_indexFor2Col), count, colW + l + splitX, colW, u, d, splitY, sngZoom);
}

void clsGraphFrame::myLayoutColumn(clsDrawSurface &objDevice, qint32 a, qint32 b, float x, float w, float u,
                                   float d, float splitY, float sngZoom)
{
    b = std::min(b, m_graphChilds->Count());
    if (a > b)
        return;
    // The font has to be set before TextHeight measures the footer line.
    gSetGraphFont(objDevice, gZoomFontSize(sngZoom, 10), false);
    float y = u;
    // Margins and gaps come off first, and the graphs share the rest by percentage. With height
    // 10000, margins and gap of 400 and two graphs at 50 percent, 8800 remain: each is 4400 high,
    // the second starts at 5200 and ends at 9600. The percentages are not scaled to add up to 100.
    float available = float(objDevice.ScaleHeight()) - u - d - splitY * float(b - a);
    if (!m_companyName.isEmpty())
        available -= 2 * float(objDevice.TextHeight(m_companyName));
    for (qint32 i = a; i <= b; ++i) {
        clsGraphChild *g = m_graphChilds->Item(i);
        const float h = float(g->HeightPercent() / 100 * available);
        g->Area1().Set(x, y, w, h);
        y += h + splitY;
    }
}

void clsGraphFrame::myDrawFooter(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom)
{
    if (m_companyName.isEmpty())
        return;
    const bool screen = lngPrintMode == 0 || lngPrintMode == 3;
    const float r = screen ? kScreenMargin : m_margR;
    const float d = screen ? kScreenMargin : m_margD;
    // Set again because the graphs have used fonts of their own since the layout.
    gSetGraphFont(objDevice, gZoomFontSize(sngZoom, 10), false);
    objDevice.setCurrentX(objDevice.ScaleWidth() - r);
    objDevice.setCurrentY(objDevice.ScaleHeight() - d - objDevice.TextHeight(m_companyName));
    gDrawAlignedText(objDevice, m_companyName, QStringLiteral("RC"));
}

void clsGraphFrame::myBindGraph(clsGraphChild *graph)
{
    // One graph at a time has its progress signals passed on as the frame's own. Returning early
    // for the graph already bound keeps it from being connected twice, which would deliver each
    // signal twice.
    if (m_graphChild == graph)
        return;
    if (m_graphChild)
        disconnect(m_graphChild, nullptr, this, nullptr);
    m_graphChild = graph;
    connect(graph, &clsGraphChild::ProtStart, this, &clsGraphFrame::ProtStart);
    connect(graph, &clsGraphChild::ProtStatus, this, &clsGraphFrame::ProtStatus);
}

// ---- Mouse relays --------------------------------------------------------------------------

bool clsGraphFrame::BtnHitTest(float sngPosX, float sngPosY) const
{
    for (const clsGraphChild *g : *m_graphChilds)
        if (g->BtnHitTest(sngPosX, sngPosY))
            return true;
    return false;
}

clsGraphChild *clsGraphFrame::BtnClick(clsDrawSurface &objDevice, float sngPosX, float sngPosY)
{
    for (clsGraphChild *g : *m_graphChilds) {
        // Tested here first so that the graph can be returned to the caller; its own BtnClick then
        // finds the button again and redraws.
        if (g->BtnHitTest(sngPosX, sngPosY)) {
            g->BtnClick(objDevice, sngPosX, sngPosY);
            return g;
        }
    }
    return nullptr;
}

clsGraphChild *clsGraphFrame::GraphAreaHitTest(float sngPosX, float sngPosY) const
{
    for (clsGraphChild *g : *m_graphChilds)
        if (g->GraphAreaHitTest(sngPosX, sngPosY))
            return g;
    return nullptr;
}

void clsGraphFrame::GraphAreaMouseMove(float sngPosX, float sngPosY, clsLineControl &cLineH,
                                       clsLineControl &cLineV, clsLabelControl &lblX, clsLabelControl &lblY)
{
    // Outside every plot area nothing is moved, so the lines and labels stay at their last
    // position.
    if (clsGraphChild *g = GraphAreaHitTest(sngPosX, sngPosY))
        g->GraphAreaMouseMove(sngPosX, sngPosY, cLineH, cLineV, lblX, lblY);
}
