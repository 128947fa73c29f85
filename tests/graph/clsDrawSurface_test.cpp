#include "graph/clsPictureSurface.h"
#include "graph/clsPrinterSurface.h"

#include "InkBox.h"
#include "PrintedPage.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <memory>

#include <QPainter>
#include <QPen>

namespace {

QRgb pixel(clsPictureSurface &pic, double xTwips, double yTwips)
{
    return pic.Image().pixel(int(xTwips / 15), int(yTwips / 15)) & 0xFFFFFF;
}

} // namespace

TEST(PictureSurface, SizesAndScalesInTwipsAndPixels)
{
    clsPictureSurface pic(200, 100, 96, 96);
    EXPECT_FALSE(pic.IsPrinter());
    EXPECT_EQ(pic.TwipsPerPixelX(), 15);
    EXPECT_EQ(pic.Width(), 3000);
    EXPECT_EQ(pic.Height(), 1500);
    EXPECT_EQ(pic.ScaleWidth(), 3000);
    pic.setWidth(650 * 15);
    pic.setHeight(800 * 15);
    EXPECT_EQ(pic.Image().size(), QSize(650, 800));
    EXPECT_EQ(pic.ScaleHeight(), 12000);
    pic.setScaleMode(clsDrawSurface::ScalePixels);
    EXPECT_EQ(pic.ScaleWidth(), 650);

    // a user scale maps onto the whole picture
    pic.setScaleWidth(10);
    pic.setScaleHeight(10);
    pic.Line(5, 0, 5, 10, 255);
    EXPECT_EQ(pic.Image().pixel(325, 400) & 0xFFFFFF, 0xFF0000u);

    clsPictureSurface hiDpi(10, 10, 120, 120);
    EXPECT_EQ(hiDpi.TwipsPerPixelX(), 12);
}

TEST(PictureSurface, LinesAndBoxesInColourrefColoursLeaveThePositionAtTheirEnd)
{
    clsPictureSurface pic(100, 100, 96, 96);
    pic.Line(150, 150, 1200, 150, 255);                 // COLORREF 255 is red
    EXPECT_EQ(pixel(pic, 600, 150), 0xFF0000u);
    EXPECT_EQ(pic.CurrentX(), 1200);
    EXPECT_EQ(pic.CurrentY(), 150);

    pic.setForeColor(16711680);                         // blue
    pic.Line(150, 300, 1200, 300);
    EXPECT_EQ(pixel(pic, 600, 300), 0x0000FFu);

    // outline only when transparent; filled with FillColor when solid
    pic.setFillStyle(clsDrawSurface::FillTransparent);
    pic.Box(150, 450, 750, 1050, 0);
    EXPECT_EQ(pixel(pic, 150, 750), 0u);
    EXPECT_EQ(pixel(pic, 450, 750), 0xFFFFFFu);
    EXPECT_EQ(pic.CurrentX(), 750);
    pic.setFillStyle(clsDrawSurface::FillSolid);
    pic.setFillColor(65280);
    pic.Box(900, 450, 1350, 1050, 0);
    EXPECT_EQ(pixel(pic, 1125, 750), 0x00FF00u);
    pic.BoxFill(150, 1200, 450, 1350, 255);
    EXPECT_EQ(pixel(pic, 150, 1200), 0xFF0000u);      // both corners inside
    EXPECT_EQ(pixel(pic, 450, 1350), 0xFF0000u);

    // the cross hatch leaves some of the inside as it was
    pic.setFillStyle(clsDrawSurface::FillDiagonalCross);
    pic.setFillColor(0);
    pic.Box(0, 0, 1485, 1485, 0);
    const QImage img = pic.Image();
    int inked = 0, blank = 0;
    for (int y = 80; y < 98; ++y)
        for (int x = 2; x < 98; ++x)
            ((img.pixel(x, y) & 0xFFFFFF) == 0 ? inked : blank)++;
    EXPECT_GT(inked, 50);
    EXPECT_GT(blank, 50);

    // cleared while a copy of the picture is held (as a window shows it):
    // the copy keeps the drawing, the picture its size and resolution
    const QImage drawn = img.copy();
    pic.setBackColor(0xFFFFFF);
    pic.Cls();
    EXPECT_TRUE(gInkBox(pic.Image()).isNull());
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(img, drawn);
    EXPECT_EQ(pic.Image().size(), img.size());
    EXPECT_EQ(pic.Image().format(), img.format());
    EXPECT_EQ(pic.Image().dotsPerMeterX(), img.dotsPerMeterX());
    EXPECT_EQ(pic.Image().dotsPerMeterY(), img.dotsPerMeterY());
    pic.Line(150, 150, 1200, 150, 255);
    EXPECT_EQ(pixel(pic, 600, 150), 0xFF0000u);
}

