/*
 * Draws one graph of a page: frame, title, time axis, value or depth axis, and the measured data
 * of its channels. ProtGraph runs the passes in a fixed order: myDrawFrame measures the fonts and
 * sets the plot area, the axis routines set the twips per minute, value and depth, and myPlotData
 * places the rows with them. The title waits for the plot because it names the period of the rows
 * drawn. Areas and scales stay in members, so the mouse methods work on the last drawing. Settings
 * are kept in one ini section per graph index.
 */
#include "graph/clsGraphChild.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modIniKeys.h"
#include "core/modNumberText.h"
#include "graph/clsDrawSurface.h"
#include "graph/clsLabelControl.h"
#include "graph/clsLineControl.h"
#include "graph/clsLineLabels.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsExtractData.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"

#include <QMetaMethod>
#include <QScopeGuard>

#include <algorithm>
#include <vector>


namespace {

enum ChannelKey { kIsUse, kLineColor };

// "NUM" i "-IsUse" / "-LineColor", made once per thread and number (every
// graph of every page reads them).
QString myChannelKey(qint32 i, ChannelKey key)
{
    const auto make = [key](qint64 n) {
        return QStringLiteral("NUM") + QString::number(n)
               + (key == kIsUse ? QLatin1String("-IsUse") : QLatin1String("-LineColor"));
    };
    // A number outside this range gets its key made on the spot, so a stray index cannot blow up
    // the list.
    if (i < 0 || i > 10000)
        return make(i);
    thread_local std::vector<QString> made[2];
    std::vector<QString> &keys = made[key];
    // Filled in order without gaps, so a key's place in the list is its number: asking for 3 first
    // makes the keys 0 to 3.
    while (keys.size() <= size_t(i))
        keys.push_back(make(qint64(keys.size())));
    return keys[size_t(i)];
}

} // namespace

clsGraphChild::clsGraphChild()
    : m_extract(std::make_unique<clsExtractData>()), m_baseLines(std::make_unique<clsBaseLines>())
{
    // Both ends start at the present second, marked as UTC, where no clock change disturbs
    // differences in minutes. Equal ends span zero minutes, on which myDrawTimeScale throws, so a
    // real range has to be set before drawing.
    const QDateTime now = gGraphNow();
    const QDateTime created(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
    m_xScaleR = created;
    m_xScaleL = created;
}

clsGraphChild::~clsGraphChild() = default;

// ---- Settings ------------------------------------------------------------------------------

bool clsGraphChild::LoadParameter(const QString &strIniFileName)
{
    // The section name holds the graph's index, so the index has to be right before loading or
    // saving. LoadKeys can throw and therefore runs inside gTrapIniLoad.
    return gTrapIniLoad(QStringLiteral("clsGraphChild.LoadParameter()Err = "), strIniFileName,
                        QStringLiteral("GraphChild") + QString::number(m_index),
                        [this](clsIniFile &ini) { LoadKeys(ini); });
}

bool clsGraphChild::SaveParameter(const QString &strIniFileName)
{
    return gTrapIniSave(QStringLiteral("clsGraphChild.SaveParameter()Err = "), strIniFileName,
                        QStringLiteral("GraphChild") + QString::number(m_index),
                        [this](clsIniFile &ini) { return SaveKeys(ini); });
}

void clsGraphChild::LoadKeys(clsIniFile &ini)
{
    // The present value is handed over as the default, so loading starts from the settings the
    // graph already has.
    m_yScaleU = gReadIniDouble(ini, QStringLiteral("YScaleU"), m_yScaleU);
    m_yScaleD = gReadIniDouble(ini, QStringLiteral("YScaleD"), m_yScaleD);
    // These keys have two spellings, with "Dev" and with "Div"; SaveKeys writes the one with
    // "Div".
    m_yScaleDiv1 = gReadIniDoubleOld(ini, QStringLiteral("YScaleDev1"), QStringLiteral("YScaleDiv1"), m_yScaleDiv1);
    m_yScaleDiv2 = gReadIniDoubleOld(ini, QStringLiteral("YScaleDev2"), QStringLiteral("YScaleDiv2"), m_yScaleDiv2);
    m_yScaleZeroFixed = gReadIniFlag(ini, QStringLiteral("YScaleZeroFixed"), m_yScaleZeroFixed);
    m_xBarWidth = gReadIniLong(ini, QStringLiteral("XBarWidth"), m_xBarWidth);
    m_houganMode = gReadIniLong(ini, QStringLiteral("HouganMode"), m_houganMode);
    m_houganDivX = gReadIniLongOld(ini, QStringLiteral("HouganDevX"), QStringLiteral("HouganDivX"), m_houganDivX);
    m_houganDivY = gReadIniLongOld(ini, QStringLiteral("HouganDevY"), QStringLiteral("HouganDivY"), m_houganDivY);
    m_valuePerHougan = gReadIniDouble(ini, QStringLiteral("ValuePerHougan"), m_valuePerHougan);
    m_isUseRuiseki = gReadIniFlag(ini, QStringLiteral("IsUseRuiseki"), m_isUseRuiseki);
    m_isUseLastDepth = gReadIniFlag(ini, QStringLiteral("IsUseLastDepth"), m_isUseLastDepth);
    m_isUseStartValue = gReadIniFlag(ini, QStringLiteral("IsUseStartValue"), m_isUseStartValue);
    m_isUseAltitude = gReadIniFlag(ini, QStringLiteral("IsUseAltitude"), m_isUseAltitude);
    m_graphTemplate = gReadIniLong(ini, QStringLiteral("GraphTemplate"), m_graphTemplate);
    m_dataType = gReadIniLong(ini, QStringLiteral("DataType"), m_dataType);
    m_title = gReadIniText(ini, QStringLiteral("Title"), m_title);
    m_heightPercent = gReadIniDouble(ini, QStringLiteral("HeightPercent"), m_heightPercent);
    // the channels always match the sensor's present points
    m_graphUseChs.Clear();
    // The sensor must be set before loading because it gives the number of channels to read.
    // Without it the load ends here, with the settings above already taken over.
    if (!m_sensor || !m_sensor->Parts())
        throw KvError(KvMsg::ObjectNotSet());
    LoadChannelKeys(ini, m_sensor->Parts()->Count());
    m_baseLines->LoadList(ini);
    LoadExtractKeys(ini, true);
}

bool clsGraphChild::SaveKeys(clsIniFile &ini) const
{
    bool ok = gWriteIniDouble(ini, QStringLiteral("YScaleU"), m_yScaleU);
    // The write stands left of "&& ok", so it runs even after an earlier failure. One failed key
    // makes the result false but does not keep the later keys from being written.
    ok = gWriteIniDouble(ini, QStringLiteral("YScaleD"), m_yScaleD) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("YScaleDiv1"), m_yScaleDiv1) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("YScaleDiv2"), m_yScaleDiv2) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("YScaleZeroFixed"), m_yScaleZeroFixed) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("XBarWidth"), m_xBarWidth) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("HouganMode"), m_houganMode) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("HouganDivX"), m_houganDivX) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("HouganDivY"), m_houganDivY) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("ValuePerHougan"), m_valuePerHougan) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseRuiseki"), m_isUseRuiseki) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseLastDepth"), m_isUseLastDepth) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseStartValue"), m_isUseStartValue) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseAltitude"), m_isUseAltitude) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("GraphTemplate"), m_graphTemplate) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("DataType"), m_dataType) && ok;
    ok = gWriteIniText(ini, QStringLiteral("Title"), m_title) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("HeightPercent"), m_heightPercent) && ok;
    ok = SaveChannelKeys(ini) && ok;
    ok = m_baseLines->SaveList(ini) && ok;
    ok = SaveExtractKeys(ini, true) && ok;
    return ok;
}

