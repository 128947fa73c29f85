/*
 * Gathers the points of joined segments that share a device column and draws a reduced set once
 * the column changes. Begin must come first, as it sets the surface; without a closing Flush a
 * thinned path loses its last column.
 */
#include "graph/clsPlotPath.h"

#include "graph/clsDrawSurface.h"

namespace {

bool &myThinning()
{
    static bool on = true;
    return on;
}

} // namespace

bool clsPlotPath::ThinningEnabled()
{
    return myThinning();
}

void clsPlotPath::setThinningEnabled(bool bEnabled)
{
    myThinning() = bEnabled;
}

void clsPlotPath::Begin(clsDrawSurface &objDevice, qint32 lngColor, bool bThin)
{
    m_device = &objDevice;
    m_color = lngColor;
    // Decided once per pass: a later setThinningEnabled takes effect only at the next Begin.
    m_thin = bThin && myThinning() && objDevice.SnapsToPixels() && objDevice.DrawWidth() >= 2;
    m_open = false;
    m_drawnAny = false;
    m_group = false;
}

void clsPlotPath::Segment(double x1, double y1, double x2, double y2)
{
    if (!m_thin) {
        m_device->Line(x1, y1, x2, y2, m_color);
        return;
    }
    const Point a{x1, y1};
    if (!m_open || !(a == m_end)) {
        Flush();
        // Forgetting the drawn position keeps a line from bridging the gap between two paths.
        m_drawnAny = false;
        m_open = true;
        myAdd(a);
    }
    const Point b{x2, y2};
    myAdd(b);
    m_end = b;
}

void clsPlotPath::Flush()
{
    if (m_group)
        myDrawGroup();
    m_group = false;
}

void clsPlotPath::myAdd(const Point &p)
{
    const double column = m_device->DeviceX(p.x);
    if (m_group && column == m_column) {
        if (p.y < m_top.y) {
            m_top = p;
            m_topFirst = false;
        }
        if (p.y > m_bottom.y) {
            m_bottom = p;
            // The newest extreme is always the later one: y values 5, 2, 9 leave top 2, bottom 9
            // and true here, so they are drawn 5, 2, 9.
            m_topFirst = true;
        }
        m_last = p;
        return;
    }
    Flush();
    m_group = true;
    m_column = column;
    m_first = m_top = m_bottom = m_last = p;
    m_topFirst = true;
}

void clsPlotPath::myDrawGroup()
{
    myDrawTo(m_first);
    if (m_topFirst) {
        myDrawTo(m_top);
        myDrawTo(m_bottom);
    } else {
        myDrawTo(m_bottom);
        myDrawTo(m_top);
    }
    myDrawTo(m_last);
}

void clsPlotPath::myDrawTo(const Point &p)
{
    // Picks that coincide draw nothing, so a column with one point costs at most the line joining
    // it to the previous column.
    if (m_drawnAny && !(p == m_drawn))
        m_device->Line(m_drawn.x, m_drawn.y, p.x, p.y, m_color);
    m_drawn = p;
    m_drawnAny = true;
}
