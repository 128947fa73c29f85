#pragma once

// Places the labels of a graph's horizontal lines (alarm limits, base
// lines) so that no two cover each other. A label sits at the plot's left,
// just above its line (or just below, for a lower limit). A label that
// would cover one placed before it moves right, past the earlier ones,
// staying beside its own line; where the plot has no room for that it moves
// up (down for a label below its line) off the earlier ones, as far as the
// plot allows. The first label of any pair keeps its place. Measures are
// twips of the page.

#include <QRectF>

#include <vector>

class clsLineLabels
{
public:
    enum Side { Above, Below };

    // The plot the labels stay in, and the gap kept before a label and
    // between two labels side by side (a blank's width).
    clsLineLabels(const QRectF &plot, double gap);

    // Places the next label of the given extent beside its line at y and
    // gives its box.
    QRectF Place(double lineY, Side side, double width, double height);

    const std::vector<QRectF> &Boxes() const { return m_boxes; }

private:
    bool myIsFree(const QRectF &box) const;

    QRectF m_plot;
    double m_gap;
    std::vector<QRectF> m_boxes;
};
