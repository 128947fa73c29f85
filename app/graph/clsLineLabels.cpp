/*
 * Looks for a box clear of the labels placed before, trying the wanted spot, then a shift right,
 * then a shift up or down. Each box given out is remembered and not moved again, so the order of
 * the Place calls decides which label keeps its spot.
 */
#include "graph/clsLineLabels.h"

#include <algorithm>

namespace {
// How far a label stands off its line, in label heights.
constexpr double kOffLine = 0.2;
} // namespace

clsLineLabels::clsLineLabels(const QRectF &plot, double gap) : m_plot(plot), m_gap(gap) {}

bool clsLineLabels::myIsFree(const QRectF &box) const
{
    return std::none_of(m_boxes.begin(), m_boxes.end(), [&](const QRectF &b) { return b.intersects(box); });
}

QRectF clsLineLabels::Place(double lineY, Side side, double width, double height)
{
    // With height 100 and the line at 1000, a label above spans 880 to 980, one below 1020 to
    // 1120.
    const double top = side == Above ? lineY - (1 + kOffLine) * height : lineY + kOffLine * height;
    const QRectF wanted(m_plot.left() + m_gap, top, width, height);
    QRectF box = wanted;
    if (!myIsFree(box)) {
        // Beside its line, right of the labels it would cover.
        QRectF across = wanted;
        // Passing the rightmost covered box may land on another one, so the test repeats until
        // nothing is covered.
        while (!myIsFree(across)) {
            double right = across.left();
            for (const QRectF &b : m_boxes)
                if (b.intersects(across))
                    right = std::max(right, b.right());
            across.moveLeft(right + m_gap);
        }
        if (across.right() <= m_plot.right()) {
            box = across;
        } else {
            // Off the earlier labels, away from its line's other side.
            QRectF off = wanted;
            while (!myIsFree(off)) {
                double edge = side == Above ? off.bottom() : off.top();
                for (const QRectF &b : m_boxes)
                    if (b.intersects(off))
                        edge = side == Above ? std::min(edge, b.top()) : std::max(edge, b.bottom());
                side == Above ? off.moveBottom(edge) : off.moveTop(edge);
            }
            // When this leaves the plot as well, the label keeps its wanted box and overlaps.
            if (off.top() >= m_plot.top() && off.bottom() <= m_plot.bottom())
                box = off;
        }
    }
    m_boxes.push_back(box);
    return box;
}