void clsGraphChild::LoadChannelKeys(const clsIniFile &ini, qint32 lngPointCount)
{
    // The list is rebuilt, not merged: after the call it holds one channel for each number from 1
    // to lngPointCount. A new channel's own values serve as the defaults.
    m_graphUseChs.Clear();
    for (qint32 i = 1; i <= lngPointCount; ++i) {
        clsGraphUseCh *ch = m_graphUseChs.Add();
        ch->setIsUse(gReadIniFlag(ini, myChannelKey(i, kIsUse), ch->IsUse()));
        ch->setLineColor(gReadIniLong(ini, myChannelKey(i, kLineColor), ch->LineColor()));
    }
}

bool clsGraphChild::SaveChannelKeys(clsIniFile &ini) const
{
    bool ok = true;
    for (const clsGraphUseCh *ch : m_graphUseChs) {
        ok = gWriteIniFlag(ini, myChannelKey(ch->Index(), kIsUse), ch->IsUse()) && ok;
        ok = gWriteIniLong(ini, myChannelKey(ch->Index(), kLineColor), ch->LineColor()) && ok;
    }
    return ok;
}

void clsGraphChild::LoadExtractKeys(const clsIniFile &ini, bool bWithRange)
{
    clsExtractData &x = *m_extract;
    // Without the flag the range in m_extract is left as it is, and just the interval settings are
    // read.
    if (bWithRange) {
        x.setIsUseRange(gReadIniFlag(ini, QStringLiteral("ExtractIsUseRange"), x.IsUseRange()));
        x.setRangeStart(gReadIniMinute(ini, QStringLiteral("ExtractRangeStart"), x.RangeStart()));
        x.setRangeEnd(gReadIniMinute(ini, QStringLiteral("ExtractRangeEnd"), x.RangeEnd()));
    }
    x.setIsUseInterval(gReadIniFlag(ini, QStringLiteral("ExtractIsUseInterval"), x.IsUseInterval()));
    x.setInterval(gReadIniInt(ini, QStringLiteral("ExtractInterval"), x.Interval()));
    x.setBaseTime(gReadIniGeneralDate(ini, QStringLiteral("ExtractBaseTime"), x.BaseTime()));
    x.setBaseDateTime(gReadIniGeneralDate(ini, QStringLiteral("ExtractBaseDateTime"), x.BaseDateTime()));
    x.setBaseDateTimeIsDateOnly(
        gReadIniFlag(ini, QStringLiteral("ExtractBaseDateTimeIsDateOnly"), x.BaseDateTimeIsDateOnly()));
}

bool clsGraphChild::SaveExtractKeys(clsIniFile &ini, bool bWithRange) const
{
    const clsExtractData &x = *m_extract;
    bool ok = true;
    if (bWithRange) {
        ok = gWriteIniFlag(ini, QStringLiteral("ExtractIsUseRange"), x.IsUseRange()) && ok;
        ok = gWriteIniMinute(ini, QStringLiteral("ExtractRangeStart"), x.RangeStart()) && ok;
        ok = gWriteIniMinute(ini, QStringLiteral("ExtractRangeEnd"), x.RangeEnd()) && ok;
    }
    ok = gWriteIniFlag(ini, QStringLiteral("ExtractIsUseInterval"), x.IsUseInterval()) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("ExtractInterval"), x.Interval()) && ok;
    ok = gWriteIniGeneralDate(ini, QStringLiteral("ExtractBaseTime"), x.BaseTime()) && ok;
    ok = gWriteIniGeneralDate(ini, QStringLiteral("ExtractBaseDateTime"), x.BaseDateTime()) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("ExtractBaseDateTimeIsDateOnly"), x.BaseDateTimeIsDateOnly()) && ok;
    return ok;
}

// ---- Drawing ----------------------------------------------------------------------------------
//
// All positions are twips of the surface. The graph's rectangle Area1 holds
// the title band (TITLE) at the top, the value-label column (YSCALE) at the
// left, two time-label rows (XSCALE1, XSCALE2) at the bottom and the plot
// area in the rest.

namespace {

// The yardstick of the layout: band heights, column width and tick lengths are multiples of this
// character's size in the font set at the time, so they follow the zoom.
const QString kMeasure = QStringLiteral("□");

// COLORREF values (0x00BBGGRR).
constexpr qint32 kGrey = 0x808080;           // grid lines
constexpr qint32 kButtonBlue = 0xFF0000;     // scroll buttons
constexpr qint32 kAlarmRed = 0x0000FF;       // the alarm step the value is at
constexpr qint32 kAlarmLightRed = 0xCCCCFF;  // the other alarm steps

// No axis or grid draws more lines than this, whatever its settings say.
constexpr qint32 kMaxLines = 100000;

double myDivide(double a, double b)
{
    // A floating-point division by zero would give an infinite or undefined scale that spreads
    // into the positions; throwing ends the drawing instead.
    if (b == 0)
        throw KvError(KvMsg::DivisionByZero());
    return a / b;
}

// Whole minutes since the epoch, rounded down, so that the minutes from one
// date-time to another are the minute boundaries between them.
qint64 myMinuteNumber(const QDateTime &t)
{
    // Integer division cuts towards zero, so times before the epoch need their own formula: -1 ms
    // gives -(60000 / 60000) = -1, and -60000 ms gives -(119999 / 60000) = -1 as well.
    const qint64 ms = t.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 60000 : -((-ms + 59999) / 60000);
}

// Calls f for each tick value after lo and below hi: every next value is
// the last plus the step, rounded to the decimals. A step of 0 or less, or
// one that rounds to no progress, gives no (further) tick.
template <class F>
void myForEachTick(double lo, double hi, double step, int decimals, F f)
{
    if (!(step > 0))
        return;
    // Both ends are left out: from 0 to 1 with step 0.25 the calls get 0.25, 0.5 and 0.75.
    // Rounding at each step keeps small errors from adding up. A step of 0.0004 at 3 decimals
    // rounds back to 0, and the loop stops at once.
    double v = lo;
    for (qint32 n = 0; n < kMaxLines; ++n) {
        const double next = gRoundDecimals(v + step, decimals);
        if (!(next < hi) || !(next > v))
            return;
        v = next;
        f(v);
    }
}

// The rows of the time axis by tick unit: the captions of the upper (ticks)
// and the lower (periods) row, and the period of the lower row.
struct TimeRows
{
    const char *tickUnit;
    const char16_t *upperCaption;
    const char16_t *lowerCaption;
    const char *periodUnit;     // for gDateAdd
    const char *periodFormat;   // the period's label
};

// In these units "n" is minutes and "m" is months. myDrawTimeScale searches by tick unit and
// myDrawTimeMajor by the first letter of the period unit, so neither may occur twice in the table.
constexpr TimeRows kTimeRows[] = {
    {"n", u"分", u"時", "h", "hh"},
    {"h", u"時", u"日", "d", "dd"},
    {"d", u"日", u"月", "m", "mm"},
    {"m", u"月", u"年", "yyyy", "yyyy"},
};

// The start of the period that holds t.
QDateTime myPeriodStart(const QDateTime &t, const QString &periodUnit)
{
    // For 13:45 on 17 May, "h" gives 13:00, "d" midnight of that day and "m" midnight of 1 May;
    // another unit gives 1 January.
    const QDate d = t.date();
    if (periodUnit == u"h")
        return QDateTime(d, QTime(t.time().hour(), 0), Qt::UTC);
    if (periodUnit == u"d")
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    if (periodUnit == u"m")
        return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0), Qt::UTC);
    return QDateTime(QDate(d.year(), 1, 1), QTime(0, 0), Qt::UTC);
}

QString myTickFormat(const QString &unit)
{
    if (unit == u"n")
        return QStringLiteral("nn");
    if (unit == u"h")
        return QStringLiteral("hh");
    if (unit == u"d")
        return QStringLiteral("dd");
    return QStringLiteral("mm");
}

} // namespace

