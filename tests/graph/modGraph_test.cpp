/*
 * Checks the helpers of graph/modGraph.h against fixed numbers and real pixels: tick steps of a
 * time axis, aligned and vertical text, pen widths, zoomed font sizes and the clock that graphs
 * read. The drawing tests place text in twips while gInkBox answers in pixels, so a position is
 * divided by 15 before it is compared. Position, scale and ink stay on the surface between the
 * steps of a test, hence Cls and a new position before each further drawing. The clock's hold and
 * override outlive a call, so the last test undoes both itself.
 */
#include "graph/clsPictureSurface.h"
#include "graph/modGraph.h"

#include "InkBox.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// A picture of 600 x 400 pixels at 96 dpi: 15 twips per pixel.
struct Picture : ::testing::Test
{
    clsPictureSurface pic{600, 400, 96, 96};
};

} // namespace

TEST(modGraph, TimeTickTableCoversEveryUnitAndItsEdges)
{
    struct Case
    {
        qint32 length;
        const char *unit;
        qint32 step;
        const char *tickUnit;
    };
    // The rows sit on both sides of each limit: 60 minutes still tick every 5, 61 every 10. A
    // length of 0 or below gets the coarsest step of its unit, so -3 hours gives 6 hours just as
    // 49 does.
    const Case cases[] = {
        {1, "n", 5, "n"},    {60, "n", 5, "n"},    {61, "n", 10, "n"},   {120, "n", 10, "n"},  {121, "n", 20, "n"},
        {240, "n", 20, "n"}, {241, "n", 30, "n"},  {0, "n", 30, "n"},    {1, "h", 20, "n"},    {4, "h", 20, "n"},
        {5, "h", 30, "n"},   {6, "h", 30, "n"},    {7, "h", 1, "h"},     {12, "h", 1, "h"},    {13, "h", 2, "h"},
        {24, "h", 2, "h"},   {25, "h", 4, "h"},    {48, "h", 4, "h"},    {49, "h", 6, "h"},    {-3, "h", 6, "h"},
        {1, "d", 2, "h"},    {2, "d", 4, "h"},     {3, "d", 6, "h"},     {4, "d", 12, "h"},    {7, "d", 12, "h"},
        {8, "d", 1, "d"},    {14, "d", 1, "d"},    {15, "d", 2, "d"},    {30, "d", 2, "d"},    {31, "d", 2, "d"},
        {32, "d", 4, "d"},   {62, "d", 4, "d"},    {63, "d", 10, "d"},   {0, "d", 10, "d"},    {1, "m", 2, "d"},
        {2, "m", 5, "d"},    {3, "m", 5, "d"},     {4, "m", 10, "d"},    {7, "m", 10, "d"},    {8, "m", 1, "m"},
        {12, "m", 1, "m"},   {24, "m", 1, "m"},    {25, "m", 2, "m"},    {48, "m", 2, "m"},    {49, "m", 4, "m"},
        {1, "yyyy", 1, "m"}, {2, "yyyy", 1, "m"},  {3, "yyyy", 2, "m"},  {4, "yyyy", 2, "m"},  {5, "yyyy", 4, "m"},
        {6, "yyyy", 4, "m"}, {7, "yyyy", 6, "m"},  {10, "yyyy", 6, "m"}, {0, "yyyy", 6, "m"},
    };
    for (const Case &c : cases) {
        // No row expects -1 or "?", so an output that the call leaves alone shows up as a failure.
        qint32 step = -1;
        QString unit = "?";
        gGetTimeTick(c.length, c.unit, step, unit);
        EXPECT_EQ(step, c.step) << c.length << c.unit;
        EXPECT_EQ(unit, c.tickUnit) << c.length << c.unit;
    }
    // A unit outside the table must leave both outputs as the caller set them.
    qint32 step = 7;
    QString unit = "keep";
    gGetTimeTick(10, "w", step, unit);
    EXPECT_EQ(step, 7);
    EXPECT_EQ(unit, "keep");
}

TEST_F(Picture, AlignedTextEndsOrStartsAtThePositionAndCentresAsAsked)
{
    gSetGraphFont(pic, 10, false);
    const QString text = "経時変化 123";
    const double w = pic.TextWidth(text);
    const double h = pic.TextHeight(text);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);

    pic.setCurrentX(5000);
    pic.setCurrentY(3000);
    gDrawAlignedText(pic, text, "RC");
    EXPECT_NEAR(pic.CurrentX(), 5000, 1);          // printing leaves it at the text's end
    EXPECT_NEAR(pic.CurrentY(), 3000 - h / 2, 1);
    const QRect ink = gInkBox(pic.Image());
    ASSERT_FALSE(ink.isNull());
    // Integer division gives 333, the pixel column that holds X.
    EXPECT_LE(ink.right(), 5000 / 15);               // nothing right of X
    EXPECT_GE(ink.left(), int((5000 - w) / 15) - 1);
    EXPECT_LT(ink.top(), 3000 / 15);                 // the ink straddles Y
    EXPECT_GT(ink.bottom(), 3000 / 15);

    pic.Cls();
    pic.setCurrentX(1500);
    pic.setCurrentY(750);
    gDrawAlignedText(pic, text, "LU");
    const QRect lu = gInkBox(pic.Image());
    // 1500 twips are pixel 100 and 750 are pixel 50. The first glyph may leave a pixel or two
    // blank before its ink starts.
    EXPECT_GE(lu.left(), 100);
    EXPECT_LE(lu.left(), 102);
    EXPECT_GE(lu.top(), 50);
    EXPECT_NEAR(pic.CurrentX(), 1500 + w, 1);

    // unknown letters count as L and U
    pic.Cls();
    pic.setCurrentX(1500);
    pic.setCurrentY(750);
    gDrawAlignedText(pic, text, "x");
    EXPECT_EQ(gInkBox(pic.Image()), lu);
}

