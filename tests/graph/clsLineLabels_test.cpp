/*
 * Checks how labels beside horizontal lines are kept from covering each other. Labels are placed
 * one after another and earlier ones stay put; a later one that would overlap first tries further
 * right, then away from its line, and otherwise keeps its place. The result therefore depends on
 * the order of the calls.
 */
#include "graph/clsLineLabels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Label
{
    double lineY;
    clsLineLabels::Side side;
    double width;
};

struct Case
{
    const char *what;
    std::vector<Label> labels;
    std::vector<QRectF> boxes;   // expected, in order
};

} // namespace

// A plot of 1000 x 600 at (100, 50); gap 10; every label 20 high, so a label
// above its line at y spans y - 24 .. y - 4 and one below y + 4 .. y + 24.
TEST(LineLabels, LabelsThatWouldCoverEachOtherMoveOffTheEarlierOnes)
{
    using S = clsLineLabels::Side;
    // In the second case the label would span 266 to 286 and meet the first, so it goes to x = 110
    // + 80 + 10 = 200. At 600 wide it would start at 720 and end at 1320, past the plot's right
    // edge at 1100, so it moves up to 276 - 20 = 256 instead.
    const Case cases[] = {
        {"apart: both at the left, beside their lines",
         {{300, S::Above, 80}, {200, S::Above, 80}},
         {QRectF(110, 276, 80, 20), QRectF(110, 176, 80, 20)}},
        {"closer than a label: the later moves right, beside its own line",
         {{300, S::Above, 80}, {290, S::Above, 80}},
         {QRectF(110, 276, 80, 20), QRectF(200, 266, 80, 20)}},
        {"three close lines: each past the ones before",
         {{300, S::Above, 80}, {295, S::Above, 80}, {290, S::Above, 80}},
         {QRectF(110, 276, 80, 20), QRectF(200, 271, 80, 20), QRectF(290, 266, 80, 20)}},
        {"above and below one line do not meet",
         {{300, S::Above, 80}, {300, S::Below, 80}},
         {QRectF(110, 276, 80, 20), QRectF(110, 304, 80, 20)}},
        {"a lower limit's label just under an upper one's",
         {{300, S::Below, 80}, {330, S::Above, 80}},
         {QRectF(110, 304, 80, 20), QRectF(200, 306, 80, 20)}},
        {"no room to the right: the later moves up off the earlier",
         {{300, S::Above, 600}, {290, S::Above, 600}},
         {QRectF(110, 276, 600, 20), QRectF(110, 256, 600, 20)}},
        {"no room to the right: one below its line moves down",
         {{300, S::Below, 600}, {310, S::Below, 600}},
         {QRectF(110, 304, 600, 20), QRectF(110, 324, 600, 20)}},
        {"no room anywhere: it keeps its place",
         {{70, S::Above, 600}, {80, S::Above, 600}},
         {QRectF(110, 46, 600, 20), QRectF(110, 56, 600, 20)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for every case, since the placed boxes add up.
        clsLineLabels labels(QRectF(100, 50, 1000, 600), 10);
        for (const Label &l : c.labels)
            labels.Place(l.lineY, l.side, l.width, 20);
        ASSERT_EQ(labels.Boxes().size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(labels.Boxes()[i], c.boxes[i]) << i;
    }
}