void clsGraphChild::ProtGraph(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom)
{
    if (!m_dataBuf || !m_sensor)
        throw KvError(KvMsg::ObjectNotSet());
    // Announces the total row count before the work starts; the row numbers sent with ProtStatus
    // during the plot can be set against it.
    emit ProtStart(this, m_dataBuf->Count());
    clsSensor &sensor = *m_sensor;
    const bool keepStartValue = sensor.IsUseStartValue();
    const bool keepRuiseki = sensor.IsUseRuiseki();
    const bool keepAltitude = sensor.IsUseAltitude();
    // the sensor's own display options come back however the drawing ends
    const auto restore = qScopeGuard([&] {
        sensor.setIsUseStartValue(keepStartValue);
        sensor.setIsUseRuiseki(keepRuiseki);
        sensor.setIsUseAltitude(keepAltitude);
        m_device = nullptr;
    });
    // The drawing helpers use this pointer. The guard above sets it back to null when ProtGraph
    // ends, also after an exception, so they must not be called from outside a drawing.
    m_device = &objDevice;
    m_zoom = sngZoom;
    // A picture may still hold the previous drawing of this graph, as when BtnClick draws it again
    // at another scale.
    if (!objDevice.IsPrinter())
        objDevice.BoxFill(m_area1.X, m_area1.Y, m_area1.XW(), m_area1.YH(), objDevice.BackColor());
    objDevice.setFillStyle(clsDrawSurface::FillTransparent);
    // The pen width for traces, alarm lines and base lines; frame, ticks and grid ask for width 0.
    m_penWidth = objDevice.IsPrinter() ? 20 : 30;
    // The graph's own options are put on the shared sensor for this drawing, since values and
    // formats are read through it. This has to stay behind the guard that restores them.
    sensor.setIsUseStartValue(m_isUseStartValue);
    sensor.setIsUseRuiseki(m_isUseRuiseki);
    sensor.setIsUseAltitude(m_isUseAltitude);

    // Must come first: it sets the plot area and the band sizes by which the later passes place
    // themselves.
    myDrawFrame();
    if (lngPrintMode == 0)
        myDrawYButtons();
    // Mode 2 divides the plot area evenly and is drawn here, under axes and data. In mode 1 the
    // time and value axes draw grid lines at their own ticks.
    if (m_houganMode == 2)
        myDrawGrid();
    // Sets the left minute and the twips per minute that myX needs, so it has to run before the
    // plot.
    myDrawTimeScale();
    switch (m_graphTemplate) {
    case 1:
    case 2: myDrawValueScale(); break;
    case 3: myDrawDepthScale(); break;
    case 4: myDrawDepthScalePM(); break;
    default: break;
    }
    // Runs last because it needs the time scale, the value scale and, for the depth templates, the
    // channel offsets from the passes above.
    myPlotData();
}

// ---- Layout and frame ---------------------------------------------------------------------------

void clsGraphChild::myGetArea(const QString &strName, clsArea &objArea) const
{
    // Works from the sizes myDrawFrame measured. With a height of 5000, a title of 600 and rows of
    // 300, YSCALE is 5000 - 600 - 2 * 300 = 3800 high, as tall as the plot area. An unknown name
    // leaves objArea unchanged.
    const clsArea &a = m_area1;
    const float c = m_yLabelWidth;
    const float t = m_titleHeight;
    const float r = m_scaleRowHeight;
    if (strName == u"TITLE")
        objArea.Set(a.X + c, a.Y, a.W - c, t);
    else if (strName == u"XSCALE1")
        objArea.Set(a.X + c, a.YH() - 2 * r, a.W - c, r);
    else if (strName == u"XSCALE2")
        objArea.Set(a.X + c, a.YH() - r, a.W - c, r);
    else if (strName == u"YSCALE")
        objArea.Set(a.X, a.Y + t, c, a.H - t - 2 * r);
}

void clsGraphChild::myPrintAt(double x, double y, const QString &strText, const QString &strAlign)
{
    m_device->setCurrentX(x);
    m_device->setCurrentY(y);
    gDrawAlignedText(*m_device, strText, strAlign);
}

void clsGraphChild::mySetFont(qint16 intBase)
{
    gSetGraphFont(*m_device, gZoomFontSize(m_zoom, intBase), false);
}

double clsGraphChild::myX(const QDateTime &t) const
{
    // Counts whole minutes, so two times within the same minute share one position. With the left
    // end at 10:00 and 2 twips a minute, 11:30 lies 180 twips right of the plot's left edge.
    return m_plotArea.X + double(m_twipsPerMinute) * double(myMinuteNumber(t) - m_leftMinute);
}

double clsGraphChild::myY(double value) const
{
    // The upper scale value lies on the top edge. With a scale from 0 to 100 over 4000 twips, one
    // unit is 40 twips and the value 75 lies 25 * 40 = 1000 below the top.
    return m_plotArea.Y + (m_yScaleU - value) * double(m_twipsPerValue);
}

void clsGraphChild::myCellWidth()
{
    // A division count of 0 throws here, as it does for the cell height.
    m_cellWidth = float(myDivide(m_plotArea.W, m_houganDivX));
}

void clsGraphChild::myCellHeight()
{
    m_cellHeight = float(myDivide(m_plotArea.H, m_houganDivY));
}

void clsGraphChild::myDrawFrame()
{
    clsDrawSurface &d = *m_device;
    // The order of fonts matters: the title band is three lines of the size 10 font, while the
    // time rows and the label column are measured after the change to size 8. Measuring on the
    // surface itself fits the layout to its resolution.
    mySetFont(10);
    m_titleHeight = float(3 * d.TextHeight(kMeasure));
    mySetFont(8);
    m_scaleRowHeight = float(1.8 * d.TextHeight(kMeasure));
    m_yLabelWidth = float(12 * d.TextWidth(kMeasure));
    const clsArea &a = m_area1;
    const float c = m_yLabelWidth;
    const float t = m_titleHeight;
    const float r = m_scaleRowHeight;
    // The same split of Area1 that myGetArea makes, so the label column and the time rows line up
    // with the plot.
    m_plotArea.Set(a.X + c, a.Y + t, a.W - c, a.H - t - 2 * r);

    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    d.Box(a.X, a.Y, a.XW(), a.YH(), d.ForeColor());
    d.Line(a.X + c, a.Y, a.X + c, a.YH());
    d.Line(a.X, a.Y + t, a.XW(), a.Y + t);
    d.Line(a.X, a.YH() - 2 * r, a.XW(), a.YH() - 2 * r);
    d.Line(a.X, a.YH() - r, a.XW(), a.YH() - r);
}

void clsGraphChild::myDrawTitle(const QDateTime &first, const QDateTime &last)
{
    clsArea t;
    myGetArea(QStringLiteral("TITLE"), t);
    mySetFont(10);
    myPrintAt(t.XC(), t.Y + m_device->TextHeight(m_title), m_title, QStringLiteral("CC"));
    // No row was plotted, so the title stands without a period line.
    if (!first.isValid())
        return;
    mySetFont(8);
    const QString line = gDateTimeToText(first) + QStringLiteral("   ～   ") + gDateTimeToText(last);
    myPrintAt(t.XC(), t.YH() - m_device->TextHeight(line), line, QStringLiteral("CC"));
}

void clsGraphChild::myDrawYButtons()
{
    if (m_graphTemplate != 1 && m_graphTemplate != 2)
        return;
    clsDrawSurface &d = *m_device;
    clsArea ys;
    myGetArea(QStringLiteral("YSCALE"), ys);
    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    // Squares of 320 twips at the two ends of the label column, kept in members because BtnHitTest
    // and BtnClick test against them.
    m_btnUpArea.Set(ys.X, ys.Y, 320, 320);
    m_btnDownArea.Set(ys.X, ys.YH() - 320, 320, 320);
    // an outline and an arrow of three strokes from its apex
    const auto button = [&d](const clsArea &b, double apexY, double dir) {
        d.Box(b.X, b.Y, b.XW(), b.YH(), kButtonBlue);
        const double q = b.W / 4;
        const double ax = b.XC();
        d.Line(ax, apexY, ax - q, apexY + dir * q, kButtonBlue);
        d.Line(ax, apexY, ax + q, apexY + dir * q, kButtonBlue);
        d.Line(ax, apexY, ax, apexY + dir * 3 * b.H / 4, kButtonBlue);
    };
    // With a side of 320 the apex lies 40 inside the edge, the head strokes go 80 sideways and 80
    // along, and the shaft is 240 long. A direction of 1 runs the strokes down from the apex,
    // which gives an arrow pointing up.
    button(m_btnUpArea, m_btnUpArea.Y + m_btnUpArea.H / 8, 1);
    button(m_btnDownArea, m_btnDownArea.YH() - m_btnDownArea.H / 8, -1);
}

