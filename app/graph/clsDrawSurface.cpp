/*
 * Draws text, lines and boxes given in scale units on a QPaintDevice that a derived class
 * supplies. Positions become device pixels through the ratio of pixel size to scale size, so
 * mySetDeviceGeometry has to run before the first drawing. myPainter opens the painter when needed
 * and it stays open until myEndPainter; tied to it are the pen last applied and, on a suitable
 * picture, a direct pointer to its pixels. Code that changes the painter's pen by itself must
 * clear m_penApplied, or the next line could be drawn with the wrong pen.
 */
#include "graph/clsDrawSurface.h"

#include "core/KvError.h"
#include "core/modScreenUnits.h"
#include "core/modTextLines.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

clsDrawSurface::clsDrawSurface() : m_fontName(QStringLiteral("ＭＳ Ｐゴシック")) {}

clsDrawSurface::~clsDrawSurface() = default;

// ---- Device and scale -------------------------------------------------------------

void clsDrawSurface::mySetDeviceGeometry(int widthPx, int heightPx, double dpiX, double dpiY)
{
    // Sizes and resolutions are kept above zero because the scale conversions divide by them.
    // mySnapsToPixels is pure virtual and cannot be called from this class's constructor, so its
    // answer is stored here for the inline conversions.
    m_widthPx = std::max(1, widthPx);
    m_heightPx = std::max(1, heightPx);
    m_dpiX = dpiX > 0 ? dpiX : 96.0;
    m_dpiY = dpiY > 0 ? dpiY : 96.0;
    m_snaps = mySnapsToPixels();
    myResetScale();
}

void clsDrawSurface::myResetScale()
{
    // A picture 800 pixels wide at 96 dpi has 15 twips a pixel and gets a scale width of 12000. A
    // user scale keeps its numbers and stretches over the new pixel size.
    if (m_scaleMode == ScaleTwips) {
        m_scaleWidth = m_widthPx * TwipsPerPixelX();
        m_scaleHeight = m_heightPx * TwipsPerPixelY();
    } else if (m_scaleMode == ScalePixels) {
        m_scaleWidth = m_widthPx;
        m_scaleHeight = m_heightPx;
    }
}

void clsDrawSurface::setScaleMode(qint32 v)
{
    m_scaleMode = v;
    myResetScale();
}

void clsDrawSurface::setScaleWidth(double v)
{
    // Zero is refused because positions are divided by the scale size. Setting one side makes the
    // scale a user scale for both; the other side keeps its present size.
    if (v == 0)
        throw KvError(QStringLiteral("プロパティの値が不正です。"));
    m_scaleWidth = v;
    m_scaleMode = ScaleUser;
}

void clsDrawSurface::setScaleHeight(double v)
{
    if (v == 0)
        throw KvError(QStringLiteral("プロパティの値が不正です。"));
    m_scaleHeight = v;
    m_scaleMode = ScaleUser;
}

// ---- Painter ------------------------------------------------------------------------