TEST(PictureSurface, PenWidthAndDottedStyle)
{
    clsPictureSurface pic(100, 40, 96, 96);
    pic.setDrawWidth(3);
    pic.Line(0, 150, 1500, 150, 0);
    const QRect thick = gInkBox(pic.Image());
    EXPECT_EQ(thick.height(), 3);

    pic.Cls();
    pic.setDrawWidth(1);
    pic.setDrawStyle(clsDrawSurface::DrawDot);
    pic.Line(0, 300, 1500, 300, 0);
    const QImage img = pic.Image();
    int on = 0, off = 0;
    for (int x = 0; x < 100; ++x)
        ((img.pixel(x, 20) & 0xFFFFFF) == 0 ? on : off)++;
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 10);
}

TEST(PictureSurface, VerticalLinesCoverThePixelsOfTheStrokedLine)
{
    // every width and direction, odd and even positions, no length, and
    // lines leaving the picture on each side; drawn on a picture whose
    // pixels are shared with a copy taken before, and on one of its own
    for (const bool shared : {false, true})
    for (const int width : {1, 2, 3, 4, 5})
        for (const auto &[x, y1, y2] : {std::tuple{4, 2, 9}, {5, 9, 2}, {6, 3, 4}, {7, 5, 5}, {0, 0, 11}, {11, -3, 14},
                                        {-1, 4, 8}, {12, 4, 8}}) {
            clsPictureSurface pic(12, 12, 96, 96);
            pic.setScaleMode(clsDrawSurface::ScalePixels);
            pic.setDrawWidth(width);
            pic.Line(0, 0, 0, 0, 0xFFFFFF);   // the painter begun, nothing shown
            const QImage before = shared ? pic.Image() : QImage();
            pic.Line(x, y1, x, y2, 0x0000FF);
            QImage stroked(12, 12, pic.Image().format());
            stroked.fill(Qt::white);
            {
                QPainter p(&stroked);
                QPen pen(QColor(255, 0, 0));
                pen.setWidth(width);
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                p.drawLine(QPointF(x, y1), QPointF(x, y2));
            }
            EXPECT_EQ(pic.Image(), stroked) << width << " " << x << " " << y1 << "-" << y2;
            if (shared) {
                QImage blank(12, 12, before.format());
                blank.fill(Qt::white);
                EXPECT_EQ(before, blank);   // the copy keeps what it showed
            }
            EXPECT_EQ(pic.CurrentY(), y2);
        }
}

TEST(PictureSurface, TextMetricsFollowFontSizeBoldAndLines)
{
    clsPictureSurface pic(10, 10, 96, 96);
    EXPECT_EQ(pic.FontName(), "ＭＳ Ｐゴシック");
    pic.setFontSize(10);
    const double w10 = pic.TextWidth("□□□□");
    const double h10 = pic.TextHeight("□");
    // a 10-point full-width character is about 10 points = 200 twips wide
    EXPECT_NEAR(w10 / 4, 200, 30);
    EXPECT_NEAR(h10, 200, 80);
    pic.setFontSize(20);
    EXPECT_NEAR(pic.TextWidth("□□□□"), 2 * w10, 0.05 * 2 * w10);   // hinting rounds each size
    pic.setFontSize(10);
    EXPECT_EQ(pic.TextHeight("a\r\nb"), 2 * h10);
    EXPECT_EQ(pic.TextWidth("ab\r\nabcd"), pic.TextWidth("abcd"));
    const double plain = pic.TextWidth("Kelvara 123");
    pic.setFontBold(true);
    EXPECT_GE(pic.TextWidth("Kelvara 123"), plain);
    EXPECT_TRUE(pic.FontBold());
}

