#pragma once

// The surface every graph page draws on, once for the screen, the print
// preview and the printer: a picture (clsPictureSurface, a QImage with the
// screen's resolution) or a printed page (clsPrinterSurface, a QPrinter or
// QPdfWriter).
//
// Positions and lengths are in scale units: twips (ScaleMode 1, the
// default), device pixels (3) or a user scale (0, set through ScaleWidth /
// ScaleHeight), measured from the top left of the drawable area. The pen
// width DrawWidth is in device pixels. Colours are COLORREF values
// (0x00BBGGRR). A line or a box leaves the current position at its end
// point; printed text starts at the current position (its top left) and
// leaves CurrentX at its end.

#include <QFont>
#include <QPen>
#include <QString>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

class clsDrawSurface
{
public:
    enum ScaleModes : qint32 { ScaleUser = 0, ScaleTwips = 1, ScalePixels = 3 };
    enum DrawStyles : qint32 { DrawSolid = 0, DrawDash = 1, DrawDot = 2 };
    // The fill styles of a box drawn with Box: 0 solid, 1 transparent, 2 to
    // 7 hatches (7 the diagonal cross hatch).
    enum FillStyles : qint32 { FillSolid = 0, FillTransparent = 1, FillDiagonalCross = 7 };

    virtual ~clsDrawSurface();
    clsDrawSurface(const clsDrawSurface &) = delete;
    clsDrawSurface &operator=(const clsDrawSurface &) = delete;

    // ---- Position and text ----------------------------------------------------
    double CurrentX() const { return m_currentX; }
    void setCurrentX(double v) { m_currentX = v; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double v) { m_currentY = v; }
    // The extent of a text in the present font; a text of several lines is
    // as wide as its widest line and as high as all its lines.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Prints at the current position in the foreground colour; the position
    // moves to the end of the last line.
    void Print(const QString &text);

    // ---- Font -------------------------------------------------------------------
    QString FontName() const { return m_fontName; }
    void setFontName(const QString &v);
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points);
    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool v);

    // ---- Pen, fill and colours --------------------------------------------------
    qint32 DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(qint32 pixels);                // below 1 counts as 1
    qint32 DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(qint32 v) { m_drawStyle = v; }
    qint32 FillStyle() const { return m_fillStyle; }
    void setFillStyle(qint32 v) { m_fillStyle = v; }
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 v) { m_foreColor = v; }
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 v) { m_backColor = v; }
    qint32 FillColor() const { return m_fillColor; }
    void setFillColor(qint32 v) { m_fillColor = v; }

    // ---- Lines and boxes ----------------------------------------------------------
    // A line in the foreground colour, or in the given one.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, qint32 color);
    // The same line from its end points already in device pixels (DeviceX,
    // DeviceY of x1, y1 and of x2, y2).
    void DeviceLine(const QPointF &a, const QPointF &b, double x2, double y2, qint32 color);
    // Whether such a line is a vertical one filled as the box of its pixels
    // (solid, two pixels wide or more, on whole pixels): a line between two
    // points of it then covers only pixels it covers.
    bool FillsVerticalLine(const QPointF &a, const QPointF &b) const
    {
        return m_snaps && a.x() == b.x() && m_drawWidth >= 2 && m_drawStyle == DrawSolid && std::abs(a.x()) < 1e9
               && std::abs(a.y()) < 1e9 && std::abs(b.y()) < 1e9;
    }
    // Strokes drawn one after the other, stroke i in colors[i] of lines[i]
    // separate polylines through points in device pixels (DeviceX,
    // DeviceY), whose point counts follow each other in counts: each
    // polyline is joined only at its own corners, as when it was drawn
    // alone. The points may lie on 1/kStrokeSteps of a pixel: the strokes
    // are drawn in a space that much finer, where a page holds such points
    // as whole numbers, with the pen as wide as on the device.
    static constexpr int kStrokeSteps = 4;
    void DeviceStrokes(const QPointF *points, const int *counts, const int *lines, const qint32 *colors,
                       int strokes);
    // The outline of a box in the given colour, its inside filled by
    // FillStyle with FillColor.
    void Box(double x1, double y1, double x2, double y2, qint32 color);
    // A box filled with the given colour (FillStyle does not apply).
    void BoxFill(double x1, double y1, double x2, double y2, qint32 color);
    // Clears a picture to the background colour and moves the position to
    // 0, 0; the printer has nothing to clear.
    virtual void Cls() = 0;

    // ---- Size and scale ---------------------------------------------------------
    // The outer size in twips. A picture takes a new size (whole pixels,
    // the drawing kept where it fits); a printed page keeps its paper size.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void setWidth(double twips) = 0;
    virtual void setHeight(double twips) = 0;
    qint32 ScaleMode() const { return m_scaleMode; }
    // 1 and 3 set the scale size to the drawable area in twips or pixels;
    // 0 keeps the present scale size as a user scale.
    void setScaleMode(qint32 v);
    double ScaleWidth() const { return m_scaleWidth; }
    double ScaleHeight() const { return m_scaleHeight; }
    // A user scale (ScaleMode becomes 0); 0 throws KvError.
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    double TwipsPerPixelX() const { return 1440.0 / m_dpiX; }
    double TwipsPerPixelY() const { return 1440.0 / m_dpiY; }
    // Whether positions fall on whole device pixels (a picture) or stay
    // exact (a printed page), and the device column and row a position is
    // drawn at (whole numbers on a picture).
    bool SnapsToPixels() const { return mySnapsToPixels(); }
    double DeviceX(double x) const { return myDevX(x); }
    double DeviceY(double y) const { return myDevY(y); }

    // ---- Kind and document ------------------------------------------------------
    virtual bool IsPrinter() const = 0;
    // Ends the printed document (the page is written); nothing on a picture.
    virtual void EndDoc() = 0;

