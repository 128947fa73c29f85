#include "graph/clsPlotPaths.h"

#include "graph/clsDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// So many held segments are drawn even within one column.
constexpr size_t kMaxHeld = 100000;
// So many strokes of a printed page wait at most.
constexpr size_t kMaxStrokes = 256;

bool &myThinning()
{
    static bool on = true;
    return on;
}

} // namespace

bool clsPlotPaths::ThinningEnabled()
{
    return myThinning();
}

void clsPlotPaths::setThinningEnabled(bool bEnabled)
{
    myThinning() = bEnabled;
}

void clsPlotPaths::Begin(clsDrawSurface &objDevice, const std::vector<qint32> &colors, bool bThin, bool bColumns)
{
    m_device = &objDevice;
    m_thin = bThin && myThinning() && objDevice.SnapsToPixels() && objDevice.DrawWidth() >= 2;
    m_columns = bColumns && myThinning() && !objDevice.SnapsToPixels();
    // the device pixels of 1/300 inch
    m_columnPx = std::max(1.0, 1440.0 / objDevice.TwipsPerPixelX() / 300.0);
    m_tracks.assign(m_columns ? colors.size() : 0, Track());
    m_columnSegments.clear();
    m_columnChannels.clear();
    for (size_t i = m_firstStroke; i < m_strokes.size(); ++i)
        m_strokes[i].clear();
    m_firstStroke = m_strokes.size();
    myDropDrawn();
    m_drewSegment = false;
    // how far a line's pixels reach beyond its end points
    m_margin = objDevice.DrawWidth() / 2.0 + 1;
    m_channels.assign(colors.size(), Channel());
    for (size_t i = 0; i < colors.size(); ++i)
        m_channels[i].color = colors[i];
    m_held.clear();
    m_touched.clear();
    m_hasColumn = false;
    m_lastX = std::numeric_limits<double>::quiet_NaN();
}

void clsPlotPaths::Row(double x)
{
    if (m_columns) {
        const double key = std::floor(m_device->DeviceX(x) / m_columnPx);
        if (m_hasColumn && key != m_column)
            myCloseColumn();
        m_column = key;
        m_hasColumn = true;
        return;
    }
    if (!m_thin)
        return;
    const double column = m_device->DeviceX(x);
    if (m_hasColumn && column != m_column)
        Flush();
    m_column = column;
    m_hasColumn = true;
}

inline clsPlotPaths::Vertex clsPlotPaths::myVertex(const Point &p)
{
    // the channels' points of one row share their x
    if (!(p.x == m_lastX)) {
        m_lastX = p.x;
        m_lastDeviceX = m_device->DeviceX(p.x);
    }
    return Vertex{p, QPointF(m_lastDeviceX, m_device->DeviceY(p.y))};
}

inline void clsPlotPaths::myHold(Channel &c, const Vertex &v)
{
    const double x = v.px.x();
    const double y = v.px.y();
    c.left = std::min(c.left, x);
    c.right = std::max(c.right, x);
    c.upper = std::min(c.upper, y);
    c.lower = std::max(c.lower, y);
}

void clsPlotPaths::Segment(qint32 channel, double x1, double y1, double x2, double y2)
{
    if (m_columns) {
        myColumnSegment(channel, x1, y1, x2, y2);
        return;
    }
    Channel &c = m_channels[size_t(channel)];
    if (!m_thin) {
        m_device->Line(x1, y1, x2, y2, c.color);
        return;
    }
    const Point a{x1, y1};
    const Point b{x2, y2};
    Vertex va;
    if (!c.held) {
        va = myVertex(a);
        c.held = true;
        c.left = c.right = va.px.x();
        c.upper = c.lower = va.px.y();
        m_touched.push_back(channel);
    } else if (!(a == c.heldEnd.at)) {
        va = myVertex(a);
        myHold(c, va);
    } else {
        va = c.heldEnd;
    }
    const Vertex vb = myVertex(b);
    myHold(c, vb);
    c.heldEnd = vb;
    m_held.push_back({channel, va, vb});
    if (m_held.size() >= kMaxHeld)
        Flush();
}

