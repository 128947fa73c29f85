/*
 * Places aligned text, converts lengths and sizes, picks time-axis steps and supplies the engine's
 * clock. The text helpers shift the surface's current position by the measured text size before
 * printing, so the font must be set first. gSetGraphPen relies on gTwipsToPixels, which switches
 * the surface's scale for a moment and puts it back. Tick steps come from one table per unit, read
 * from the top down. The clock override and the hold are process-wide state: gGraphNow asks the
 * override first, then the hold, then the system.
 */
#include "graph/modGraph.h"

#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "graph/clsDrawSurface.h"

#include <QTime>

#include <array>

void gDrawAlignedText(clsDrawSurface &objDevice, const QString &strText, const QString &strAlign)
{
    const QChar across = strAlign.size() > 0 ? strAlign.at(0) : QChar();
    const QChar down = strAlign.size() > 1 ? strAlign.at(1) : QChar();
    // With CurrentX 1000 and a text 300 wide, "C" starts the print at 850 and "R" at 700.
    if (across == u'C')
        objDevice.setCurrentX(objDevice.CurrentX() - objDevice.TextWidth(strText) / 2);
    else if (across == u'R')
        objDevice.setCurrentX(objDevice.CurrentX() - objDevice.TextWidth(strText));
    if (down == u'C')
        objDevice.setCurrentY(objDevice.CurrentY() - objDevice.TextHeight(strText) / 2);
    else if (down == u'D')
        objDevice.setCurrentY(objDevice.CurrentY() - objDevice.TextHeight(strText));
    objDevice.Print(strText);
}

void gDrawVerticalText(clsDrawSurface &objDevice, const QString &strText, const QString &strAlign)
{
    const double x0 = objDevice.CurrentX();
    const double h = objDevice.TextHeight(strText);
    // Whole code points, so a character that takes two QChars is counted and printed as one.
    const QList<uint> chars = strText.toUcs4();
    const double n = double(chars.size());
    double y = objDevice.CurrentY();
    // Three characters of height 200 with CurrentY 1000 and "C" start at 1000 - 300 = 700 and
    // follow at 900 and 1100.
    if (strAlign == QLatin1String("C"))
        y -= h * n / 2;
    else if (strAlign == QLatin1String("D"))
        y -= h * n;
    for (const uint code : chars) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        objDevice.setCurrentX(x0 - objDevice.TextWidth(ch) / 2);
        objDevice.setCurrentY(y);
        objDevice.Print(ch);
        y += h;
    }
}

void gSetGraphFont(clsDrawSurface &objDevice, qint16 intSize, bool bBold)
{
    objDevice.setFontSize(intSize);
    objDevice.setFontBold(bBold);
}

void gSetGraphPen(clsDrawSurface &objDevice, float sngWidth, qint16 intStyle)
{
    objDevice.setDrawWidth(sngWidth == 0 ? 1 : gTwipsToPixels(objDevice, sngWidth));
    objDevice.setDrawStyle(intStyle);
}

qint32 gTwipsToPixels(clsDrawSurface &objDevice, float sngTwips)
{
    const qint32 mode = objDevice.ScaleMode();
    const double scaleW = objDevice.ScaleWidth();
    const double scaleH = objDevice.ScaleHeight();
    objDevice.setScaleMode(clsDrawSurface::ScaleTwips);
    const double wT = objDevice.ScaleWidth();
    objDevice.setScaleMode(clsDrawSurface::ScalePixels);
    const double wP = objDevice.ScaleWidth();
    objDevice.setScaleWidth(scaleW);
    objDevice.setScaleHeight(scaleH);
    objDevice.setScaleMode(mode);
    // The same width measured in both units gives the pixels per twip: 960 pixels over 14400 twips
    // turn 30 twips into 2 pixels.
    return qint32(gRoundHalfEven(wP / wT * double(sngTwips)));
}

qint16 gZoomFontSize(float sngZoom, qint16 intBase)
{
    return qint16(gRoundHalfEven(double(sngZoom) * intBase));
}

