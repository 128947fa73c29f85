#pragma once

// The least work of drawing a line graph's points: one pass over the parsed
// points keeping the first, lowest, highest and last of each device pixel
// column per channel, then one bare QPainter polyline per channel through
// those points. Timed by the graph benchmarks beside the graph's own
// drawing of the same points.

#include "graph/clsGraphChild.h"
#include "graph/clsPlotPoints.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <vector>

// Draws rows [lo, hi) of the graph's last drawing on the device, whose
// pixels are `pxPerTwip` of a twip, with columns `columnPx` device pixels
// wide; gives the polylines' point count.
inline size_t gDrawColumnFloor(QPaintDevice &device, clsGraphChild &graph, qint32 lo, qint32 hi,
                               double pxPerTwip, double columnPx, double penPx, bool bAntialias)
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
    painter.setClipRect(QRectF(plot.X * pxPerTwip, plot.Y * pxPerTwip, plot.W * pxPerTwip, plot.H * pxPerTwip));
    for (int c = 0; c < channels; ++c) {
        close(c);
        QPen pen(QColor::fromHsv(c * 17, 255, 200));
        pen.setWidthF(penPx);
        painter.setPen(pen);
        painter.drawPolyline(lines[size_t(c)]);
        count += size_t(lines[size_t(c)].size());
    }
    return count;
}
