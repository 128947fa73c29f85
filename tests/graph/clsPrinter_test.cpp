/*
 * Checks the global printer object against printers that write PDF files, so that settings can be
 * compared with the sheet that really comes out. The fixture installs two such printers for the
 * length of a test; the first is the default. Settings belong to the selected printer, and a
 * refused one must leave the previous state as it was. Sizes are set in twips and measured on the
 * page in points, 20 twips to the point.
 */
#include "graph/clsPrinter.h"

#include "graph/clsPrinterSurface.h"

#include "PdfPrinters.h"
#include "PrintedPage.h"
#include "TestDataDir.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace {

class PrinterTest : public ::testing::Test
{
protected:
    TestDataDir dir;
    // Declared after dir, because the paths of the two output files come from it.
    PdfPrintersScope printers{{{"PDF Writer", dir.file("a.pdf")}, {"Second Printer", dir.file("b.pdf")}}};

    // One page printed on the current printer; its size in points.
    QSizeF printedSize(const QString &file)
    {
        {
            clsPrinterSurface surface(gPrinter.Device());
            surface.Line(0, 0, 1440, 1440);
            surface.EndDoc();
        }
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
        // An unreadable file or a wrong page count gives an invalid size of -1 by -1, which fails
        // the callers' comparisons.
        if (!doc || doc->numPages() != 1)
            return {};
        return doc->page(0)->pageSizeF();
    }
};

} // namespace

TEST_F(PrinterTest, StartsOnTheDefaultAndSelectsByNameInAnyCase)
{
    EXPECT_TRUE(gPrinter.IsInstalled());
    EXPECT_EQ(gPrinter.DeviceName(), "PDF Writer");
    EXPECT_EQ(gPrinter.DriverName(), "PDF");
    EXPECT_EQ(gPrinter.Port(), dir.file("a.pdf"));
    EXPECT_EQ(gPrinter.PaperSize(), 9);
    EXPECT_EQ(gPrinter.Orientation(), 1);
    EXPECT_EQ(gPrinter.PaperWidth(), 11906);
    EXPECT_EQ(gPrinter.PaperHeight(), 16838);
    // The width is converted back from whole device pixels, so it can be a few twips off.
    EXPECT_NEAR(gPrinter.ScaleWidth(), 11906, 10);   // no margins: the whole sheet, in device pixels

    // Sets something other than the default, to show that a failed Select keeps it and a
    // successful one brings the other printer's own value.
    ASSERT_TRUE(gPrinter.setOrientation(2));
    EXPECT_FALSE(gPrinter.Select("no such printer"));
    EXPECT_EQ(gPrinter.DeviceName(), "PDF Writer");
    EXPECT_EQ(gPrinter.Orientation(), 2);   // unchanged
    EXPECT_TRUE(gPrinter.Select("second PRINTER"));
    EXPECT_EQ(gPrinter.DeviceName(), "Second Printer");
    EXPECT_EQ(gPrinter.Orientation(), 1);   // the new printer's own settings
}

