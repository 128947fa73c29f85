/*
 * Keeps rainfall sums and look-back facts up to date as rows are added, working on whole units so
 * that adding and removing cells leaves no rounding drift. Build walks the store backwards once
 * and sets the windows for the new row's time; for later rows Advance moves them. Sum, LookBack
 * and PrevEffective then answer for the new row, and Append takes it in after it is stored.
 * Advance has to come before the next answers, because Append adds to the windows but drops
 * nothing from them.
 */
#include "sensors/rain_waterlevel/clsRainfallRunningSums.h"

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "sensors/common/clsSensorFrame.h"

#include <cmath>

namespace {

// Beyond this many decimals the units would lose precision: scan instead.
constexpr qint32 kMaxFigures = 6;

} // namespace

bool clsRainfallRunningSums::IsValidFor(const clsCsvLines &buf, const Settings &s) const
{
    return m_valid && m_store == &buf && m_revision == buf.Revision() && m_settings == s
           && m_count == buf.Count();
}

void clsRainfallRunningSums::Invalidate()
{
    m_valid = false;
    m_store = nullptr;
    m_cells.clear();
}

clsRainfallRunningSums::Cell clsRainfallRunningSums::myCell(const QString &dateTime, const RainCell &c) const
{
    Cell cell;
    cell.dateTime = dateTime;
    if (c.kind != RainCellKind::Number)
        return cell;
    cell.number = true;
    // Within a millionth of a unit: over the at most 1440 rows of a day the
    // units then stay far closer than half a unit to the scan's sum, so both
    // round to the same text.
    const double x = c.value * m_scale;
    const double r = std::round(x);
    // With Figures 1, a value of 0.5 becomes 5 units and is clean, while 0.25 becomes 2.5 and is
    // not.
    cell.clean = m_settings.Figures >= 0 && m_settings.Figures <= kMaxFigures && std::fabs(x - r) <= 1e-6;
    cell.units = cell.clean ? qint64(r) : 0;
    return cell;
}

void clsRainfallRunningSums::myCount(Window &w, const Cell &c, int sign)
{
    // An unclean number is counted and not summed, so the window can answer again once that row
    // has left it. Markers change neither figure.
    if (c.clean)
        w.units += sign * c.units;
    else if (c.number)
        w.unclean += sign;
}

void clsRainfallRunningSums::myNoteEvent(qint32 row, const QString &dateTime, const RainCell &c)
{
    if (c.kind == RainCellKind::Number && c.value > m_settings.Limit) {
        m_eventRow = row;
        m_eventDateTime = dateTime;
        m_eventIsMarker = false;
    } else if (c.kind == RainCellKind::Marker) {
        m_eventRow = row;
        m_eventDateTime = dateTime;
        m_eventIsMarker = true;
        m_eventMarker = c.marker;
    }
}

void clsRainfallRunningSums::Build(const clsCsvLines &buf, const QDateTime &t, const Settings &s)
{
    Invalidate();
    m_settings = s;
    m_scale = std::pow(10.0, s.Figures);
    m_count = buf.Count();
    // A first row of m_count + 1 stands for an empty window.
    m_w1 = Window{m_count + 1, 0, 0};
    m_w24 = Window{m_count + 1, 0, 0};
    m_markerRow = 0;
    m_marker.clear();
    m_eventRow = 0;
    m_effective = RainPrevEffective{};

    const QString limit1 = gRainWindowLimit(t, 1);
    const QString limit24 = gRainWindowLimit(t, 24);
    m_lookLimit = gRainWindowLimit(t, s.ResetHours);
    // One walk back: the 24 hours of the windows, the look-back window up
    // to its newest event, and on to the newest effective value.
    bool inSums = true;
    bool inLook = true;
    for (qint32 i = m_count; i >= 1 && (inSums || inLook || !m_effective.found); --i) {
        const QString text = buf.RowText(i);
        const QString dt = gRainDateTimePart(text).toString();
        const clsCsvLine row(text);
        // Times are compared as text, and a row exactly at the limit is already outside. Once a
        // row fails, the older ones are not tested again.
        inSums = inSums && dt.compare(limit24) > 0;
        if (inSums) {
            const RainCell c = gRainClassify(row.ItemView(1));
            const Cell cell = myCell(dt, c);
            m_cells.push_front(cell);
            m_w24.lo = i;
            myCount(m_w24, cell, 1);
            if (dt.compare(limit1) > 0) {
                m_w1.lo = i;
                myCount(m_w1, cell, 1);
            }
            // The walk goes from new to old, so the first marker met is the newest and must not be
            // replaced.
            if (c.kind == RainCellKind::Marker && m_markerRow == 0) {
                m_markerRow = i;
                m_marker = c.marker;
            }
        }
        inLook = inLook && m_eventRow == 0 && dt.compare(m_lookLimit) > 0;
        if (inLook)
            myNoteEvent(i, dt, gRainClassify(row.ItemView(2)));
        if (!m_effective.found)
            gRainIsEffectiveRow(dt, row.ItemView(5), m_effective);
    }
    // Ties the front of m_cells to its row number; myCellOf depends on this match.
    m_base = m_w24.lo;
    m_store = &buf;
    m_revision = buf.Revision();
    m_valid = true;
}

