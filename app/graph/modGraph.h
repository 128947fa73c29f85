#pragma once

// The small drawing helpers of the graph page and its graphs, the time-axis
// tick table, and the clock the graph engine reads.

#include <QDateTime>
#include <QString>

#include <functional>

class clsDrawSurface;

// Prints a text aligned around the current position. The first letter of
// the code places it across ("L" starts at CurrentX, "C" centres it, "R"
// ends it there), the second down ("U" top at CurrentY, "C" centred, "D"
// bottom there); any other or missing letter counts as "L" / "U".
void gDrawAlignedText(clsDrawSurface &objDevice, const QString &strText, const QString &strAlign);
// Prints a text downwards, one character under the other, each centred on
// CurrentX; "C" centres the column on CurrentY, "D" ends it there (any other
// code starts it there).
void gDrawVerticalText(clsDrawSurface &objDevice, const QString &strText, const QString &strAlign);
void gSetGraphFont(clsDrawSurface &objDevice, qint16 intSize, bool bBold);
// Width 0 gives a 1-pixel pen; any other width in twips becomes whole
// device pixels. Style: 0 solid, 2 dotted.
void gSetGraphPen(clsDrawSurface &objDevice, float sngWidth, qint16 intStyle);
// A length in twips as whole device pixels (halves to even); the surface
// keeps its scale.
qint32 gTwipsToPixels(clsDrawSurface &objDevice, float sngTwips);
// The font size of a zoom: sngZoom x intBase points, halves to even.
qint16 gZoomFontSize(float sngZoom, qint16 intBase);

// The tick step and tick unit of a time axis of lngLength units of strUnit
// ("n", "h", "d", "m", "yyyy"); for any other unit both stay as they were.
void gGetTimeTick(qint32 lngLength, const QString &strUnit, qint32 &lngTick, QString &strTickUnit);

// The local wall clock as the graph engine reads it (a naive date-time with
// milliseconds): the creation time of pages and graphs, the present time
// of a time axis and the start of new graph IDs.
QDateTime gGraphNow();
// Replaces that clock (tests); an empty function brings the system clock
// back.
void gSetGraphClock(std::function<QDateTime()> clock);
// Between the two, gGraphNow gives the moment of the first hold: a run that
// builds hundreds of pages at once reads the clock (and the time zone) once.
// Holds nest; a clock set with gSetGraphClock still comes first.
void gHoldGraphNow();
void gReleaseGraphNow();

// A value rounded to a number of decimals, a value exactly halfway going to
// the even neighbour (the value-axis steps and scroll buttons).
double gRoundDecimals(double value, int decimals);