TEST_F(PrinterTest, PaperCodesGiveTheirSheetsOnThePrintedPage)
{
    struct Case
    {
        qint32 code;
        qint32 orientation;
        QSizeF points;
        const char *name;
    };
    // Code 10 gives the same sheet as code 9, and orientation 2 swaps width and height.
    const Case cases[] = {
        {9, 1, {595.3, 841.9}, "A4"},  {10, 1, {595.3, 841.9}, "A4"}, {9, 2, {841.9, 595.3}, "A4"},
        {8, 1, {841.9, 1190.6}, "A3"}, {11, 1, {419.5, 595.3}, "A5"}, {12, 1, {728.5, 1031.8}, "B4"},
        {13, 1, {515.9, 728.5}, "B5"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(gPrinter.setPaperSize(c.code)) << c.code;
        // Set in every round, because the printer is shared by all cases and the third one leaves
        // it in landscape.
        ASSERT_TRUE(gPrinter.setOrientation(c.orientation));
        EXPECT_EQ(gPrinter.PaperSize(), c.code);
        EXPECT_EQ(clsPrinter::PaperName(c.code), c.name);
        const QSizeF size = printedSize(dir.file("a.pdf"));
        EXPECT_NEAR(size.width(), c.points.width(), 1) << c.code << " " << c.orientation;
        EXPECT_NEAR(size.height(), c.points.height(), 1) << c.code << " " << c.orientation;
    }
}

TEST_F(PrinterTest, ACustomSizeKeepsItsTwipsAndOtherCodesAreKeptAsSet)
{
    // Code 256 comes first, since width and height are refused under any other code.
    ASSERT_TRUE(gPrinter.setPaperSize(256));
    ASSERT_TRUE(gPrinter.setPaperWidth(11906));
    ASSERT_TRUE(gPrinter.setPaperHeight(16838));
    EXPECT_EQ(gPrinter.PaperSize(), 256);   // not turned into A4
    EXPECT_EQ(gPrinter.PaperWidth(), 11906);
    EXPECT_EQ(gPrinter.PaperHeight(), 16838);
    EXPECT_EQ(clsPrinter::PaperName(256), "その他の用紙");
    const QSizeF size = printedSize(dir.file("a.pdf"));
    EXPECT_NEAR(size.width(), 595.3, 1);
    EXPECT_NEAR(size.height(), 841.9, 1);

    // 7200 twips divided by 20 are the 360 points expected on the page.
    ASSERT_TRUE(gPrinter.setPaperWidth(7200));   // 5 x 11.69 inches
    EXPECT_NEAR(printedSize(dir.file("a.pdf")).width(), 360, 1);

    // a driver's own code: kept, the sheet as it was
    ASSERT_TRUE(gPrinter.setPaperSize(70));
    EXPECT_EQ(gPrinter.PaperSize(), 70);
    EXPECT_EQ(clsPrinter::PaperName(70), "その他の用紙");

    // refused: nothing changes
    ASSERT_TRUE(gPrinter.setPaperSize(9));
    EXPECT_FALSE(gPrinter.setPaperSize(0));
    EXPECT_FALSE(gPrinter.setPaperWidth(5000));   // only for code 256
    EXPECT_FALSE(gPrinter.setOrientation(3));
    EXPECT_FALSE(gPrinter.setColorMode(0));
    EXPECT_FALSE(gPrinter.setDuplex(4));
    EXPECT_EQ(gPrinter.PaperSize(), 9);
    EXPECT_EQ(gPrinter.Orientation(), 1);
    // Back to the custom size, so that the height is refused for being zero and not for the paper
    // code.
    ASSERT_TRUE(gPrinter.setPaperSize(256));
    EXPECT_FALSE(gPrinter.setPaperHeight(0));
    EXPECT_EQ(gPrinter.PaperHeight(), 16838);
}

TEST_F(PrinterTest, BinQualityColourDuplexAndScaleAreKept)
{
    // A code with a counterpart in Qt reaches the device; one without, such as 260, is still
    // remembered and returned.
    EXPECT_TRUE(gPrinter.setPaperBin(4));
    EXPECT_EQ(gPrinter.Device().paperSource(), QPrinter::Manual);
    EXPECT_TRUE(gPrinter.setPaperBin(260));   // a bin of the driver's own
    EXPECT_EQ(gPrinter.PaperBin(), 260);
    EXPECT_TRUE(gPrinter.setPrintQuality(-4));
    EXPECT_EQ(gPrinter.PrintQuality(), -4);
    EXPECT_TRUE(gPrinter.setColorMode(1));
    EXPECT_EQ(gPrinter.Device().colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(gPrinter.ColorMode(), 1);
    EXPECT_TRUE(gPrinter.setDuplex(3));
    EXPECT_EQ(gPrinter.Duplex(), 3);
    EXPECT_TRUE(gPrinter.setZoom(80));
    EXPECT_EQ(gPrinter.Zoom(), 80);
}

// Stands outside the fixture, which would install its two printers.
TEST(PrinterNoneTest, WithoutPrintersEverySetterRefuses)
{
    PdfPrintersScope none{{}};
    EXPECT_FALSE(gPrinter.IsInstalled());
    EXPECT_EQ(gPrinter.DeviceName(), "");
    EXPECT_FALSE(gPrinter.setPaperSize(9));
    EXPECT_FALSE(gPrinter.setOrientation(2));
    EXPECT_FALSE(gPrinter.Select(""));
}
