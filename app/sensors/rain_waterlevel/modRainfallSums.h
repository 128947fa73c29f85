#pragma once

// The backward scans behind the derived columns of the rain gauge, over any
// source of rows in time order (the data store or the data grid), read by
// row number from 1. Each scan starts at a row k (the nearest row earlier
// than the new row, or the same-time row for the sums) and walks towards
// row 1; date-time parts are compared as texts ("yyyy/mm/dd hh:nn").
//
// A cell is a number (clsDataJitu accepts it, -99999..99999), empty, or a
// marker (the parser's text for anything else: "OVER_F", "#ERR").

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>

class clsSensorFrame;

// Row i (1-based) of the source as its text.
using RainRowReader = std::function<QString(qint32)>;

enum class RainCellKind { Number, Empty, Marker };

// A cell classified; value for a number, marker the parser's text.
struct RainCell
{
    RainCellKind kind = RainCellKind::Empty;
    double value = 0;
    QString marker;
};
RainCell gRainClassify(QStringView cell);

// The date-time part of a row text: the text before the first ",".
QStringView gRainDateTimePart(const QString &rowText);
// The window limit of a row at t: t minus the hours, as "yyyy/mm/dd hh:nn".
QString gRainWindowLimit(const QDateTime &t, qint64 hours);

// N-hour rainfall: the numbers in column 1 of rows k..1 later than
// strLimit, plus v (the new row's own rain); the first marker met is the
// result instead; "OVER_F" outside -99999..99999 or on any failure.
QString gRainScanSum(const RainRowReader &rows, qint32 k, const QString &strLimit, double v,
                     const clsSensorFrame &fmt);

// The look-back of the continuous rainfall over rows k..1 later than
// strLimit: the first row whose 1-hour rainfall (column 2) is above the
// limit means rain; a marker met first ends the scan with that marker.
struct RainLookBack
{
    bool rain = false;
    bool isMarker = false;
    QString marker;
};
RainLookBack gRainScanLookBack(const RainRowReader &rows, qint32 k, const QString &strLimit, double dblLimit);

// The continuous rainfall of a row with its own rain v and 1-hour rainfall
// h, given the look-back and the continuous rainfall of the nearest earlier
// row (prev): the marker of the look-back; while it rains (in the window or
// h above the limit) prev + v, or prev's own marker or "" when prev holds
// no number; "0.00" (zero in the number format) when dry.
QString gRainContinuous(const RainLookBack &look, double h, double v, QStringView prev, double dblLimit,
                        const clsSensorFrame &fmt);

// The previous effective rainfall: the nearest of rows k..1 whose date-time
// part is a date on the hour and whose column 5 is a number.
struct RainPrevEffective
{
    bool found = false;
    double value = 0;
    QDateTime time;
};
RainPrevEffective gRainScanPrevEffective(const RainRowReader &rows, qint32 k);
// Whether a row (its date-time part and column 5) holds an effective value.
bool gRainIsEffectiveRow(QStringView dateTimePart, QStringView col5, RainPrevEffective &out);

// The effective rainfall of a row on the hour at t with 1-hour rainfall h:
// h + 0.5^(n / dblHangenki) x E, n the whole hours since the previous
// effective value E; h alone when there is none. "OVER_F" when the result
// is out of range or not finite, and when the half-life is 0 or less.
QString gRainEffective(const RainPrevEffective &prev, const QDateTime &t, double h, double dblHangenki,
                       const clsSensorFrame &fmt);