void clsGraphChild::myDrawGrid()
{
    clsDrawSurface &d = *m_device;
    const clsArea &p = m_plotArea;
    gSetGraphPen(d, 0, clsDrawSurface::DrawDot);
    // The cell sizes are also kept for myStartDepthScale, which does not work them out again in
    // mode 2.
    myCellWidth();
    for (qint32 i = 1; i < std::min(m_houganDivX, kMaxLines); ++i) {
        const double x = p.X + i * double(m_cellWidth);
        d.Line(x, p.Y, x, p.YH(), kGrey);
    }
    myCellHeight();
    for (qint32 i = 1; i < std::min(m_houganDivY, kMaxLines); ++i) {
        const double y = p.Y + i * double(m_cellHeight);
        d.Line(p.X, y, p.XW(), y, kGrey);
    }
}

// ---- Time axis --------------------------------------------------------------------------------

void clsGraphChild::myDrawTimeScale()
{
    if (!m_xScaleL.isValid() || !m_xScaleR.isValid())
        throw KvError(KvMsg::TypeMismatch());
    clsArea upper;
    clsArea lower;
    myGetArea(QStringLiteral("XSCALE1"), upper);
    myGetArea(QStringLiteral("XSCALE2"), lower);
    m_leftMinute = myMinuteNumber(m_xScaleL);
    const qint64 minutes = myMinuteNumber(m_xScaleR) - m_leftMinute;
    // One day over a row of 7200 twips gives 7200 / 1440 = 5 twips a minute. Two ends in the same
    // minute throw here.
    m_twipsPerMinute = float(myDivide(upper.W, double(minutes)));

    qint32 step = 0;
    QString tickUnit;
    gGetTimeTick(m_xTimeScale, m_xTimeUnit, step, tickUnit);
    // A tick unit without a row in the table leaves the axis without labels; the time scale is set
    // by then, so the data can still be placed.
    for (const TimeRows &rows : kTimeRows) {
        if (tickUnit != QLatin1String(rows.tickUnit))
            continue;
        myDrawTimeUnitLabel(upper, QString::fromUtf16(rows.upperCaption));
        myDrawTimeUnitLabel(lower, QString::fromUtf16(rows.lowerCaption));
        myDrawTimeMajor(upper, lower, step, tickUnit, *rows.periodUnit);
        return;
    }
}

void clsGraphChild::myDrawTimeUnitLabel(const clsArea &row, const QString &strCaption)
{
    mySetFont(8);
    // Two characters left of the row, so the unit stands in the label column beside its ticks.
    myPrintAt(row.X - 2 * m_device->TextWidth(kMeasure), row.YC(), strCaption, QStringLiteral("CC"));
}

void clsGraphChild::myDrawTimeMajor(const clsArea &upper, const clsArea &lower, qint32 lngStep,
                                    const QString &strTickUnit, char period)
{
    clsDrawSurface &d = *m_device;
    // The letter comes from kTimeRows itself, so a row is found. A caller passing another letter
    // would leave this pointer null for the lines below.
    const TimeRows *rows = nullptr;
    for (const TimeRows &r : kTimeRows)
        if (*r.periodUnit == period)
            rows = &r;
    const QString periodUnit = QLatin1String(rows->periodUnit);
    const QString periodFormat = QLatin1String(rows->periodFormat);
    const QDateTime &left = m_xScaleL;
    const QDateTime &right = m_xScaleR;
    // day ticks on an axis of months restart in every month
    const bool ticksPerMonth = strTickUnit == u"d" && m_xTimeUnit == u"m";
    // In the other cases the ticks run through in one pass from the left end, regardless of the
    // periods below them.
    if (!ticksPerMonth)
        myDrawTimeMinor(upper, left, right, lngStep, strTickUnit);

    // May lie before the left end: an axis of hours from 08:20 starts with the period 08:00, so
    // the first label names the hour although part of it is cut off.
    QDateTime s = myPeriodStart(left, periodUnit);
    qint64 prev = 0;
    for (qint32 n = 0; n < kMaxLines; ++n) {
        const QString label = gFormatDateTime(s, periodFormat);
        QDateTime e = gDateAdd(periodUnit, 1, s);
        if (e > right)
            e = right;
        // Ticks count on from the given start, which is itself not marked. From the day before the
        // 1st, a step of 5 gives the 5th, 10th and so on; ending a day early keeps the run out of
        // the next month.
        if (ticksPerMonth)
            myDrawTimeMinor(upper, s.addDays(-1), e.addDays(-1), lngStep, QStringLiteral("d"));
        // The end of the period in minutes from the left end, with prev as its start. For prev 0,
        // m 40 and 5 twips a minute the label is centred at 100 twips, and it is drawn if the 200
        // visible twips exceed twice its width.
        const qint64 m = myMinuteNumber(e) - m_leftMinute;
        mySetFont(8);
        // A period that reaches the right end gets no dividing line, since the frame closes the
        // row there.
        if (e < right) {
            gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
            const double x = myX(e);
            d.Line(x, lower.Y, x, lower.YH());
        }
        // the first period counts from L: its label sits in its visible part
        if (double(m - prev) * m_twipsPerMinute > 2 * d.TextWidth(label))
            myPrintAt(lower.X + (double(prev) + double(m - prev) / 2) * m_twipsPerMinute,
                      lower.YC() + 0.1 * lower.H, label, QStringLiteral("CC"));
        if (!(e < right))
            return;
        s = e;
        prev = m;
    }
}

void clsGraphChild::myDrawTimeMinor(const clsArea &row, const QDateTime &start, const QDateTime &end,
                                    qint32 lngStep, const QString &strUnit)
{
    // A step of zero or less would not bring the time nearer to the end.
    if (lngStep <= 0)
        return;
    clsDrawSurface &d = *m_device;
    mySetFont(8);
    const QString format = myTickFormat(strUnit);
    // The start is not marked; the first tick lies one step after it.
    QDateTime t = start;
    for (qint32 n = 0; n < kMaxLines; ++n) {
        t = gDateAdd(strUnit, lngStep, t);
        if (t > end)
            return;
        const double x = myX(t);
        const QString label = gFormatDateTime(t, format);
        const double w = d.TextWidth(label);
        // a tick nearer a row end than its label's width is left out
        if (!(x > row.X + w && x < row.XW() - w))
            continue;
        const double h = d.TextHeight(label);
        // Set again for each tick because the grid line of mode 1 leaves a dotted pen behind.
        gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
        d.Line(x, row.Y, x, row.Y + h / 2);
        if (m_houganMode == 1) {
            gSetGraphPen(d, 0, clsDrawSurface::DrawDot);
            d.Line(x, m_plotArea.Y, x, m_plotArea.YH(), kGrey);
        }
        myPrintAt(x, row.Y + h / 2, label, QStringLiteral("CU"));
    }
}

// ---- Value axis, alarm lines and base lines (templates 1 and 2) ---------------------------------