QPainter &clsDrawSurface::myPainter()
{
    if (!m_painter)
        m_painter = std::make_unique<QPainter>();
    if (!m_painter->isActive()) {
        if (!m_painter->begin(myDevice()))
            throw KvError(QStringLiteral("描画先を開けませんでした。"));
        // A newly begun painter starts with its own default pen, so the remembered one no longer
        // holds.
        m_penApplied = false;
        myFindPixels();
        // Without antialiasing, a line on whole pixels covers whole pixels, which the box fill in
        // DeviceLine counts on to look like a stroked line.
        m_painter->setRenderHint(QPainter::Antialiasing, !mySnapsToPixels());
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *m_painter;
}

bool clsDrawSurface::myPainterActive() const
{
    return m_painter && m_painter->isActive();
}

void clsDrawSurface::myEndPainter()
{
    // Dropped before the painter ends: afterwards the picture may be replaced or shared, and the
    // pointer would no longer fit it. The next myPainter call looks the pixels up again.
    m_fillBits = nullptr;
    if (myPainterActive())
        m_painter->end();
}

void clsDrawSurface::myFindPixels()
{
    // a picture of its own in 32-bit RGB (the painter's begin made it so
    // when it was shared): its pixels stay where they are while painted on
    m_fillBits = nullptr;
    QPaintDevice *device = myDevice();
    if (device->devType() != QInternal::Image)
        return;
    auto *image = static_cast<QImage *>(device);
    // myFillBox writes 4 bytes a pixel, as this format has. On a shared image bits() would make a
    // copy, and the fill would miss the pixels the painter works on.
    if (image->format() != QImage::Format_RGB32 || !image->isDetached())
        return;
    m_fillBits = image->bits();
    m_fillStride = image->bytesPerLine();
    m_fillWidth = image->width();
    m_fillHeight = image->height();
}

void clsDrawSurface::myApplyPen(QPainter &p, qint32 color)
{
    // the painter keeps the pen of the last line: only a change is applied
    if (m_penApplied && color == m_penColor && m_drawWidth == m_penWidth && m_drawStyle == m_penStyle)
        return;
    m_penApplied = true;
    m_penColor = color;
    m_penWidth = m_drawWidth;
    m_penStyle = m_drawStyle;
    for (const auto &[key, pen] : m_pens) {
        if (key.color == color && key.width == m_drawWidth && key.style == m_drawStyle) {
            p.setPen(pen);
            m_penRgba = pen.color().rgba();
            return;
        }
    }
    QPen pen(gColorFromRef(color));
    m_penRgba = pen.color().rgba();
    pen.setWidth(m_drawWidth);
    switch (m_drawStyle) {
    case DrawDash: pen.setStyle(Qt::DashLine); break;
    case DrawDot: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    // Flat caps end a line exactly at its end points, so it covers the same pixels as the box
    // DeviceLine fills in its place.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Past 64 entries a new combination is still drawn, its pen just made anew when applied; this
    // keeps the linear search above short.
    if (m_pens.size() < 64)
        m_pens.push_back({PenKey{color, m_drawWidth, m_drawStyle}, pen});
}

// ---- Font and text ---------------------------------------------------------------------

void clsDrawSurface::setFontName(const QString &v)
{
    m_fontName = v;
}

void clsDrawSurface::setFontSize(double points)
{
    m_fontSize = points > 0 ? points : 1;
}

void clsDrawSurface::setFontBold(bool v)
{
    m_fontBold = v;
}

QFont clsDrawSurface::myFont() const
{
    QFont f(gFontFamilyFor(m_fontName));
    f.setPointSizeF(m_fontSize);
    f.setBold(m_fontBold);
    return f;
}

double clsDrawSurface::TextWidth(const QString &text) const
{
    const QFontMetricsF fm(myFont(), myDevice());
    double widest = 0;
    for (const QString &line : gSplitLines(text))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // Measured in device pixels, then converted: 40 pixels on a device 800 wide with a scale width
    // of 12000 give 40 * 12000 / 800 = 600.
    return widest * m_scaleWidth / m_widthPx;
}

double clsDrawSurface::TextHeight(const QString &text) const
{
    const QFontMetricsF fm(myFont(), myDevice());
    const qsizetype lines = std::max<qsizetype>(1, gSplitLines(text).size());
    return lines * fm.height() * m_scaleHeight / m_heightPx;
}

void clsDrawSurface::Print(const QString &text)
{
    QPainter &p = myPainter();
    const QFont font = myFont();
    p.setFont(font);
    p.setPen(gColorFromRef(m_foreColor));
    m_penApplied = false;
    const QFontMetricsF fm(font, myDevice());
    const QStringList lines = gSplitLines(text);
    const double x0 = m_currentX;
    double y = m_currentY;
    const double lineHeight = fm.height() * m_scaleHeight / m_heightPx;
    double endX = x0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            y += lineHeight;
        // drawText takes the baseline, while the current position is the top of the line. The
        // ascent is already in device pixels and so is added after the conversion.
        p.drawText(QPointF(myDevX(x0), myDevY(y) + fm.ascent()), lines.at(i));
        endX = x0 + fm.horizontalAdvance(lines.at(i)) * m_scaleWidth / m_widthPx;
    }
    // The position ends behind the last line at the height of its top, so a following Print goes
    // on in the same line.
    m_currentX = endX;
    m_currentY = y;
}

// ---- Pen and shapes ----------------------------------------------------------------------

void clsDrawSurface::setDrawWidth(qint32 pixels)
{
    m_drawWidth = std::max<qint32>(1, pixels);
}

void clsDrawSurface::Line(double x1, double y1, double x2, double y2)
{
    Line(x1, y1, x2, y2, m_foreColor);
}

void clsDrawSurface::Line(double x1, double y1, double x2, double y2, qint32 color)
{
    DeviceLine(QPointF(myDevX(x1), myDevY(y1)), QPointF(myDevX(x2), myDevY(y2)), x2, y2, color);
}

void clsDrawSurface::DeviceLine(const QPointF &a, const QPointF &b, double x2, double y2, qint32 color)
{
    QPainter &p = myPainter();
    myApplyPen(p, color);
    // Set before the box fill returns early, so both ways of drawing leave the position at the end
    // point in scale units.
    m_currentX = x2;
    m_currentY = y2;
    if (FillsVerticalLine(a, b)) {
        // a solid vertical line with flat ends on whole pixels covers the
        // pixels of this box: filled without the stroker
        const int top = int(std::min(a.y(), b.y()));
        const int bottom = int(std::max(a.y(), b.y()));
        // With flat ends a line of no height covers nothing. Otherwise a width of 3 at x = 100
        // fills the columns 99 to 101, and a width of 2 the columns 99 and 100.
        if (bottom > top) {
            const int left = int(a.x()) - m_drawWidth / 2;
            // The direct fill overwrites pixels without blending, which equals the painter's
            // result just for an opaque colour.
            if (m_fillBits && qAlpha(m_penRgba) == 255)
                myFillBox(left, top, m_drawWidth, bottom - top);
            else
                p.fillRect(QRect(left, top, m_drawWidth, bottom - top), p.pen().color());
        }
        return;
    }
    p.drawLine(a, b);
}

void clsDrawSurface::myFillBox(int left, int top, int width, int height)
{
    // The painter on a picture stays in its plain state (nothing here
    // clips, transforms or blends with it): an opaque colour fills a box by
    // setting its pixels inside the picture, as the painter's fill does.
    Q_ASSERT(m_painter && !m_painter->hasClipping() && m_painter->opacity() == 1.0
             && m_painter->compositionMode() == QPainter::CompositionMode_SourceOver
             && m_painter->deviceTransform().type() == QTransform::TxNone);
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + width, m_fillWidth);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + height, m_fillHeight);
    if (x0 >= x1 || y0 >= y1)
        return;
    const quint32 rgb = m_penRgba;
    // Rows are stepped by the stride and not by the width, since image rows may be padded.
    uchar *line = m_fillBits + qsizetype(y0) * m_fillStride + qsizetype(x0) * 4;
    const int n = x1 - x0;
    // Writes both pixels in one store. The two halves are equal, so byte order does not matter,
    // and memcpy allows an address that is not a multiple of 8.
    if (n == 2) {
        const quint64 two = quint64(rgb) << 32 | rgb;
        for (int y = y0; y < y1; ++y, line += m_fillStride)
            std::memcpy(line, &two, 8);
        return;
    }
    for (int y = y0; y < y1; ++y, line += m_fillStride)
        std::fill_n(reinterpret_cast<quint32 *>(line), n, rgb);
}

