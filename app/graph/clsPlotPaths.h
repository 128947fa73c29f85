#pragma once

// The lines of the channels of one plot pass, segment by segment, each
// channel in its own colour with the surface's present pen.
//
// On a picture, whose positions fall on whole pixels, with a pen of two
// pixels or more, the segments are held while the rows stay in one pixel
// column (Row) and drawn when the rows move on. A channel whose segments
// there keep clear of every other channel's is drawn with only the first,
// the highest, the lowest and the last point of each column its joined
// segments pass: within one column every segment is vertical, so those
// points cover the same pixels as all of them. Channels that come near each
// other there are drawn segment by segment in their order, so that the one
// drawn last stays on top. The picture is the one every segment would
// give. On a printed page, with a one-pixel pen or with thinning off, every
// segment is drawn as it comes.

#include <QtGlobal>

#include <vector>

class clsDrawSurface;

class clsPlotPaths
{
public:
    // Starts a pass with one channel per colour; whatever an earlier pass
    // held is dropped (Flush it first).
    void Begin(clsDrawSurface &objDevice, const std::vector<qint32> &colors, bool bThin);
    // A row at x begins: when it lies in another pixel column than the
    // rows before, what they left is drawn.
    void Row(double x);
    void Segment(qint32 channel, double x1, double y1, double x2, double y2);
    // Draws everything held (before anything else is drawn over the plot).
    void Flush();

    // Whether drawings thin their lines (on by default; tests and the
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
    struct Held
    {
        qint32 channel;
        Point a;
        Point b;
    };
    // One channel's line: where its open path ends and how far it is drawn,
    // the points of its last column not drawn yet, and the pixels its held
    // segments cover.
    struct Channel
    {
        qint32 color = 0;
        bool open = false;
        Point end;
        bool drawnAny = false;
        Point drawn;
        bool group = false;
        double column = 0;
        Point first;
        Point top;
        Point bottom;
        bool topFirst = true;
        Point last;
        bool held = false;
        Point heldEnd;   // the end of its last held segment
        double left = 0;
        double right = 0;
        double upper = 0;
        double lower = 0;
    };

    void myHold(Channel &c, const Point &p);
    void myJoin(Channel &c, const Point &a, const Point &b);
    void myAdd(Channel &c, const Point &p);
    void myDrawGroup(Channel &c);
    void myDrawTo(Channel &c, const Point &p);

    clsDrawSurface *m_device = nullptr;
    bool m_thin = false;
    double m_margin = 0;
    std::vector<Channel> m_channels;
    std::vector<Held> m_held;
    std::vector<qint32> m_touched;   // channels with held segments
    bool m_hasColumn = false;
    double m_column = 0;
};