void clsGraphChild::myDrawValueScale()
{
    clsDrawSurface &d = *m_device;
    const clsArea &p = m_plotArea;
    // Turns negative when the upper value is the smaller one, and myY then still works: from 0 at
    // the top to 100 at the bottom over 4000 twips, 75 lies (0 - 75) * -40 = 3000 below the top.
    // The tick loop needs rising bounds, hence lo and hi. Equal ends throw.
    m_twipsPerValue = float(myDivide(p.H, m_yScaleU - m_yScaleD));
    const double lo = std::min(m_yScaleU, m_yScaleD);
    const double hi = std::max(m_yScaleU, m_yScaleD);
    mySetFont(8);
    const double cw = d.TextWidth(kMeasure);
    clsArea ys;
    myGetArea(QStringLiteral("YSCALE"), ys);
    myForEachTick(lo, hi, m_yScaleDiv1, 3, [&](double v) {
        const double y = myY(v);
        gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
        d.Line(ys.XW(), y, ys.XW() - cw, y);
        if (m_houganMode == 1) {
            gSetGraphPen(d, 0, clsDrawSurface::DrawDot);
            d.Line(p.X, y, p.XW(), y, kGrey);
        }
        myPrintAt(ys.XW() - 1.5 * cw, y, m_sensor->FormatValue(gDoubleToText(v)), QStringLiteral("RC"));
    });
    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    // The finer division gets ticks of half the length and no labels; where both divisions meet,
    // the longer tick covers the shorter one.
    myForEachTick(lo, hi, m_yScaleDiv2, 3, [&](double v) {
        const double y = myY(v);
        d.Line(ys.XW(), y, ys.XW() - cw / 2, y);
    });
    myPrintAt(ys.X + cw, ys.YC(), QStringLiteral("(") + m_sensor->Unit(m_dataType) + QStringLiteral(")"),
              QStringLiteral("LC"));
    // Alarm lines and base lines add their texts here while they are drawn. The texts are placed
    // after the last line, because each clears its background and a later line would run through
    // it.
    m_lineLabels.clear();
    if (m_graphTemplate == 1 && m_alarmLineEnabled)
        myDrawAlarmLines();
    myDrawBaseLines();
    myDrawLineLabels();
}

void clsGraphChild::myDrawAlarmLines()
{
    const qint32 n = gAlarm.AlarmLevels().Count();
    // An alarm line spans the whole graph, so it makes sense just when the channels in use agree
    // on their limits; one differing step leaves the alarm lines out altogether.
    if (!myIsAlarmLineCommon(n))
        return;
    const clsAlarmValues *values = m_sensor->AlarmValues();
    const clsAlarmValue *av = nullptr;
    // With the limits in agreement, the first channel in use stands for the others. The step
    // marked as current is that channel's level too. If it has no alarm values, nothing is drawn.
    for (const clsGraphUseCh *ch : m_graphUseChs) {
        if (ch->IsUse()) {
            av = values ? values->ItemEx(ch->Index(), m_dataType) : nullptr;
            break;
        }
    }
    if (!av)
        return;
    mySetFont(8);
    gSetGraphPen(*m_device, m_penWidth, clsDrawSurface::DrawSolid);
    // Runs to one less than the level count, the same steps that myIsAlarmLineCommon compares.
    for (qint32 i = 1; i <= n - 1; ++i) {
        const QString prefix =
            m_alarmMode != 0 ? QStringLiteral("ﾚﾍﾞﾙ") + QString::number(i) + QLatin1Char(' ') : QString();
        const bool current = i == av->Level();
        if (av->Upper(i) != clsAlarmValue::NoLimit)
            myDrawAlarmLine(myY(av->Upper(i)), 'U', prefix + QStringLiteral("上限"), current);
        if (av->Lower(i) != clsAlarmValue::NoLimit)
            myDrawAlarmLine(myY(av->Lower(i)), 'L', prefix + QStringLiteral("下限"), current);
    }
}

bool clsGraphChild::myIsAlarmLineCommon(qint32 lngLevelCount) const
{
    for (qint32 i = 1; i <= lngLevelCount - 1; ++i)
        if (!myIsAlarmStepCommon(i))
            return false;
    return true;
}

bool clsGraphChild::myIsAlarmStepCommon(qint32 lngStep) const
{
    const clsAlarmValues *values = m_sensor->AlarmValues();
    // Without alarm values there is nothing to disagree about; myDrawAlarmLines then finds no
    // limits and draws nothing.
    if (!values)
        return true;
    bool have = false;
    double upper = 0;
    double lower = 0;
    for (const clsGraphUseCh *ch : m_graphUseChs) {
        if (!ch->IsUse())
            continue;
        const clsAlarmValue *av = values->ItemEx(ch->Index(), m_dataType);
        if (!av)
            continue;
        // The first used channel with alarm values sets the reference. Channels without any are
        // passed over. The comparison is exact and includes the NoLimit value, so a limit present
        // on one channel and absent on another counts as a difference.
        if (!have) {
            upper = av->Upper(lngStep);
            lower = av->Lower(lngStep);
            have = true;
        } else if (av->Upper(lngStep) != upper || av->Lower(lngStep) != lower) {
            return false;
        }
    }
    return true;
}

void clsGraphChild::myDrawAlarmLine(double y, char side, const QString &strText, bool bIsCurrent)
{
    const clsArea &p = m_plotArea;
    // A line on the edge or outside gets neither stroke nor label. Written as a negated range
    // test, this also drops a position that is not a number.
    if (!(p.Y < y && y < p.YH()))
        return;
    clsDrawSurface &d = *m_device;
    d.Line(p.X, y, p.XW(), y, bIsCurrent ? kAlarmRed : kAlarmLightRed);
    // The second field means below the line: an upper limit has its text above, a lower limit
    // beneath.
    m_lineLabels.push_back({y, side != 'U', strText});
}

void clsGraphChild::myDrawBaseLines()
{
    clsDrawSurface &d = *m_device;
    const clsArea &p = m_plotArea;
    mySetFont(8);
    gSetGraphPen(d, m_penWidth, clsDrawSurface::DrawSolid);
    for (const clsBaseLine *b : *m_baseLines) {
        const double y = myY(b->Value());
        // The same test as for alarm lines, so a base line outside the scale leaves no label
        // either.
        if (!(p.Y < y && y < p.YH()))
            continue;
        d.Line(p.X, y, p.XW(), y, b->Color());
        m_lineLabels.push_back({y, false, b->Name()});
    }
}

void clsGraphChild::myDrawLineLabels()
{
    clsDrawSurface &d = *m_device;
    const clsArea &p = m_plotArea;
    mySetFont(8);
    // One object places the whole set, in the order collected: alarm texts before base line names.
    clsLineLabels labels(QRectF(p.X, p.Y, p.W, p.H), d.TextWidth(QStringLiteral(" ")));
    for (const LineLabel &l : m_lineLabels) {
        const QRectF box = labels.Place(l.y, l.below ? clsLineLabels::Below : clsLineLabels::Above,
                                        d.TextWidth(l.text), d.TextHeight(l.text));
        // the grid (and any line) under the text is cleared first
        d.BoxFill(box.left(), box.top(), box.right(), box.bottom(), d.BackColor());
        myPrintAt(box.left(), box.top(), l.text, QStringLiteral("LU"));
    }
    m_lineLabelBoxes = labels.Boxes();
}

// ---- Depth axes (templates 3 and 4) --------------------------------------------------------------

double clsGraphChild::myStartDepthScale(clsArea &ys, bool bValuesAcross)
{
    clsDrawSurface &d = *m_device;
    myGetArea(QStringLiteral("YSCALE"), ys);
    mySetFont(8);
    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    // Depth grows downwards, so the difference is lower end minus upper end, the reverse of the
    // value axis: 0 to 50 over 4000 twips gives 80 twips a metre.
    m_twipsPerDepth = float(myDivide(ys.H, m_yScaleD - m_yScaleU));
    // the cells of the grid of mode 2, or the same division of the plot area
    if (m_houganMode != 2)
        bValuesAcross ? myCellWidth() : myCellHeight();
    // One grid cell stands for m_valuePerHougan: a cell of 500 twips at 2 units a cell gives 250
    // twips a unit. A value of 0 per cell throws.
    m_twipsPerValue = float(myDivide(bValuesAcross ? m_cellWidth : m_cellHeight, m_valuePerHougan));
    return d.TextWidth(kMeasure);
}