void clsPlotPaths::myColumnSegment(qint32 channel, double x1, double y1, double x2, double y2)
{
    Track &t = m_tracks[size_t(channel)];
    const Point a{x1, y1};
    const Point b{x2, y2};
    const QPointF da(m_device->DeviceX(x1), m_device->DeviceY(y1));
    const QPointF db(m_device->DeviceX(x2), m_device->DeviceY(y2));
    m_columnSegments.push_back({channel, da, db, !t.open || !(a == t.end)});
    if (!t.inColumn) {
        t.inColumn = true;
        t.columnBox = Box{da.x(), da.x(), da.y(), da.y()};
        m_columnChannels.push_back(channel);
    }
    for (const QPointF &q : {da, db}) {
        t.columnBox.left = std::min(t.columnBox.left, q.x());
        t.columnBox.right = std::max(t.columnBox.right, q.x());
        t.columnBox.upper = std::min(t.columnBox.upper, q.y());
        t.columnBox.lower = std::max(t.columnBox.lower, q.y());
    }
    t.open = true;
    t.end = b;
    m_drewSegment = true;
    m_lastSegmentEnd = b;
    if (m_columnSegments.size() >= kMaxHeld)
        myCloseColumn();
}

inline void clsPlotPaths::myAdd(Channel &c, const Vertex &v)
{
    const double column = v.px.x();
    if (c.group && column == c.column) {
        if (v.at.y < c.top.at.y) {
            c.top = v;
            c.topFirst = false;
        }
        if (v.at.y > c.bottom.at.y) {
            c.bottom = v;
            c.topFirst = true;
        }
        c.last = v;
        return;
    }
    if (c.group)
        myDrawGroup(c);
    c.group = true;
    c.column = column;
    c.first = c.top = c.bottom = c.last = v;
    c.topFirst = true;
}

inline void clsPlotPaths::myJoin(Channel &c, const Vertex &a, const Vertex &b)
{
    if (!c.open || !(a.at == c.end)) {
        if (c.group)
            myDrawGroup(c);
        c.group = false;
        c.drawnAny = false;
        c.open = true;
        myAdd(c, a);
    }
    myAdd(c, b);
    c.end = b.at;
}

void clsPlotPaths::Flush()
{
    if (m_columns) {
        myCloseColumn();
        while (m_firstStroke < m_strokes.size())
            myDrawFirst();
        myDrawOut();
        myDropDrawn();
        if (m_drewSegment) {
            // where the last segment ended, as when it was drawn last
            m_device->setCurrentX(m_lastSegmentEnd.x);
            m_device->setCurrentY(m_lastSegmentEnd.y);
            m_drewSegment = false;
        }
        return;
    }
    if (m_held.empty())
        return;
    // a channel is thinned when its pixels here touch no other channel's
    m_reach.clear();
    for (const qint32 i : m_touched) {
        const Channel &c = m_channels[size_t(i)];
        m_reach.push_back({c.left - m_margin, c.right + m_margin, c.upper - m_margin, c.lower + m_margin});
    }
    m_alone.assign(m_channels.size(), 0);
    const size_t touched = m_touched.size();
    for (size_t i = 0; i < touched; ++i) {
        const Reach &c = m_reach[i];
        bool clear = true;
        for (size_t j = 0; j < touched; ++j) {
            const Reach &o = m_reach[j];
            if (i != j && c.upper <= o.lower && o.upper <= c.lower && c.left <= o.right && o.left <= c.right) {
                clear = false;
                break;
            }
        }
        m_alone[size_t(m_touched[i])] = clear;
    }
    for (const Held &h : m_held) {
        Channel &c = m_channels[size_t(h.channel)];
        if (m_alone[size_t(h.channel)]) {
            myJoin(c, h.a, h.b);
        } else {
            m_device->DeviceLine(h.a.px, h.b.px, h.b.at.x, h.b.at.y, c.color);
            c.open = true;
            c.end = h.b.at;
            c.drawn = h.b;
            c.drawnAny = true;
        }
    }
    for (const qint32 i : m_touched) {
        Channel &c = m_channels[size_t(i)];
        if (c.group)
            myDrawGroup(c);
        c.group = false;
        c.held = false;
    }
    m_held.clear();
    m_touched.clear();
}

