#pragma once

// The least work of drawing a line graph's points: one pass over the parsed
// points keeping the first, lowest, highest and last of each device pixel
// column per channel, then those points drawn per channel the way the
// program draws them on that device (ColumnFloorDraw). Timed by the graph
// benchmarks beside the graph's own drawing of the same points.

#include "graph/clsGraphChild.h"
#include "graph/clsPlotPoints.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

// How the columns' points are drawn:
// - Pieces, as on a picture: the points on whole pixels; in each column
//   the line from the lowest to the highest point filled as its box (the
//   first and the last lie on it), and a bare line from the column before
//   to the column's first point;
// - Polylines, as on a printed page: one bare polyline per channel.
enum class ColumnFloorDraw { Pieces, Polylines };

// Draws rows [lo, hi) of the graph's last drawing on the device, whose
// pixels are `pxPerTwip` of a twip, with columns `columnPx` device pixels
// wide; gives the polylines' point count.
inline size_t gDrawColumnFloor(QPaintDevice &device, clsGraphChild &graph, qint32 lo, qint32 hi,
                               double pxPerTwip, double columnPx, double penPx, bool bAntialias,
                               ColumnFloorDraw how)
{
    const clsPlotPoints &points = graph.PlotPoints();
    const clsArea &plot = graph.PlotArea();
    const double tpm = graph.TwipsPerMinute();
    const double tpv = graph.TwipsPerValue();
    const QDateTime l = graph.XScaleL();
    const qint64 leftMinute = l.toMSecsSinceEpoch() / 60000;
    const int channels = graph.GraphUseChs().Count();
    std::vector<QPolygonF> lines(static_cast<size_t>(channels));
    struct Column
    {
        double key = -1e300;
        double x = 0;
        double first = 0, low = 0, high = 0, last = 0;
    };
    std::vector<Column> open(static_cast<size_t>(channels));
    const auto close = [&](int c) {
        Column &k = open[size_t(c)];
        if (k.key == -1e300)
            return;
        QPolygonF &line = lines[size_t(c)];
        if (how == ColumnFloorDraw::Pieces) {
            const double x = std::round(k.x);
            line << QPointF(x, std::round(k.first)) << QPointF(x, std::round(k.low)) << QPointF(x, std::round(k.high))
                 << QPointF(x, std::round(k.last));
            return;
        }
        line << QPointF(k.x, k.first) << QPointF(k.x, k.low) << QPointF(k.x, k.high) << QPointF(k.x, k.last);
    };
    for (qint32 i = lo; i < hi; ++i) {
        const double minutes = double(points.Time(i).toMSecsSinceEpoch() / 60000 - leftMinute);
        const double x = (plot.X + tpm * minutes) * pxPerTwip;
        const double key = std::floor(x / columnPx);
        for (int c = 0; c < channels; ++c) {
            if (!points.HasValue(i, c))
                continue;
            const double y = (plot.Y + (graph.YScaleU() - points.Value(i, c)) * tpv) * pxPerTwip;
            Column &k = open[size_t(c)];
            if (k.key != key) {
                close(c);
                k.key = key;
                k.x = x;
                k.first = k.low = k.high = y;
            }
            k.low = std::min(k.low, y);
            k.high = std::max(k.high, y);
            k.last = y;
        }
    }
    size_t count = 0;
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing, bAntialias);
    // The program clips its page's lines to the plot; on a picture it
    // draws unclipped (its points lie in the plot).
    if (how == ColumnFloorDraw::Polylines)
        painter.setClipRect(QRectF(plot.X * pxPerTwip, plot.Y * pxPerTwip, plot.W * pxPerTwip, plot.H * pxPerTwip));
    // A picture of its own in 32-bit RGB takes its boxes straight into its
    // pixels, as the program fills them.
    QImage *image = device.devType() == QInternal::Image ? static_cast<QImage *>(&device) : nullptr;
    if (image && (image->format() != QImage::Format_RGB32 || !image->isDetached()))
        image = nullptr;
    const int penWidth = std::max(1, int(std::lround(penPx)));
    const QRect clip(QPoint(0, 0), QSize(device.width(), device.height()));
    const auto fillBox = [&](int left, int top, int height, QRgb rgb) {
        const QRect box = QRect(left, top, penWidth, height).intersected(clip);
        if (box.isEmpty())
            return;
        if (!image) {
            painter.fillRect(box, QColor::fromRgb(rgb));
            return;
        }
        uchar *bits = image->bits() + qsizetype(box.top()) * image->bytesPerLine() + qsizetype(box.left()) * 4;
        for (int y = 0; y < box.height(); ++y, bits += image->bytesPerLine())
            std::fill_n(reinterpret_cast<quint32 *>(bits), box.width(), quint32(rgb));
    };
    for (int c = 0; c < channels; ++c) {
        close(c);
        QPen pen(QColor::fromHsv(c * 17, 255, 200));
        pen.setWidthF(penPx);
        painter.setPen(pen);
        const QPolygonF &line = lines[size_t(c)];
        count += size_t(line.size());
        if (how == ColumnFloorDraw::Polylines) {
            painter.drawPolyline(line);
            continue;
        }
        const QRgb rgb = pen.color().rgba();
        for (qsizetype i = 0; i + 3 < line.size(); i += 4) {
            const QPointF &first = line[i];
            if (i > 0 && line[i - 1] != first)
                painter.drawLine(line[i - 1], first);
            const int top = int(line[i + 1].y());
            const int bottom = int(line[i + 2].y());
            if (bottom > top)
                fillBox(int(first.x()) - penWidth / 2, top, bottom - top, rgb);
        }
    }
    return count;
}
