#pragma once

// What the rain gauge keeps from row to row while rows are appended to the
// end of its data store, so that a new row costs no backward scans: the
// rows of the last 24 hours with the 1- and 24-hour window sums in whole
// units of the last decimal, the newest marker in column 1, the newest row
// whose 1-hour rainfall is rain or a marker, and the newest effective
// value. Every answer equals that of the scans of modRainfallSums; where it
// could differ (a cell with more decimals than the number format, a sum at
// the edge of the value range) it gives no answer and the caller scans.
//
// The state describes one store at one revision (clsCsvLines::Revision)
// for one set of settings; any other change of the store makes it stale,
// and the caller builds it again.

#include "sensors/rain_waterlevel/modRainfallSums.h"

#include <QDateTime>
#include <QString>

#include <deque>
#include <optional>

class clsCsvLine;
class clsCsvLines;

class clsRainfallRunningSums
{
public:
    // The settings the state depends on.
    struct Settings
    {
        double Limit = 0;         // RenzokuLimit
        qint32 ResetHours = 0;    // RenzokuReset
        qint32 Figures = 0;       // FigureNum
        bool operator==(const Settings &) const = default;
    };

    // Whether the state describes this store as it is now.
    bool IsValidFor(const clsCsvLines &buf, const Settings &s) const;
    void Invalidate();

    // Builds the state from the rows of buf for a new row at t, later than
    // every stored row.
    void Build(const clsCsvLines &buf, const QDateTime &t, const Settings &s);
    // Moves the windows to a new row at t (later than every stored row).
    void Advance(const QDateTime &t);

    // The N-hour rainfall (N 1 or 24) of the new row with its own rain v,
    // or nothing when only a scan can tell.
    std::optional<QString> Sum(qint32 lngHours, double v, const clsSensorFrame &fmt) const;
    // The look-back of the continuous rainfall of the new row.
    RainLookBack LookBack() const;
    const RainPrevEffective &PrevEffective() const { return m_effective; }

    // The row just appended to buf as its newest row (row Count).
    void Append(const clsCsvLine &row, const clsCsvLines &buf);

private:
    struct Cell
    {
        QString dateTime;
        bool number = false;
        bool clean = false;   // a number with at most Figures decimals
        qint64 units = 0;     // a clean number in units of the last decimal
    };
    struct Window
    {
        qint32 lo = 1;        // first row of the window; it ends at m_count
        qint64 units = 0;
        qint32 unclean = 0;   // numbers in it that are not clean
    };

    // A column-1 cell as the windows hold it.
    Cell myCell(const QString &dateTime, const RainCell &c) const;
    // Adds the cell to the window (sign 1) or takes it out (-1).
    static void myCount(Window &w, const Cell &c, int sign);
    void mySlide(Window &w, const QString &strLimit);
    const Cell &myCellOf(qint32 row) const { return m_cells[std::size_t(row - m_base)]; }
    // The 1-hour rainfall cell of a row as an event of the look-back.
    void myNoteEvent(qint32 row, const QString &dateTime, const RainCell &c);

    const clsCsvLines *m_store = nullptr;
    quint64 m_revision = 0;
    bool m_valid = false;
    Settings m_settings;
    double m_scale = 1;
    qint32 m_count = 0;

    std::deque<Cell> m_cells;   // rows m_base..m_count (m_base = m_count + 1: none)
    qint32 m_base = 1;
    Window m_w1;
    Window m_w24;
    qint32 m_markerRow = 0;     // newest marker in column 1 (0 none)
    QString m_marker;

    qint32 m_eventRow = 0;      // newest rain or marker in column 2 (0 none)
    QString m_eventDateTime;
    bool m_eventIsMarker = false;
    QString m_eventMarker;
    QString m_lookLimit;        // the look-back limit of the new row

    RainPrevEffective m_effective;
};
