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
// give. With a one-pixel pen or with thinning off every segment is drawn as
// it comes.
//
// On a printed page (when the pass asks for it) the segments are held while
// the rows stay in one column of 1/300 inch. A channel whose segments there
// keep clear of every other channel's goes on as one piece of its line; the
// segments of channels that come near each other go one by one in their
// order. Pieces wait in strokes of one channel, kept in the order they are
// drawn: a piece goes into its channel's latest stroke that comes after
// every stroke of another channel its box meets, else into a new stroke drawn
// last, so that where lines meet or run together the one drawn later covers
// the earlier exactly as when every segment was drawn. A crowded segment is
// a path of its own in its stroke (no joins: it covers what it covers
// alone), measured by the box of its flat-ended pen; a flat one going on
// from a flat one lengthens it, and one that a later segment wholly covers
// is left out. A clear piece goes on the line's path in its stroke with its
// joins, measured by its points' box grown by the pen. Strokes are drawn
// from the first as soon as they lie left of the rows to come, the rest at
// Flush. A line in a stroke is drawn with the first, the highest, the
// lowest and the last point of each 1/300-inch column its joined segments
// pass (of each device pixel column near its ends), so a stroke carries a
// few points a column however many rows it passes. The points lie on whole
// device pixels; those of crowded segments lie on quarter pixels across.

#include <QPointF>
#include <QtGlobal>

#include <algorithm>
#include <vector>

class clsDrawSurface;

class clsPlotPaths
{
public:
    // Starts a pass with one channel per colour; whatever an earlier pass
    // held is dropped (Flush it first).
    // bColumns holds and thins the lines of a printed page (see above).
    void Begin(clsDrawSurface &objDevice, const std::vector<qint32> &colors, bool bThin, bool bColumns = false);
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
    // a point with its place in device pixels, worked out once
    struct Vertex
    {
        Point at;
        QPointF px;
    };
    struct Held
    {
        qint32 channel;
        Vertex a;
        Vertex b;
    };
    // a held channel's pixels with the pen's reach around them
    struct Reach
    {
        double left;
        double right;
        double upper;
        double lower;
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
        Vertex drawn;
        bool group = false;
        double column = 0;
        Vertex first;
        Vertex top;
        Vertex bottom;
        bool topFirst = true;
        Vertex last;
        bool held = false;
        Vertex heldEnd;   // the end of its last held segment
        double left = 0;
        double right = 0;
        double upper = 0;
        double lower = 0;
    };

    Vertex myVertex(const Point &p);
    static void myHold(Channel &c, const Vertex &v);
    void myJoin(Channel &c, const Vertex &a, const Vertex &b);
    void myAdd(Channel &c, const Vertex &v);
    void myDrawGroup(Channel &c);
    void myDrawTo(Channel &c, const Vertex &v);
    // the bookkeeping of myDrawTo without the drawing
    void myPassTo(Channel &c, const Vertex &v);

    // ---- printed columns ----
    struct Box
    {
        double left = 0;
        double right = 0;
        double upper = 0;
        double lower = 0;
        bool meets(const Box &o) const
        {
            return left <= o.right && o.left <= right && upper <= o.lower && o.upper <= lower;
        }
        // whether they share more than an edge
        bool overlaps(const Box &o) const
        {
            return left < o.right && o.left < right && upper < o.lower && o.upper < lower;
        }
        void extend(const Box &o)
        {
            left = std::min(left, o.left);
            right = std::max(right, o.right);
            upper = std::min(upper, o.upper);
            lower = std::max(lower, o.lower);
        }
    };
    // Points with the starts of their separate paths.
    struct Polyline
    {
        std::vector<QPointF> points;
        std::vector<size_t> starts;
        void clear()
        {
            points.clear();
            starts.clear();
        }
    };
    // A channel's line on a printed page: where its path ends, and the
    // points of its present piece with the box they and their join cover.
    struct Track
    {
        bool open = false;     // the path goes on from end
        Point end;             // in scale units
        bool hasLast = false;
        QPointF lastPoint;     // the last point given to the line
        Polyline piece;
        bool inPiece = false;
        bool pieceJoins = false;   // the piece goes on from pieceFrom
        QPointF pieceFrom;
        Box pieceBox;
        bool inColumn = false;   // has segments in the present column of rows
        Box columnBox;
        bool near = false;       // its column comes near another channel's
        bool crowded = false;    // one of its segments comes near another's
    };
    // One stroke waiting to be drawn: pieces of one channel's line, each
    // with the box it covers, in the order they came.
    enum PathKind : char { PathPiece, PathSegment, PathHidden };
    struct Stroke
    {
        qint32 channel = 0;
        Polyline paths;
        std::vector<char> kinds;     // a PathKind for each path
        std::vector<Box> boxes;
        std::vector<double> reach;   // the rightmost box edge up to each box
        Box box;
        bool goesOn = false;   // its last path is a piece of line a next piece joins
        bool flatEnd = false;  // its last path is a flat segment drawn rightwards
        void clear()
        {
            paths.clear();
            kinds.clear();
            boxes.clear();
            reach.clear();
            goesOn = flatEnd = false;
        }
        bool meets(const Box &b) const;   // whether one of its boxes meets b
        void add(const Box &b);
    };
    struct NearBox
    {
        Box box;
        qint32 channel;
    };
    // a segment of the present column of rows, in device pixels
    struct ColumnSegment
    {
        qint32 channel;
        QPointF a;
        QPointF b;
        bool startsPath;
    };
    void myColumnSegment(qint32 channel, double x1, double y1, double x2, double y2);
    void myEmit(Track &t, const QPointF &p, bool bStartsPath);
    void myCloseColumn();
    Box myBox(const QPointF &a, const QPointF &b) const;
    Stroke &myStrokeFor(qint32 channel, const Box &b);
    void myPlacePiece(qint32 channel);
    void myPlaceSegment(qint32 channel, const QPointF &a, const QPointF &b);
    // (length: from a to b)
    void myHideUnder(const QPointF &a, const QPointF &b, double length, const Box &box);
    // myDrawFirst takes the first stroke out for myDrawOut, which draws
    // those taken in their order
    void myDrawFirst();
    void myDrawOut();
    void myDropDrawn();
    void myThin(const QPointF *points, size_t count);

    clsDrawSurface *m_device = nullptr;
    bool m_thin = false;
    double m_margin = 0;
    std::vector<Channel> m_channels;
    std::vector<Held> m_held;
    std::vector<qint32> m_touched;   // channels with held segments
    std::vector<Reach> m_reach;      // theirs, in the same order
    std::vector<char> m_alone;       // by channel: its pixels touch no other's
    bool m_hasColumn = false;
    double m_column = 0;
    // the last x given to myVertex and its device column (a pass keeps its scale)
    double m_lastX = 0;
    double m_lastDeviceX = 0;

    bool m_columns = false;
    double m_columnPx = 1;
    std::vector<Track> m_tracks;
    std::vector<ColumnSegment> m_columnSegments;
    std::vector<qint32> m_columnChannels;
    std::vector<NearBox> m_nearBoxes;
    std::vector<QPointF> m_thinned;
    // the strokes waiting, in the order they are drawn (from m_firstStroke),
    // and spent ones kept for their storage
    std::vector<Stroke> m_strokes;
    size_t m_firstStroke = 0;
    std::vector<Stroke> m_spare;
    std::vector<QPointF> m_drawPoints;
    std::vector<int> m_drawCounts;
    std::vector<int> m_drawLines;
    std::vector<qint32> m_drawColors;
    bool m_drewSegment = false;
    Point m_lastSegmentEnd;
};