TEST(PrinterSurface, DrawsIntoAPdfPageThatEndDocWrites)
{
    TestDataDir dir;
    const QString path = dir.file("page.pdf");
    {
        const auto writer = gA4Writer(path, 600);
        clsPrinterSurface page(*writer);
        EXPECT_TRUE(page.IsPrinter());
        EXPECT_NEAR(page.Width(), 11906, 10);          // 210 mm in twips (whole points)
        EXPECT_NEAR(page.Height(), 16838, 10);
        EXPECT_NEAR(page.ScaleWidth(), 11906, 10);     // no margins: the whole paper
        EXPECT_EQ(page.TwipsPerPixelX(), 2.4);
        page.setWidth(100);                            // the paper keeps its size
        EXPECT_NEAR(page.Width(), 11906, 10);

        page.setFontSize(12);
        page.setCurrentX(1440);
        page.setCurrentY(1440);
        page.Print("測定所 KELVARA");
        page.Box(1440, 2880, 4320, 4320, 0);
        EXPECT_EQ(page.EndedDocuments(), 0);
        page.EndDoc();
        EXPECT_EQ(page.EndedDocuments(), 1);
    }
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 1);
    std::unique_ptr<Poppler::Page> pdfPage = doc->page(0);
    EXPECT_NEAR(pdfPage->pageSizeF().width(), 595.3, 0.5);   // points
    QString all;
    const QRectF found = gWordBox(*pdfPage, "KELVARA", &all);
    EXPECT_TRUE(all.contains("測定所")) << all.toStdString();
    ASSERT_FALSE(found.isNull());
    // printed at 1 inch from the left and the top: 72 points
    EXPECT_GT(found.left(), 72);
    EXPECT_LT(found.left(), 160);
    EXPECT_NEAR(found.top(), 72, 6);
}

TEST(PrinterSurface, StrokesOnQuarterPixelsKeepTheirPlaceAndThePensWidth)
{
    TestDataDir dir;
    const QString path = dir.file("strokes.pdf");
    {
        const auto writer = gA4Writer(path, 300);
        clsPrinterSurface page(*writer);
        page.setDrawWidth(8);
        // a red upright line at x 100.25 and a blue flat one from x 200.75
        // to 260.5 at y 300, each a stroke of its own
        const QPointF points[] = {{100.25, 100}, {100.25, 200}, {200.75, 300}, {260.5, 300}};
        const int counts[] = {2, 2};
        const int lines[] = {1, 1};
        const qint32 colors[] = {0x0000FF, 0xFF0000};
        page.DeviceStrokes(points, counts, lines, colors, 2);
        // what comes next is drawn on the device as before, in the pen
        // the strokes left, as wide as theirs
        page.Line(400 * 4.8, 100 * 4.8, 400 * 4.8, 200 * 4.8, 0xFF0000);
        page.EndDoc();
    }
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    ASSERT_TRUE(doc);
    doc->setRenderHint(Poppler::Document::Antialiasing, false);
    // read back at four times the page's resolution: a quarter pixel is one
    const QImage img = doc->page(0)->renderToImage(1200, 1200, 0, 0, 2000, 1500).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(img.isNull());
    const QRect red = gInkBox(img, qRgb(255, 255, 255), QRect(300, 300, 200, 600));
    EXPECT_NEAR(red.left(), (100.25 - 4) * 4, 1);
    EXPECT_NEAR(red.right() + 1, (100.25 + 4) * 4, 1);
    EXPECT_NEAR(red.top(), 400, 1);
    EXPECT_NEAR(red.bottom() + 1, 800, 1);
    const QRect blue = gInkBox(img, qRgb(255, 255, 255), QRect(700, 1100, 500, 300));
    EXPECT_NEAR(blue.left(), 200.75 * 4, 1);
    EXPECT_NEAR(blue.right() + 1, 260.5 * 4, 1);
    EXPECT_NEAR(blue.height(), 32, 1);
    const QRect after = gInkBox(img, qRgb(255, 255, 255), QRect(1500, 300, 200, 600));
    EXPECT_NEAR(after.left(), (400 - 4) * 4, 2);
    EXPECT_NEAR(after.width(), 32, 2);
    EXPECT_NEAR(after.top(), 400, 2);
}