void clsGraphChild::myDrawDepthScale()
{
    clsDrawSurface &d = *m_device;
    clsArea ys;
    // Values are measured upwards here, so the height of a cell sets their scale.
    const double cw = myStartDepthScale(ys, false);
    const double axisX = ys.X + 3 * ys.W / 4;
    d.Line(axisX, ys.Y, axisX, ys.YH());
    myDrawDepthHeadingAndTicks(ys, axisX, cw);

    // the value ruler, two cells tall, labelled from the top
    const double ch = m_cellHeight;
    const double rx = ys.X + 8 * d.TextWidth(QStringLiteral("0"));
    const double ry = ys.Y + ch;
    d.Line(rx, ry, rx, ry + 2 * ch);
    // At 5 units a cell the marks read 10, 5 and 0 from top to bottom, as larger values rise in
    // myPlotDepthTraces.
    const QString labels[] = {m_sensor->FormatValue(gDoubleToText(2 * m_valuePerHougan)),
                              m_sensor->FormatValue(gDoubleToText(m_valuePerHougan)),
                              m_sensor->FormatValue(QStringLiteral("0"))};
    for (int k = 0; k < 3; ++k) {
        const double y = ry + k * ch;
        d.Line(rx, y, rx - cw / 2, y);
        myPrintAt(rx - cw / 2, y, labels[k], QStringLiteral("RC"));
    }
    myPrintAt(rx - 1.2 * cw, ry + 2 * ch + d.TextHeight(QStringLiteral("us")),
              QStringLiteral("(") + m_sensor->Unit(m_dataType) + QStringLiteral(")"), QStringLiteral("CU"));
    // Needs the twips per depth set by myStartDepthScale, and has to be done before the plot reads
    // the offsets.
    mySetChannelOffsets();
}

void clsGraphChild::myDrawDepthScalePM()
{
    clsDrawSurface &d = *m_device;
    clsArea ys;
    // Values are measured sideways here, so the width of a cell sets their scale.
    const double cw = myStartDepthScale(ys, true);
    // Splits the column into thirds. In a column 1200 wide the lines stand at 400 and 800, and the
    // depth axis at 1200 - 200 = 1000, the middle of the last third.
    d.Line(ys.X + ys.W / 3, ys.Y, ys.X + ys.W / 3, ys.YH());
    d.Line(ys.X + 2 * ys.W / 3, ys.Y, ys.X + 2 * ys.W / 3, ys.YH());
    myDrawDepthHeadingAndTicks(ys, ys.XW() - ys.W / 6, cw);

    // the +/- ruler, one cell wide, at the bottom of the column
    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    const double cell = m_cellWidth;
    const double h = d.TextHeight(kMeasure);
    const double rx0 = ys.XW() - 3 * cell;
    const double ry = ys.YH() - h;
    // The ruler is as wide as the shift that myPlotDepthProfile gives a value of m_valuePerHougan,
    // with plus to the right.
    d.Line(rx0, ry, rx0 + cell, ry);
    d.Line(rx0, ry, rx0, ry - h / 2);
    d.Line(rx0 + cell, ry, rx0 + cell, ry - h / 2);
    const double w = d.TextWidth(QStringLiteral("W"));
    myPrintAt(rx0 - w, ry, QStringLiteral("(-)"), QStringLiteral("RC"));
    myPrintAt(rx0 + cell + w, ry, QStringLiteral("(+)"), QStringLiteral("LC"));
    myPrintAt(rx0 + cell / 2, ry - h / 2,
              m_sensor->FormatValue(gDoubleToText(m_valuePerHougan)) + QStringLiteral(" (")
                  + m_sensor->Unit(m_dataType) + QStringLiteral(")"),
              QStringLiteral("CD"));
    mySetChannelOffsets();
}

void clsGraphChild::myDrawDepthHeadingAndTicks(const clsArea &ys, double axisX, double cw)
{
    clsDrawSurface &d = *m_device;
    const QString heading = QStringLiteral("深度　");
    // Halfway up the title band, so the heading stands above the axis and clear of the depth
    // labels.
    const double headingY = ys.Y - m_titleHeight / 2;
    d.setCurrentX(axisX);
    d.setCurrentY(headingY);
    gDrawVerticalText(d, heading, QStringLiteral("C"));
    myPrintAt(axisX, headingY + d.TextHeight(heading), QStringLiteral("(m)"), QStringLiteral("CC"));
    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    const auto depthY = [&](double z) { return ys.Y + (z - m_yScaleU) * double(m_twipsPerDepth); };
    // Ticks need the upper value to be the smaller one; otherwise the first step is not below the
    // lower end and the loop stops without a tick.
    myForEachTick(m_yScaleU, m_yScaleD, m_yScaleDiv1, 2, [&](double z) {
        const double y = depthY(z);
        d.Line(axisX, y, axisX - cw, y);
        myPrintAt(axisX - cw, y, gFormatFixed(z, 2), QStringLiteral("RC"));
    });
    myForEachTick(m_yScaleU, m_yScaleD, m_yScaleDiv2, 2, [&](double z) {
        const double y = depthY(z);
        d.Line(axisX, y, axisX - cw / 2, y);
    });
}

void clsGraphChild::mySetChannelOffsets()
{
    const clsSensorParts *parts = m_sensor->Parts();
    for (clsGraphUseCh *ch : m_graphUseChs) {
        // Channels are matched to measuring points by index. A channel without its point throws
        // and ends the drawing, since it would have no height to be drawn at.
        const clsSensorPart *part = parts ? parts->Item(ch->Index()) : nullptr;
        if (!part)
            throw KvError(KvMsg::IndexOutOfRange());
        const double depth = m_isUseRuiseki ? part->DepthRuiseki() : part->Depth();
        // The height of the channel's depth on the page: the zero line of its trace in template 3,
        // and the fixed height of its point in template 4.
        ch->YOffset = float(m_plotArea.Y + (depth - m_yScaleU) * double(m_twipsPerDepth));
    }
}

// ---- Plot pass --------------------------------------------------------------------------------