TEST_F(Picture, VerticalTextIsACentredColumn)
{
    gSetGraphFont(pic, 10, false);
    const double h = pic.TextHeight("深度変位");
    pic.setCurrentX(3000);
    pic.setCurrentY(3000);
    gDrawVerticalText(pic, "深度変位", "C");
    const QRect ink = gInkBox(pic.Image());
    ASSERT_FALSE(ink.isNull());
    // four characters, each one line high, centred on (3000, 3000)
    EXPECT_GE(ink.top(), int((3000 - 2 * h) / 15) - 1);
    EXPECT_LE(ink.bottom(), int((3000 + 2 * h) / 15) + 1);
    // More than three lines of ink show that the characters are stacked; a single row would be
    // about one line high.
    EXPECT_GT(ink.height(), int(3 * h / 15));
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 200, 2);
    // Ink does not fill its line evenly above and below, so half a line of difference is allowed.
    EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 200, h / 15 / 2);

    pic.Cls();
    pic.setCurrentX(3000);
    pic.setCurrentY(3000);
    gDrawVerticalText(pic, "深度変位", "D");
    EXPECT_LE(gInkBox(pic.Image()).bottom(), 200);   // the column ends at Y
}

TEST_F(Picture, PenWidthsAreWholePixelsAndTheScaleStays)
{
    // A width of 0 twips still draws one pixel wide.
    gSetGraphPen(pic, 0, 2);
    EXPECT_EQ(pic.DrawWidth(), 1);
    EXPECT_EQ(pic.DrawStyle(), 2);
    gSetGraphPen(pic, 30, 0);
    EXPECT_EQ(pic.DrawWidth(), 2);
    EXPECT_EQ(pic.DrawStyle(), 0);
    gSetGraphPen(pic, 22.5f, 0);                      // 1.5 pixels: halves to even
    EXPECT_EQ(pic.DrawWidth(), 2);
    // This value tells the rounding rules apart: rounding halves up would give 3, while 1.5 and
    // 3.5 come out the same under both.
    EXPECT_EQ(gTwipsToPixels(pic, 37.5f), 2);        // 2.5 -> 2
    EXPECT_EQ(gTwipsToPixels(pic, 52.5f), 4);        // 3.5 -> 4

    EXPECT_EQ(pic.ScaleMode(), clsDrawSurface::ScaleTwips);
    EXPECT_EQ(pic.ScaleWidth(), 9000);
    // Setting a width of its own switches the surface to user units. The conversion must still
    // count 15 twips to a pixel and hand back the 100 x 50 scale untouched.
    pic.setScaleWidth(100);
    pic.setScaleHeight(50);
    EXPECT_EQ(gTwipsToPixels(pic, 150), 10);
    EXPECT_EQ(pic.ScaleMode(), clsDrawSurface::ScaleUser);
    EXPECT_EQ(pic.ScaleWidth(), 100);
    EXPECT_EQ(pic.ScaleHeight(), 50);
    pic.setScaleMode(clsDrawSurface::ScalePixels);
    EXPECT_EQ(gTwipsToPixels(pic, 150), 10);
    EXPECT_EQ(pic.ScaleMode(), clsDrawSurface::ScalePixels);
    EXPECT_EQ(pic.ScaleWidth(), 600);
}

TEST(modGraph, ZoomFontSizesRoundHalfToEven)
{
    EXPECT_EQ(gZoomFontSize(1.0f, 10), 10);
    EXPECT_EQ(gZoomFontSize(1.0f, 8), 8);
    EXPECT_EQ(gZoomFontSize(0.75f, 10), 8);   // 7.5
    EXPECT_EQ(gZoomFontSize(0.75f, 8), 6);
    EXPECT_EQ(gZoomFontSize(0.5f, 10), 5);
    EXPECT_EQ(gZoomFontSize(0.5f, 8), 4);
    // 0.25 and 0.75 are exact in binary, so they are true ties: 2.5 tenths go down to 2, 7.5
    // tenths up to 8.
    EXPECT_EQ(gRoundDecimals(0.25, 1), 0.2);
    EXPECT_EQ(gRoundDecimals(0.75, 1), 0.8);
    EXPECT_EQ(gRoundDecimals(12.5, 1), 12.5);
}

// A hold keeps the moment of its first call through nested holds; the clock
// runs again once the last is released, and a set clock comes first.
TEST(modGraph, HeldGraphNowStaysUntilTheLastRelease)
{
    // The clock has milliseconds: 20 of them show that it stands.
    const auto movesFrom = [](const QDateTime &t, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (gGraphNow() != t)
                return true;
        }
        return false;
    };
    gHoldGraphNow();
    const QDateTime held = gGraphNow();
    gHoldGraphNow();
    gReleaseGraphNow();
    // One of two holds is released here, so the time must still stand.
    EXPECT_FALSE(movesFrom(held, 20));
    const QDateTime set(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    gSetGraphClock([set] { return set; });
    EXPECT_EQ(gGraphNow(), set);
    // An empty function takes the set clock away. The held moment must come back, which shows that
    // the set clock did not overwrite it.
    gSetGraphClock({});
    EXPECT_EQ(gGraphNow(), held);
    gReleaseGraphNow();
    // The wait ends at the first change, so 2000 ms is just the longest it can take.
    EXPECT_TRUE(movesFrom(held, 2000));
}