void clsPlotPaths::myDrawGroup(Channel &c)
{
    myDrawTo(c, c.first);
    const Vertex &from = c.topFirst ? c.top : c.bottom;
    const Vertex &to = c.topFirst ? c.bottom : c.top;
    // All four points lie in one pixel column, the first and the last
    // between the highest and the lowest. When the line between those two is
    // filled as its box (in an opaque colour), the lines to it from the
    // first and from it to the last fill only pixels of that box: they are
    // passed over, the position moved as if they were drawn.
    if (m_device->FillsVerticalLine(from.px, to.px)) {
        myPassTo(c, from);
        myDrawTo(c, to);
        myPassTo(c, c.last);
    } else {
        myDrawTo(c, from);
        myDrawTo(c, to);
        myDrawTo(c, c.last);
    }
    c.group = false;
}

void clsPlotPaths::myDrawTo(Channel &c, const Vertex &v)
{
    if (c.drawnAny && !(v.at == c.drawn.at))
        m_device->DeviceLine(c.drawn.px, v.px, v.at.x, v.at.y, c.color);
    c.drawn = v;
    c.drawnAny = true;
}

void clsPlotPaths::myPassTo(Channel &c, const Vertex &v)
{
    if (c.drawnAny && !(v.at == c.drawn.at)) {
        m_device->setCurrentX(v.at.x);
        m_device->setCurrentY(v.at.y);
    }
    c.drawn = v;
    c.drawnAny = true;
}

// ---- printed columns ------------------------------------------------------------------

void clsPlotPaths::myEmit(Track &t, const QPointF &p, bool bStartsPath)
{
    if (!bStartsPath && t.hasLast && p == t.lastPoint)
        return;
    const auto extend = [](Box &b, const QPointF &q) {
        b.left = std::min(b.left, q.x());
        b.right = std::max(b.right, q.x());
        b.upper = std::min(b.upper, q.y());
        b.lower = std::max(b.lower, q.y());
    };
    if (!t.inPiece) {
        t.inPiece = true;
        t.pieceBox = Box{p.x(), p.x(), p.y(), p.y()};
        t.pieceJoins = !bStartsPath && t.hasLast;
        if (t.pieceJoins) {
            t.pieceFrom = t.lastPoint;
            extend(t.pieceBox, t.lastPoint);   // the join from the line so far
        }
    } else {
        extend(t.pieceBox, p);
    }
    if (bStartsPath)
        t.piece.starts.push_back(t.piece.points.size());
    t.piece.points.push_back(p);
    t.lastPoint = p;
    t.hasLast = true;
}