void clsGraphChild::myPlotData()
{
    clsDrawSurface &d = *m_device;
    const qint32 count = m_graphUseChs.Count();
    // Indexed by the channel's position from 0, while Item counts from 1. A column of -1 means the
    // channel has no cell.
    m_plotCols.assign(size_t(count), -1);
    m_plotHadValue.assign(size_t(count), 0);
    std::vector<qint32> colors(size_t(count), 0);
    gSetGraphPen(d, m_penWidth, clsDrawSurface::DrawSolid);
    for (qint32 pos = 0; pos < count; ++pos) {
        clsGraphUseCh *ch = m_graphUseChs.Item(pos + 1);
        // The state of the channel's last point: -1 no value yet, 0 a gap, 1 inside the plot, 2
        // above its top, 3 below its bottom. Together with PrePosX and PrePosY it decides how the
        // next point is joined.
        ch->PreValueState = -1;
        colors[size_t(pos)] = ch->LineColor();
        try {
            m_plotCols[size_t(pos)] = m_sensor->Col(ch->Index(), m_dataType);
        } catch (const std::exception &) {
            // the channel has no cell: its routine leaves it out row by row
        }
    }
    m_plotPaths.Begin(d, colors, m_graphTemplate == 1 || m_graphTemplate == 3, m_graphTemplate == 1);

    clsExtractData &filter = *m_extract;
    // The time window of the axis takes the place of the range held in m_extract, on each drawing.
    filter.setIsUseRange(true);
    QDateTime from = m_xScaleL;
    QDateTime to = m_xScaleR;
    if (m_graphTemplate == 2) {
        d.setFillStyle(clsDrawSurface::FillDiagonalCross);
        // A bar reaches back from its row's time, so rows start one bar width into the window:
        // with 60 minutes and a left end at 00:00 the first row drawn is at 01:00 or later, and
        // its bar stays inside.
        from = gDateAdd(QStringLiteral("n"), m_xBarWidth, m_xScaleL);
    } else if (m_graphTemplate == 4) {
        d.setFillStyle(clsDrawSurface::FillTransparent);
        // Takes one minute off both ends, so no profile stands on the plot's left or right edge.
        from = gDateAdd(QStringLiteral("n"), 1, m_xScaleL);
        to = gDateAdd(QStringLiteral("n"), -1, m_xScaleR);
    } else {
        d.setFillStyle(clsDrawSurface::FillTransparent);
    }
    filter.setRangeStart(from);
    filter.setRangeEnd(to);

    // Takes the columns found above, so m_plotCols has to be filled first.
    m_points.Update(*m_dataBuf, *m_sensor, m_plotCols);
    const clsPlotPoints &points = m_points;
    const qint32 rows = points.Count();
    // the progress goes over every row with a date, also those outside the
    // window, and only when someone follows it
    const bool reports = isSignalConnected(QMetaMethod::fromSignal(&clsGraphChild::ProtStatus));
    const auto report = [&](qint32 lo, qint32 hi) {
        for (qint32 i = lo; i < hi; ++i)
            if (points.RowNumber(i) % 10 == 0)
                emit ProtStatus(this, points.RowNumber(i));
    };
    qint32 lo = 0;
    qint32 hi = rows;
    // Rows in time order are narrowed to the window by search. Otherwise the loop goes over the
    // whole set and the filter alone decides.
    if (points.Ordered()) {
        lo = points.LowerBound(clsPlotPoints::CalendarMinute(from));
        // If the window is so short that its start lies after its end, max gives an empty range
        // instead of one that runs backwards.
        hi = std::max(lo, points.UpperBound(clsPlotPoints::CalendarMinute(to)));
    }
    if (reports)
        report(0, lo);
    QDateTime first;
    QDateTime last;
    for (qint32 i = lo; i < hi; ++i) {
        if (reports && points.RowNumber(i) % 10 == 0)
            emit ProtStatus(this, points.RowNumber(i));
        const QDateTime &t = points.Time(i);
        // Still needed after the search, which goes by the minute and knows nothing of the
        // filter's other conditions.
        if (!filter.Check(t))
            continue;
        if (!first.isValid())
            first = t;
        last = t;
        myPlotRow(i, t);
    }
    if (reports)
        report(hi, rows);
    // Brings out the lines still held back, so that title and end labels are drawn over them.
    m_plotPaths.Flush();
    // The first bar covers the time before its row, so the period in the title begins one bar
    // width earlier.
    if (first.isValid() && m_graphTemplate == 2)
        first = gDateAdd(QStringLiteral("n"), -m_xBarWidth, first);
    myDrawTitle(first, last);
    // Reads the last point that the plot left in each channel, so it has to follow the row loop.
    if (m_graphTemplate == 1 && count > 1)
        myDrawEndLabels();
}

void clsGraphChild::myPlotRow(qint32 row, const QDateTime &t)
{
    // A failure stored for this row is thrown outside the try block below, so it ends the whole
    // drawing and does not just leave out a channel.
    if (const std::exception_ptr failure = m_points.Failure(row))
        std::rethrow_exception(failure);
    const double x = myX(t);
    m_plotPaths.Row(x);
    if (m_graphTemplate == 3) {
        myPlotDepthTraces(row, x);
        return;
    }
    // Template 4 joins the channels of a row into one profile, drawn in the colour of the first
    // channel in use.
    qint32 colour = 0;
    for (const clsGraphUseCh *ch : m_graphUseChs) {
        if (ch->IsUse()) {
            colour = ch->LineColor();
            break;
        }
    }
    // The position of the used channel before this one in the row, -1 for the first.
    qint32 previous = -1;
    const qint32 count = m_graphUseChs.Count();
    for (qint32 pos = 0; pos < count; ++pos) {
        clsGraphUseCh *ch = m_graphUseChs.Item(pos + 1);
        if (!ch->IsUse())
            continue;
        // a cell that cannot be read skips this channel on this row only
        try {
            switch (m_graphTemplate) {
            case 1: myPlotValueLine(row, pos, x); break;
            case 2: myPlotBar(row, pos, x); break;
            case 4: myPlotDepthProfile(row, pos, previous, x, colour); break;
            default: break;
            }
        } catch (const std::exception &) {
            if (m_graphTemplate == 4)
                ch->PreValueState = 0;   // not joined to the next point
        }
        // Also moved on after a failed or empty channel. Its state 0 then keeps the next point
        // from being joined across the gap.
        previous = pos;
    }
}