namespace {

// One row of the tick table: axis lengths up to `upTo` (the last row of a
// unit takes every other length) give `step` in `unit`.
struct TickRow
{
    qint32 upTo;
    qint32 step;
    const char *unit;
};

constexpr qint32 kRest = 0;   // "otherwise"

constexpr std::array<TickRow, 4> kMinute = {{{60, 5, "n"}, {120, 10, "n"}, {240, 20, "n"}, {kRest, 30, "n"}}};
constexpr std::array<TickRow, 6> kHour = {
    {{4, 20, "n"}, {6, 30, "n"}, {12, 1, "h"}, {24, 2, "h"}, {48, 4, "h"}, {kRest, 6, "h"}}};
constexpr std::array<TickRow, 8> kDay = {{{1, 2, "h"}, {2, 4, "h"}, {3, 6, "h"}, {7, 12, "h"}, {14, 1, "d"},
                                          {31, 2, "d"}, {62, 4, "d"}, {kRest, 10, "d"}}};
constexpr std::array<TickRow, 6> kMonth = {
    {{1, 2, "d"}, {3, 5, "d"}, {7, 10, "d"}, {24, 1, "m"}, {48, 2, "m"}, {kRest, 4, "m"}}};
constexpr std::array<TickRow, 4> kYear = {{{2, 1, "m"}, {4, 2, "m"}, {6, 4, "m"}, {kRest, 6, "m"}}};

template <size_t N>
void myPickTick(const std::array<TickRow, N> &rows, qint32 length, qint32 &step, QString &unit)
{
    for (const TickRow &r : rows) {
        // The first row that reaches the length wins, so the rows must ascend and kRest must come
        // last: 90 minutes pass the 60 row and take 10 "n" from the 120 row. A length below 1
        // falls through to the last row.
        if (r.upTo == kRest || (length >= 1 && length <= r.upTo)) {
            step = r.step;
            unit = QString::fromLatin1(r.unit);
            return;
        }
    }
}

std::function<QDateTime()> &myClockOverride()
{
    static std::function<QDateTime()> f;
    return f;
}

struct GraphNowHold
{
    int depth = 0;
    QDateTime at;
};

GraphNowHold &myHold()
{
    static GraphNowHold hold;
    return hold;
}

} // namespace

void gGetTimeTick(qint32 lngLength, const QString &strUnit, qint32 &lngTick, QString &strTickUnit)
{
    if (strUnit == QLatin1String("n"))
        myPickTick(kMinute, lngLength, lngTick, strTickUnit);
    else if (strUnit == QLatin1String("h"))
        myPickTick(kHour, lngLength, lngTick, strTickUnit);
    else if (strUnit == QLatin1String("d"))
        myPickTick(kDay, lngLength, lngTick, strTickUnit);
    else if (strUnit == QLatin1String("m"))
        myPickTick(kMonth, lngLength, lngTick, strTickUnit);
    else if (strUnit == QLatin1String("yyyy"))
        myPickTick(kYear, lngLength, lngTick, strTickUnit);
}

QDateTime gGraphNow()
{
    if (myClockOverride())
        return myClockOverride()();
    if (myHold().depth > 0)
        return myHold().at;
    const QDateTime local = QDateTime::currentDateTime();
    // The local time is only relabelled as UTC, not converted, so later date arithmetic meets no
    // daylight-saving jumps.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

void gHoldGraphNow()
{
    GraphNowHold &hold = myHold();
    if (hold.depth == 0)
        hold.at = gGraphNow();
    // Counted after the reading: with depth already at 1, gGraphNow would return the moment of the
    // previous hold.
    ++hold.depth;
}

void gReleaseGraphNow()
{
    GraphNowHold &hold = myHold();
    // A release without a hold is ignored; a depth below 0 would leave the next hold without
    // effect.
    if (hold.depth > 0)
        --hold.depth;
}

void gSetGraphClock(std::function<QDateTime()> clock)
{
    myClockOverride() = std::move(clock);
}

double gRoundDecimals(double value, int decimals)
{
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // 0.125 to 2 decimals becomes 12.5, then 12, then 0.12.
    return gRoundHalfEven(value * scale) / scale;
}