void clsRainfallRunningSums::mySlide(Window &w, const QString &strLimit)
{
    while (w.lo <= m_count) {
        const Cell &c = myCellOf(w.lo);
        if (c.dateTime.compare(strLimit) > 0)
            break;
        myCount(w, c, -1);
        ++w.lo;
    }
}

void clsRainfallRunningSums::Advance(const QDateTime &t)
{
    mySlide(m_w1, gRainWindowLimit(t, 1));
    mySlide(m_w24, gRainWindowLimit(t, 24));
    // Cells are dropped only after both windows have moved, because mySlide still reads them. The
    // 1-hour window lies inside the 24-hour one, so the latter decides.
    while (m_base < m_w24.lo && !m_cells.empty()) {
        m_cells.pop_front();
        ++m_base;
    }
    m_lookLimit = gRainWindowLimit(t, m_settings.ResetHours);
}

std::optional<QString> clsRainfallRunningSums::Sum(qint32 lngHours, double v, const clsSensorFrame &fmt) const
{
    const Window &w = lngHours == 1 ? m_w1 : m_w24;
    // A marker inside the window takes the place of the sum, whatever numbers stand beside it.
    if (m_markerRow >= w.lo && m_markerRow != 0)
        return m_marker;
    if (w.unclean > 0)
        return std::nullopt;
    RainCell own;
    own.kind = RainCellKind::Number;
    own.value = v;
    const Cell cell = myCell(QString(), own);
    if (!cell.clean)
        return std::nullopt;
    const qint64 total = w.units + cell.units;
    // At the edge of the range only the scan's own sum can tell.
    if (double(std::llabs(total)) >= 99998.0 * m_scale)
        return std::nullopt;
    // With Figures 1, 120 stored units and an own rain of 0.5 make 125 units, formatted from 12.5.
    return fmt.FormatNumber(double(total) / m_scale);
}

RainLookBack clsRainfallRunningSums::LookBack() const
{
    RainLookBack look;
    // The newest event alone decides: if it is at or before the limit, older ones are too.
    if (m_eventRow == 0 || m_eventDateTime.compare(m_lookLimit) <= 0)
        return look;
    if (m_eventIsMarker) {
        look.isMarker = true;
        look.marker = m_eventMarker;
    } else {
        look.rain = true;
    }
    return look;
}

void clsRainfallRunningSums::Append(const clsCsvLine &row, const clsCsvLines &buf)
{
    const QString dt = row.DateTimeByText();
    // Raised first, since the marker and event rows below take the new row's number.
    ++m_count;
    const RainCell c = gRainClassify(row.ItemView(1));
    const Cell cell = myCell(dt, c);
    m_cells.push_back(cell);
    myCount(m_w1, cell, 1);
    myCount(m_w24, cell, 1);
    if (c.kind == RainCellKind::Marker) {
        m_markerRow = m_count;
        m_marker = c.marker;
    }
    myNoteEvent(m_count, dt, gRainClassify(row.ItemView(2)));
    gRainIsEffectiveRow(dt, row.ItemView(5), m_effective);
    m_store = &buf;
    // Takes over the revision after the append; otherwise IsValidFor would fail at the next row
    // and force a rebuild.
    m_revision = buf.Revision();
}