protected:
    clsDrawSurface();

    // The device drawn on, and its drawable area in pixels with its
    // resolution; a derived class calls mySetDeviceGeometry whenever they
    // change.
    virtual QPaintDevice *myDevice() const = 0;
    void mySetDeviceGeometry(int widthPx, int heightPx, double dpiX, double dpiY);
    int myDeviceWidthPx() const { return m_widthPx; }
    int myDeviceHeightPx() const { return m_heightPx; }
    // Whether positions snap to whole pixels (a picture) or stay exact (a
    // printed page).
    virtual bool mySnapsToPixels() const = 0;

    // The painter on the device, begun when first needed.
    QPainter &myPainter();
    bool myPainterActive() const;
    void myEndPainter();

private:
    // std::round (halves away from zero), without the library call for the
    // values a drawing meets
    static double myRound(double d)
    {
        if (!(std::abs(d) < 1e15))
            return std::round(d);
        const double t = std::copysign(double(qint64(d)), d);
        return std::abs(d - t) >= 0.5 ? t + std::copysign(1.0, d) : t;
    }
    double myDevX(double x) const
    {
        const double d = x * m_widthPx / m_scaleWidth;
        return m_snaps ? myRound(d) : d;
    }
    double myDevY(double y) const
    {
        const double d = y * m_heightPx / m_scaleHeight;
        return m_snaps ? myRound(d) : d;
    }
    QFont myFont() const;
    void myApplyPen(QPainter &p, qint32 color);
    // The pixels of a picture the painter is on, when a box can be filled
    // into them directly (myFillBox), else null.
    void myFindPixels();
    // Fills a box in the pen's colour (opaque) into those pixels, cut to the
    // picture, as the painter's fill of it.
    void myFillBox(int left, int top, int width, int height);
    void myResetScale();

    std::unique_ptr<QPainter> m_painter;
    // the pens lines took, made once for each colour, width and style
    struct PenKey
    {
        qint32 color;
        qint32 width;
        qint32 style;
    };
    std::vector<std::pair<PenKey, QPen>> m_pens;
    bool m_snaps = false;   // mySnapsToPixels, kept when the geometry is set
    double m_currentX = 0;
    double m_currentY = 0;
    QString m_fontName;
    double m_fontSize = 9;
    bool m_fontBold = false;
    qint32 m_drawWidth = 1;
    qint32 m_drawStyle = DrawSolid;
    qint32 m_fillStyle = FillTransparent;
    qint32 m_foreColor = 0;              // black
    qint32 m_backColor = 0xFFFFFF;       // white
    qint32 m_fillColor = 0;
    // the pen the painter holds since a line set it
    bool m_penApplied = false;
    qint32 m_penColor = 0;
    qint32 m_penWidth = 0;
    qint32 m_penStyle = 0;
    quint32 m_penRgba = 0;        // its colour as the picture's pixels hold it
    uchar *m_fillBits = nullptr;  // see myFindPixels
    qsizetype m_fillStride = 0;
    int m_fillWidth = 0;
    int m_fillHeight = 0;
    qint32 m_scaleMode = ScaleTwips;
    double m_scaleWidth = 1;
    double m_scaleHeight = 1;
    int m_widthPx = 1;
    int m_heightPx = 1;
    double m_dpiX = 96;
    double m_dpiY = 96;
};