void clsDrawSurface::DeviceStrokes(const QPointF *points, const int *counts, const int *lines,
                                   const qint32 *colors, int strokes)
{
    QPainter &p = myPainter();
    constexpr double k = kStrokeSteps;
    const QTransform was = p.transform();
    // Coordinates are multiplied by 4 and the painter scales by 1/4, so positions stay the same:
    // 10.25 pixels become the whole number 41.
    p.setTransform(QTransform::fromScale(1.0 / k, 1.0 / k) * was);
    // a path is filled with the brush: lines have none
    if (p.brush().style() != Qt::NoBrush)
        p.setBrush(Qt::NoBrush);
    QPainterPath path;
    for (int s = 0; s < strokes; ++s) {
        path.clear();
        for (int i = 0; i < lines[s]; ++i) {
            const int n = *counts++;
            // A polyline of fewer than two points draws nothing, yet its points are still stepped
            // over so that the next one starts at the right place.
            if (n >= 2) {
                path.moveTo(points[0].x() * k, points[0].y() * k);
                for (int j = 1; j < n; ++j)
                    path.lineTo(points[j].x() * k, points[j].y() * k);
            }
            points += n;
        }
        if (path.isEmpty())
            continue;
        myApplyPen(p, colors[s]);
        // The painter's scale would thin the pen to a quarter, so its width is multiplied by 4
        // first. The stored pens stay unchanged, and the next stroke applies its own again.
        QPen pen = p.pen();
        pen.setWidthF(pen.widthF() * k);
        p.setPen(pen);
        m_penApplied = false;   // the painter's pen is the finer space's now
        p.drawPath(path);
    }
    // The box fill writes straight to device pixels and needs the painter without the finer scale.
    p.setTransform(was);
}

void clsDrawSurface::Box(double x1, double y1, double x2, double y2, qint32 color)
{
    QPainter &p = myPainter();
    myApplyPen(p, color);
    const QColor fill = gColorFromRef(m_fillColor);
    switch (m_fillStyle) {
    case FillSolid: p.setBrush(fill); break;
    case 2: p.setBrush(QBrush(fill, Qt::HorPattern)); break;
    case 3: p.setBrush(QBrush(fill, Qt::VerPattern)); break;
    case 4: p.setBrush(QBrush(fill, Qt::BDiagPattern)); break;
    case 5: p.setBrush(QBrush(fill, Qt::FDiagPattern)); break;
    case 6: p.setBrush(QBrush(fill, Qt::CrossPattern)); break;
    case FillDiagonalCross: p.setBrush(QBrush(fill, Qt::DiagCrossPattern)); break;
    default: p.setBrush(Qt::NoBrush); break;
    }
    p.drawRect(QRectF(QPointF(myDevX(x1), myDevY(y1)), QPointF(myDevX(x2), myDevY(y2))).normalized());
    p.setBrush(Qt::NoBrush);
    m_currentX = x2;
    m_currentY = y2;
}

void clsDrawSurface::BoxFill(double x1, double y1, double x2, double y2, qint32 color)
{
    QPainter &p = myPainter();
    const QColor c = gColorFromRef(color);
    // A QRect made from two corners includes both, so 10 to 20 fills 11 columns; the QRectF of a
    // page spans the exact distance of 10.
    if (mySnapsToPixels()) {
        // both corners inside, as the outline of Box
        p.fillRect(QRect(QPoint(int(myDevX(x1)), int(myDevY(y1))), QPoint(int(myDevX(x2)), int(myDevY(y2))))
                       .normalized(),
                   c);
    } else {
        p.fillRect(QRectF(QPointF(myDevX(x1), myDevY(y1)), QPointF(myDevX(x2), myDevY(y2))).normalized(), c);
    }
    m_currentX = x2;
    m_currentY = y2;
}
