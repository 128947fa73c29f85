/*
 * Checks the conversions between stored screen values and Qt's: colour numbers, twips and font
 * names. A colour holds red in its lowest byte, so 0x123456 has red 0x56. Lengths rest on 1440
 * twips to the inch, with 96 dpi unless another value is passed.
 */
#include "core/modScreenUnits.h"

#include <gtest/gtest.h>

// ---- Colours and measures --------------------------------------------------

TEST(Colours, ColoursStoreRedInTheLowByte)
{
    EXPECT_EQ(gColorFromRef(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(gColorFromRef(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(gColorFromRef(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(gColorFromRef(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(gColorToRef(QColor(0x56, 0x34, 0x12)), 0x123456);
    EXPECT_EQ(gColorToRef(QColor(255, 255, 255)), 16777215);
    for (qint32 ref : {0, 255, 65280, 16711680, 8421504, 12632256})
        EXPECT_EQ(gColorToRef(gColorFromRef(ref)), ref);
    // a system colour reference (button face) reads as a plain colour
    EXPECT_TRUE(gColorFromRef(0x8000000F).isValid());
    // The high bit marks a system colour, so the low byte is an index and not an amount of red.
    EXPECT_EQ(gColorFromRef(0x80000005), QColor(255, 255, 255));
}

TEST(Measures, FifteenTwipsMakeAPixelAt96DpiRoundedHalfToEven)
{
    EXPECT_EQ(gTwipsToPixels(15), 1);
    EXPECT_EQ(gTwipsToPixels(1440), 96);
    EXPECT_EQ(gTwipsToPixels(22.5), 2);     // 1.5 -> 2
    EXPECT_EQ(gTwipsToPixels(37.5), 2);     // 2.5 -> 2 (half to even)
    EXPECT_EQ(gTwipsToPixels(1440, 120), 120);
    EXPECT_EQ(gPixelsToTwips(1), 15);
    EXPECT_EQ(gPixelsToTwips(100), 1500);
    EXPECT_EQ(gPixelsToTwips(1, 144), 10);
    // 4500 twips are exactly 300 pixels, so nothing is lost on the way back.
    EXPECT_EQ(gPixelsToTwips(gTwipsToPixels(4500)), 4500);
}

TEST(Fonts, JapaneseGothicNamesMapToTheInstalledFamilies)
{
    EXPECT_EQ(gFontFamilyFor("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(gFontFamilyFor("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(gFontFamilyFor("DejaVu Sans"), "DejaVu Sans");
}