bool clsGraphChild::myChannelValue(qint32 row, qint32 pos, double &value) const
{
    // A channel without a cell throws, while an empty value returns false. For value lines the
    // difference counts: false breaks the line, whereas the exception is caught in myPlotRow and
    // leaves the channel's state alone.
    if (m_plotCols[size_t(pos)] < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    if (!m_points.HasValue(row, pos))
        return false;
    value = m_points.Value(row, pos);
    return true;
}

inline void clsGraphChild::myTraceTo(clsGraphUseCh &ch, qint32 pos, double x, double y)
{
    const float fx = float(x);
    const float fy = float(y);
    const double top = m_plotArea.Y;
    const double bottom = m_plotArea.YH();
    // The edges themselves count as inside.
    const qint16 now = fy < top ? 2 : (fy > bottom ? 3 : 1);
    const double px = ch.PrePosX;
    const double py = ch.PrePosY;
    // where the segment from the last point meets an edge
    const auto crossing = [&](double edge) { return float((fx - px) / (fy - py) * (edge - py) + px); };
    switch (ch.PreValueState) {
    case 1:
        if (now == 1) {
            m_plotPaths.Segment(pos, px, py, fx, fy);
        } else {
            // Leaving the plot: the line is cut at the edge it crosses, but the true point is
            // stored below, so the way back in starts from there.
            const double edge = now == 2 ? top : bottom;
            m_plotPaths.Segment(pos, px, py, crossing(edge), edge);
        }
        break;
    case 2:
    case 3:
        // Coming back in, the line starts on the edge it crosses. Between two points outside no
        // segment is drawn.
        if (now == 1) {
            const double edge = ch.PreValueState == 2 ? top : bottom;
            m_plotPaths.Segment(pos, crossing(edge), edge, fx, fy);
        }
        break;
    default: break;   // none yet or after a break: the line starts here
    }
    ch.PreValueState = now;
    ch.PrePosX = fx;
    ch.PrePosY = fy;
    m_plotHadValue[size_t(pos)] = 1;
}

void clsGraphChild::myPlotValueLine(qint32 row, qint32 pos, double x)
{
    clsGraphUseCh &ch = *m_graphUseChs.Item(pos + 1);
    double v = 0;
    if (!myChannelValue(row, pos, v)) {
        // An empty value breaks the line; the next value starts a new one without a segment.
        ch.PreValueState = 0;
        return;
    }
    myTraceTo(ch, pos, x, myY(v));
}

void clsGraphChild::myPlotBar(qint32 row, qint32 pos, double x)
{
    double v = 0;
    // A value of 0 gives no bar, not even an outline.
    if (!myChannelValue(row, pos, v) || v == 0)
        return;
    // the bar ends at its row's time and is never clipped
    const double left = x - double(m_twipsPerMinute) * m_xBarWidth;
    m_device->Box(x, myY(v), left, m_plotArea.YH(), m_graphUseChs.Item(pos + 1)->LineColor());
}

void clsGraphChild::myPlotDepthTraces(qint32 row, double x)
{
    const clsPlotPoints::RowValues values = m_points.Row(row);
    const clsArea &p = m_plotArea;
    qint32 pos = -1;
    for (clsGraphUseCh *ch : m_graphUseChs) {
        ++pos;
        // a channel without a cell is left out
        if (!ch->IsUse() || m_plotCols[size_t(pos)] < 0)
            continue;
        try {
            if (!values.has[pos]) {
                // a channel keeps waiting for its first value inside the plot
                if (ch->PreValueState != -1)
                    ch->PreValueState = 0;
                continue;
            }
            // Values rise from the channel's own depth line: with an offset of 2000 and 250 twips
            // a unit, the value 2 lies at 2000 - 500 = 1500.
            const float y = float(ch->YOffset - double(m_twipsPerValue) * values.values[pos]);
            if (ch->PreValueState != -1) {
                myTraceTo(*ch, pos, x, y);
                continue;
            }
            if (y >= p.Y && y <= p.YH()) {
                // the first value inside: a leader from the value-label column, over
                // what the lines drew before
                clsDrawSurface &d = *m_device;
                m_plotPaths.Flush();
                gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
                d.Line(p.X - (p.X - m_area1.X) / 4, ch->YOffset, float(x), y, ch->LineColor());
                // The leader used the thin pen; the traces that follow need the wide one again.
                gSetGraphPen(d, m_penWidth, clsDrawSurface::DrawSolid);
                ch->PreValueState = 1;
            }
            // Stored for a point outside as well, but the state stays -1 then, so no segment
            // starts from it and the leader still waits for a value inside.
            ch->PrePosX = float(x);
            ch->PrePosY = y;
            m_plotHadValue[size_t(pos)] = 1;
        } catch (const std::exception &) {
            // a line that cannot be drawn leaves this channel out on this row
        }
    }
}

void clsGraphChild::myPlotDepthProfile(qint32 row, qint32 pos, qint32 previous, double x0,
                                       qint32 lngColor)
{
    clsGraphUseCh *ch = m_graphUseChs.Item(pos + 1);
    double v = 0;
    if (!myChannelValue(row, pos, v)) {
        ch->PreValueState = 0;
        return;
    }
    // The value shifts the point sideways from the position of the row's time, while the height
    // stays that of the channel's depth.
    const float x = float(x0 + double(m_twipsPerValue) * v);
    const float y = ch->YOffset;
    ch->PrePosX = x;
    ch->PrePosY = y;
    // Set before the return below, so the first channel of the row can be joined by the next one.
    ch->PreValueState = 1;
    m_plotHadValue[size_t(pos)] = 1;
    if (previous < 0)
        return;
    const clsGraphUseCh *prev = m_graphUseChs.Item(previous + 1);
    if (prev->PreValueState == 0)
        return;
    clsDrawSurface &d = *m_device;
    d.Line(prev->PrePosX, prev->PrePosY, x, y, lngColor);
    // What follows closes the profile and belongs to the last channel of the list. It is reached
    // when that channel is in use, has a value and was joined to the one before.
    if (ch->Index() != m_graphUseChs.Count())
        return;
    // the last measuring point: down to the last depth, and the drop line
    double ex = x;
    double ey = y;
    if (m_isUseLastDepth) {
        const clsSensorParts *parts = m_sensor->Parts();
        const clsSensorPart *part = parts ? parts->Item(ch->Index()) : nullptr;
        if (!part)
            throw KvError(KvMsg::IndexOutOfRange());
        // The profile goes back to zero shift, at a depth Param1 below the last measuring point.
        ex = x0;
        ey = y + double(m_twipsPerDepth) * part->Param1();
        d.Line(x, y, ex, ey, lngColor);
    }
    // A thin line from the bottom edge at the row's time up to the end of the profile ties the
    // shape to the time axis. The wide pen is then set again for the next row.
    gSetGraphPen(d, 0, clsDrawSurface::DrawSolid);
    d.Line(x0, m_plotArea.YH(), ex, ey, lngColor);
    gSetGraphPen(d, m_penWidth, clsDrawSurface::DrawSolid);
}

void clsGraphChild::myDrawEndLabels()
{
    clsDrawSurface &d = *m_device;
    const clsArea &p = m_plotArea;
    mySetFont(8);
    const qint32 fore = d.ForeColor();
    const auto restore = qScopeGuard([&d, fore] { d.setForeColor(fore); });
    const clsSensorParts *parts = m_sensor->Parts();
    const qint32 count = m_graphUseChs.Count();
    for (qint32 pos = 0; pos < count; ++pos) {
        const clsGraphUseCh *ch = m_graphUseChs.Item(pos + 1);
        // PrePosX and PrePosY still hold the channel's last point. A channel without a value, or
        // whose last point is on the edge or outside, gets no label.
        if (!m_plotHadValue[size_t(pos)] || !(p.Y < ch->PrePosY && ch->PrePosY < p.YH()))
            continue;
        const clsSensorPart *part = parts ? parts->Item(ch->Index()) : nullptr;
        if (!part)
            throw KvError(KvMsg::IndexOutOfRange());
        // The same choice of depth as in mySetChannelOffsets, so label and axis speak of the same
        // depth.
        const double depth = m_isUseRuiseki ? part->DepthRuiseki() : part->Depth();
        d.setForeColor(ch->LineColor());
        myPrintAt(ch->PrePosX, ch->PrePosY, gDoubleToText(depth) + QStringLiteral("m"), QStringLiteral("RD"));
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

bool clsGraphChild::BtnHitTest(float sngPosX, float sngPosY) const
{
    return m_btnUpArea.HitTest(sngPosX, sngPosY) || m_btnDownArea.HitTest(sngPosX, sngPosY);
}

bool clsGraphChild::BtnClick(clsDrawSurface &objDevice, float sngPosX, float sngPosY)
{
    double sign = 0;
    if (m_btnUpArea.HitTest(sngPosX, sngPosY))
        sign = 1;
    else if (m_btnDownArea.HitTest(sngPosX, sngPosY))
        sign = -1;
    else
        return false;
    // The up button adds one main step to the upper end, the down button takes one off: at a step
    // of 10 the end 100 becomes 110 or 90.
    m_yScaleU = gRoundDecimals(m_yScaleU + sign * m_yScaleDiv1, 1);
    // Moving both ends scrolls the scale. For bars, or with the zero fixed, just the upper end
    // moves, which changes the scale instead.
    if (m_graphTemplate == 1 && !m_yScaleZeroFixed)
        m_yScaleD = gRoundDecimals(m_yScaleD + sign * m_yScaleDiv1, 1);
    // Mode 0 draws the buttons again, and the new drawing refreshes the areas and scales the mouse
    // methods use.
    ProtGraph(objDevice, 0, 1.0f);
    return true;
}

bool clsGraphChild::GraphAreaHitTest(float sngPosX, float sngPosY) const
{
    return m_plotArea.HitTest(sngPosX, sngPosY);
}

void clsGraphChild::GraphAreaMouseMove(float sngPosX, float sngPosY, clsLineControl &cLineH,
                                       clsLineControl &cLineV, clsLabelControl &lblX, clsLabelControl &lblY)
{
    if (!m_sensor)
        throw KvError(KvMsg::ObjectNotSet());
    // Both are divisors below and come from the last drawing, so the graph has to be drawn before
    // the mouse is followed.
    if (m_twipsPerValue == 0 || m_twipsPerMinute == 0)
        throw KvError(KvMsg::DivisionByZero());
    const clsArea &plot = m_plotArea;
    cLineH.setPoints(plot.X, sngPosY, plot.XW(), sngPosY);
    lblY.Move(plot.X + 100, sngPosY - lblY.Height() - 100);
    // The reverse of myY, counted from the bottom edge: with 40 twips a unit and a lower end of 0,
    // a point 1000 twips above the bottom reads 25.
    const double value = double(plot.YH() - sngPosY) / m_twipsPerValue + m_yScaleD;
    lblY.setCaption(m_sensor->FormatValue(gDoubleToText(value)));
    cLineV.setPoints(sngPosX, plot.Y, sngPosX, plot.YH());
    lblX.Move(sngPosX - lblX.Width() - 100, plot.YH() - lblX.Height() - 100);
    // The reverse of myX, to the nearest minute: at 5 twips a minute, 123 twips from the left edge
    // are 24.6 and read as 25 minutes after the left end.
    const double minutes = gRoundHalfEven(double(sngPosX - plot.X) / m_twipsPerMinute);
    lblX.setCaption(gDateTimeToText(gDateAdd(QStringLiteral("n"), qint64(minutes), m_xScaleL)));
}