void clsPlotPaths::myCloseColumn()
{
    // which channels come near another one in this column: first by the
    // boxes of their columns, then by those of their segments
    bool anyNear = false;
    for (const qint32 i : m_columnChannels) {
        Track &t = m_tracks[size_t(i)];
        t.columnBox.left -= m_margin;
        t.columnBox.right += m_margin;
        t.columnBox.upper -= m_margin;
        t.columnBox.lower += m_margin;
        t.near = t.crowded = false;
    }
    for (size_t i = 0; i < m_columnChannels.size(); ++i) {
        Track &t = m_tracks[size_t(m_columnChannels[i])];
        for (size_t j = i + 1; j < m_columnChannels.size(); ++j) {
            Track &o = m_tracks[size_t(m_columnChannels[j])];
            if (t.columnBox.meets(o.columnBox))
                t.near = o.near = anyNear = true;
        }
    }
    if (anyNear) {
        m_nearBoxes.clear();
        for (const ColumnSegment &s : m_columnSegments) {
            if (m_tracks[size_t(s.channel)].near)
                m_nearBoxes.push_back({myBox(s.a, s.b), s.channel});
        }
        std::sort(m_nearBoxes.begin(), m_nearBoxes.end(),
                  [](const NearBox &x, const NearBox &y) { return x.box.upper < y.box.upper; });
        for (size_t i = 0; i < m_nearBoxes.size(); ++i) {
            const NearBox &x = m_nearBoxes[i];
            for (size_t j = i + 1; j < m_nearBoxes.size() && m_nearBoxes[j].box.upper <= x.box.lower; ++j) {
                const NearBox &y = m_nearBoxes[j];
                if (y.channel != x.channel && x.box.left <= y.box.right && y.box.left <= x.box.right)
                    m_tracks[size_t(x.channel)].crowded = m_tracks[size_t(y.channel)].crowded = true;
            }
        }
    }
    // a crowded channel's segments take their places one by one in their
    // order among the others', each after what lies under it; a clear
    // channel's column goes as one piece. Points move to whole device
    // pixels, half a pixel at most, which the page holds in fewer digits;
    // a crowded segment's x goes only to the nearest quarter pixel, so
    // that a short one keeps its slant and a flat one its length, and
    // none of them leaves its place among the others'.
    const auto onPixels = [](const QPointF &p) { return QPointF(std::round(p.x()), std::round(p.y())); };
    const auto onSteps = [](double x) {
        return std::round(x * clsDrawSurface::kStrokeSteps) / clsDrawSurface::kStrokeSteps;
    };
    double left = std::numeric_limits<double>::infinity();
    for (const ColumnSegment &s : m_columnSegments) {
        Track &t = m_tracks[size_t(s.channel)];
        left = std::min({left, s.a.x(), s.b.x()});
        if (!t.crowded) {
            if (s.startsPath)
                myEmit(t, onPixels(s.a), true);
            myEmit(t, onPixels(s.b), false);
            continue;
        }
        const QPointF b(onSteps(s.b.x()), std::round(s.b.y()));
        if (s.startsPath || !t.hasLast) {
            t.lastPoint = QPointF(onSteps(s.a.x()), std::round(s.a.y()));
            t.hasLast = true;
        }
        if (b == t.lastPoint)
            continue;   // draws nothing
        const QPointF a = t.lastPoint;
        t.lastPoint = b;
        myPlaceSegment(s.channel, a, b);
    }
    for (const qint32 i : m_columnChannels) {
        myPlacePiece(i);
        m_tracks[size_t(i)].inColumn = false;
    }
    m_columnSegments.clear();
    m_columnChannels.clear();
    // What lies wholly left of this column stays clear of what comes
    // (the rows run rightwards): drawn, it takes nothing from the strokes
    // that could still grow. Only the first ones go, so the order holds.
    while (m_firstStroke < m_strokes.size()
           && ((std::isfinite(left) && m_strokes[m_firstStroke].box.right < left - 2 * m_margin)
               || m_strokes.size() - m_firstStroke > kMaxStrokes))
        myDrawFirst();
    myDrawOut();
    myDropDrawn();
}

clsPlotPaths::Box clsPlotPaths::myBox(const QPointF &a, const QPointF &b) const
{
    return Box{std::min(a.x(), b.x()) - m_margin, std::max(a.x(), b.x()) + m_margin,
               std::min(a.y(), b.y()) - m_margin, std::max(a.y(), b.y()) + m_margin};
}

bool clsPlotPaths::Stroke::meets(const Box &b) const
{
    if (!box.meets(b))
        return false;
    for (size_t i = boxes.size(); i-- > 0;) {
        if (reach[i] < b.left)
            return false;   // nothing before reaches it
        if (boxes[i].meets(b))
            return true;
    }
    return false;
}

void clsPlotPaths::Stroke::add(const Box &b)
{
    if (boxes.empty())
        box = b;
    else
        box.extend(b);
    reach.push_back(reach.empty() ? b.right : std::max(reach.back(), b.right));
    boxes.push_back(b);
}

clsPlotPaths::Stroke &clsPlotPaths::myStrokeFor(qint32 channel, const Box &b)
{
    // The stroke drawn last among those of other channels whose boxes meet
    // this piece's lies under it: the piece goes into the channel's latest
    // stroke after that one (it moves past the strokes between only where
    // it meets none of them), or into a new stroke drawn last.
    for (size_t i = m_strokes.size(); i-- > m_firstStroke;) {
        Stroke &s = m_strokes[i];
        if (s.channel == channel)
            return s;
        if (s.meets(b))
            break;
    }
    Stroke s;
    if (!m_spare.empty()) {
        s = std::move(m_spare.back());
        m_spare.pop_back();
    }
    s.channel = channel;
    m_strokes.push_back(std::move(s));
    return m_strokes.back();
}

