#pragma once

// The line of one channel as the plot pass draws it, segment by segment, in
// the channel's colour with the surface's present pen.
//
// Segments that join (each starts where the one before ended) make a path.
// On a picture, whose positions fall on whole pixel columns, a path with a
// pen of two pixels or more is drawn with only the first, the highest, the
// lowest and the last point of each column it passes: within one column
// every segment is vertical, so those points cover the same pixels as all
// of them, and the segments between columns are drawn as they came. On a
// printed page, with a one-pixel pen or with thinning off, every segment is
// drawn as it comes.

#include <QtGlobal>

class clsDrawSurface;

class clsPlotPath
{
public:
    // Starts anew on a surface in a colour; what an earlier pass held back
    // is dropped, so Flush that first.
    void Begin(clsDrawSurface &objDevice, qint32 lngColor, bool bThin);
    void Segment(double x1, double y1, double x2, double y2);
    // Draws what is held back; the path stays open for joining segments.
    void Flush();

    // Whether drawings thin their paths (on by default; tests and the
    // benchmark compare both).
    static bool ThinningEnabled();
    static void setThinningEnabled(bool bEnabled);

private:
    struct Point
    {
        double x = 0;
        double y = 0;
        bool operator==(const Point &o) const { return x == o.x && y == o.y; }
    };

    void myAdd(const Point &p);
    void myDrawGroup();
    void myDrawTo(const Point &p);

    clsDrawSurface *m_device = nullptr;
    qint32 m_color = 0;
    bool m_thin = false;
    bool m_open = false;          // a path is open; m_end is where it ends
    Point m_end;
    bool m_drawnAny = false;      // m_drawn: how far the open path is drawn
    Point m_drawn;
    // The points of the open path in its last column, not drawn yet.
    bool m_group = false;
    double m_column = 0;
    Point m_first;
    Point m_top;                  // smallest y
    Point m_bottom;               // largest y
    bool m_topFirst = true;       // the top was reached before the bottom
    Point m_last;
};
