#include "graph/clsPlotPaths.h"

#include "graph/clsDrawSurface.h"

#include <algorithm>

namespace {

// So many held segments are drawn even within one column.
constexpr size_t kMaxHeld = 100000;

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

void clsPlotPaths::Begin(clsDrawSurface &objDevice, const std::vector<qint32> &colors, bool bThin)
{
    m_device = &objDevice;
    m_thin = bThin && myThinning() && objDevice.SnapsToPixels() && objDevice.DrawWidth() >= 2;
    // how far a line's pixels reach beyond its end points
    m_margin = objDevice.DrawWidth() / 2.0 + 1;
    m_channels.assign(colors.size(), Channel());
    for (size_t i = 0; i < colors.size(); ++i)
        m_channels[i].color = colors[i];
    m_held.clear();
    m_touched.clear();
    m_hasColumn = false;
}

void clsPlotPaths::Row(double x)
{
    if (!m_thin)
        return;
    const double column = m_device->DeviceX(x);
    if (m_hasColumn && column != m_column)
        Flush();
    m_column = column;
    m_hasColumn = true;
}

void clsPlotPaths::Segment(qint32 channel, double x1, double y1, double x2, double y2)
{
    Channel &c = m_channels[size_t(channel)];
    if (!m_thin) {
        m_device->Line(x1, y1, x2, y2, c.color);
        return;
    }
    const Point a{x1, y1};
    const Point b{x2, y2};
    if (!c.held) {
        c.held = true;
        c.left = c.right = m_device->DeviceX(x1);
        c.upper = c.lower = m_device->DeviceY(y1);
        m_touched.push_back(channel);
    } else if (!(a == c.heldEnd)) {
        myHold(c, a);
    }
    myHold(c, b);
    c.heldEnd = b;
    m_held.push_back({channel, a, b});
    if (m_held.size() >= kMaxHeld)
        Flush();
}

void clsPlotPaths::myHold(Channel &c, const Point &p)
{
    const double x = m_device->DeviceX(p.x);
    const double y = m_device->DeviceY(p.y);
    c.left = std::min(c.left, x);
    c.right = std::max(c.right, x);
    c.upper = std::min(c.upper, y);
    c.lower = std::max(c.lower, y);
}

void clsPlotPaths::Flush()
{
    if (m_held.empty())
        return;
    // a channel is thinned when its pixels here touch no other channel's
    std::vector<char> alone(m_channels.size(), 0);
    for (const qint32 i : m_touched) {
        const Channel &c = m_channels[size_t(i)];
        bool clear = true;
        for (const qint32 j : m_touched) {
            const Channel &o = m_channels[size_t(j)];
            if (i != j && c.left - m_margin <= o.right + m_margin && o.left - m_margin <= c.right + m_margin
                && c.upper - m_margin <= o.lower + m_margin && o.upper - m_margin <= c.lower + m_margin) {
                clear = false;
                break;
            }
        }
        alone[size_t(i)] = clear;
    }
    for (const Held &h : m_held) {
        Channel &c = m_channels[size_t(h.channel)];
        if (alone[size_t(h.channel)]) {
            myJoin(c, h.a, h.b);
        } else {
            m_device->Line(h.a.x, h.a.y, h.b.x, h.b.y, c.color);
            c.open = true;
            c.end = c.drawn = h.b;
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

void clsPlotPaths::myJoin(Channel &c, const Point &a, const Point &b)
{
    if (!c.open || !(a == c.end)) {
        if (c.group)
            myDrawGroup(c);
        c.group = false;
        c.drawnAny = false;
        c.open = true;
        myAdd(c, a);
    }
    myAdd(c, b);
    c.end = b;
}

void clsPlotPaths::myAdd(Channel &c, const Point &p)
{
    const double column = m_device->DeviceX(p.x);
    if (c.group && column == c.column) {
        if (p.y < c.top.y) {
            c.top = p;
            c.topFirst = false;
        }
        if (p.y > c.bottom.y) {
            c.bottom = p;
            c.topFirst = true;
        }
        c.last = p;
        return;
    }
    if (c.group)
        myDrawGroup(c);
    c.group = true;
    c.column = column;
    c.first = c.top = c.bottom = c.last = p;
    c.topFirst = true;
}

void clsPlotPaths::myDrawGroup(Channel &c)
{
    myDrawTo(c, c.first);
    if (c.topFirst) {
        myDrawTo(c, c.top);
        myDrawTo(c, c.bottom);
    } else {
        myDrawTo(c, c.bottom);
        myDrawTo(c, c.top);
    }
    myDrawTo(c, c.last);
    c.group = false;
}

void clsPlotPaths::myDrawTo(Channel &c, const Point &p)
{
    if (c.drawnAny && !(p == c.drawn))
        m_device->Line(c.drawn.x, c.drawn.y, p.x, p.y, c.color);
    c.drawn = p;
    c.drawnAny = true;
}