void clsPlotPaths::myPlacePiece(qint32 channel)
{
    Track &t = m_tracks[size_t(channel)];
    if (!t.inPiece)
        return;
    Box b = t.pieceBox;
    b.left -= m_margin;
    b.right += m_margin;
    b.upper -= m_margin;
    b.lower += m_margin;
    Stroke &s = myStrokeFor(channel, b);
    Polyline &paths = s.paths;
    // the piece goes on from the line so far: in the same path when the
    // stroke ends there
    if (t.pieceJoins && !(s.goesOn && paths.points.back() == t.pieceFrom)) {
        paths.starts.push_back(paths.points.size());
        paths.points.push_back(t.pieceFrom);
        s.kinds.push_back(PathPiece);
    }
    const size_t offset = paths.points.size();
    for (const size_t k : t.piece.starts) {
        paths.starts.push_back(k + offset);
        s.kinds.push_back(PathPiece);
    }
    paths.points.insert(paths.points.end(), t.piece.points.begin(), t.piece.points.end());
    s.goesOn = true;
    s.flatEnd = false;
    s.add(b);
    t.piece.clear();
    t.inPiece = false;
}

void clsPlotPaths::myPlaceSegment(qint32 channel, const QPointF &a, const QPointF &b)
{
    // The box of exactly what the segment covers with the pen's flat ends.
    const double h = m_device->DrawWidth() / 2.0;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ex = h * std::abs(dy) / length;
    const double ey = h * std::abs(dx) / length;
    const Box box{std::min(a.x(), b.x()) - ex, std::max(a.x(), b.x()) + ex, std::min(a.y(), b.y()) - ey,
                  std::max(a.y(), b.y()) + ey};
    // (a dashed pen leaves gaps: nothing lies wholly under its segments,
    // and each segment starts its dashes anew)
    const bool solid = m_device->DrawStyle() == clsDrawSurface::DrawSolid;
    if (dy != 0 && solid)
        myHideUnder(a, b, length, box);
    Stroke &s = myStrokeFor(channel, box);
    Polyline &paths = s.paths;
    // a segment is a path of its own, without joins; one going on flat and
    // rightwards from a flat one lengthens it
    const bool flat = dy == 0 && dx > 0 && solid;
    if (flat && s.flatEnd && paths.points.back() == a) {
        paths.points.back() = b;
    } else {
        paths.starts.push_back(paths.points.size());
        paths.points.push_back(a);
        paths.points.push_back(b);
        s.kinds.push_back(PathSegment);
    }
    s.goesOn = false;
    s.flatEnd = flat;
    s.add(box);
}

void clsPlotPaths::myHideUnder(const QPointF &a, const QPointF &b, double length, const Box &box)
{
    // A waiting segment that lies wholly inside the one from a to b is
    // drawn under it, and whatever is drawn over it before is covered there
    // too: it is left out, its place among the others kept.
    const double h = m_device->DrawWidth() / 2.0;
    const double ux = (b.x() - a.x()) / length;
    const double uy = (b.y() - a.y()) / length;
    constexpr double kSlack = 1e-7;
    const auto inside = [&](double x, double y) {
        const double along = (x - a.x()) * ux + (y - a.y()) * uy;
        const double across = (y - a.y()) * ux - (x - a.x()) * uy;
        return along >= -kSlack && along <= length + kSlack && std::abs(across) <= h + kSlack;
    };
    const auto hide = [](Stroke &s, size_t k) {
        s.kinds[k] = PathHidden;
        if (k + 1 == s.kinds.size())
            s.flatEnd = false;   // what follows starts a path of its own
    };
    for (size_t i = m_firstStroke; i < m_strokes.size(); ++i) {
        Stroke &s = m_strokes[i];
        if (!s.box.overlaps(box))
            continue;
        const std::vector<QPointF> &pts = s.paths.points;
        for (size_t k = s.kinds.size(); k-- > 0;) {
            if (s.kinds[k] != PathSegment)
                continue;
            const size_t from = s.paths.starts[k];
            const QPointF &p = pts[from];
            const QPointF &q = pts[from + 1];
            if (std::max(p.x(), q.x()) < box.left)
                break;   // the segments before lie further left
            if (std::min(p.x(), q.x()) < box.left || std::max(p.x(), q.x()) > box.right)
                continue;
            if (p.y() == q.y()) {
                // flat: its box is all it covers
                if (p.y() - h < box.upper || p.y() + h > box.lower)
                    continue;
                if (inside(p.x(), p.y() - h) && inside(p.x(), p.y() + h) && inside(q.x(), q.y() - h)
                    && inside(q.x(), q.y() + h))
                    hide(s, k);
                continue;
            }
            const double qx = q.x() - p.x();
            const double qy = q.y() - p.y();
            const double l = std::sqrt(qx * qx + qy * qy);
            const double nx = -qy / l * h;
            const double ny = qx / l * h;
            if (inside(p.x() + nx, p.y() + ny) && inside(p.x() - nx, p.y() - ny) && inside(q.x() + nx, q.y() + ny)
                && inside(q.x() - nx, q.y() - ny))
                hide(s, k);
        }
    }
}

void clsPlotPaths::myThin(const QPointF *points, size_t count)
{
    // the first, the highest, the lowest and the last point of each column
    // of 1/300 inch the path passes, in their order; near either end of the
    // path, where no later column covers how far the pen reaches beyond the
    // points it leaves out, of each device column
    const double reach = m_margin + m_columnPx;
    const double startsFine = points[0].x() + reach;
    const double endsFine = points[count - 1].x() - reach;
    const auto columnOf = [&](const QPointF &p) {
        return p.x() < startsFine || p.x() > endsFine ? std::pair(std::floor(p.x()), true)
                                                      : std::pair(std::floor(p.x() / m_columnPx), false);
    };
    size_t i = 0;
    while (i < count) {
        const auto column = columnOf(points[i]);
        size_t top = i;
        size_t bottom = i;
        size_t j = i + 1;
        for (; j < count && columnOf(points[j]) == column; ++j) {
            if (points[j].y() < points[top].y())
                top = j;
            if (points[j].y() > points[bottom].y())
                bottom = j;
        }
        const size_t picks[4] = {i, std::min(top, bottom), std::max(top, bottom), j - 1};
        for (const size_t k : picks)
            if (m_thinned.empty() || !(m_thinned.back() == points[k]))
                m_thinned.push_back(points[k]);
        i = j;
    }
}

void clsPlotPaths::myDrawFirst()
{
    Stroke &s = m_strokes[m_firstStroke];
    const std::vector<QPointF> &pts = s.paths.points;
    const std::vector<size_t> &starts = s.paths.starts;
    const size_t before = m_drawCounts.size();
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t from = starts[k];
        const size_t to = k + 1 < starts.size() ? starts[k + 1] : pts.size();
        if (to - from < 2 || s.kinds[k] == PathHidden)
            continue;
        if (to - from == 2) {
            // a segment: nothing to thin
            m_drawPoints.insert(m_drawPoints.end(), pts.begin() + qsizetype(from), pts.begin() + qsizetype(to));
            m_drawCounts.push_back(2);
            continue;
        }
        m_thinned.clear();
        myThin(pts.data() + from, to - from);
        m_drawPoints.insert(m_drawPoints.end(), m_thinned.begin(), m_thinned.end());
        m_drawCounts.push_back(int(m_thinned.size()));
    }
    if (m_drawCounts.size() > before) {
        m_drawLines.push_back(int(m_drawCounts.size() - before));
        m_drawColors.push_back(m_channels[size_t(s.channel)].color);
    }
    s.clear();
    ++m_firstStroke;
}

void clsPlotPaths::myDrawOut()
{
    if (!m_drawLines.empty())
        m_device->DeviceStrokes(m_drawPoints.data(), m_drawCounts.data(), m_drawLines.data(), m_drawColors.data(),
                                int(m_drawLines.size()));
    m_drawPoints.clear();
    m_drawCounts.clear();
    m_drawLines.clear();
    m_drawColors.clear();
}

void clsPlotPaths::myDropDrawn()
{
    // the drawn strokes leave the front now and then, their storage kept
    if (m_firstStroke == m_strokes.size() || m_firstStroke > 64) {
        for (size_t i = 0; i < m_firstStroke; ++i)
            m_spare.push_back(std::move(m_strokes[i]));
        m_strokes.erase(m_strokes.begin(), m_strokes.begin() + qsizetype(m_firstStroke));
        m_firstStroke = 0;
    }
}
