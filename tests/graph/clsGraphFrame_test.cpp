/*
 * Checks a whole page of graphs: its time axis, the layout of the graphs, drawing to pictures and
 * printers, mouse handling and the ini section. A page takes the end of its axis from the clock,
 * the last data row or a set time, rounds it, and hands the axis to its graphs when it draws.
 * Layout sizes are in twips, 15 to a pixel at 96 dpi and 20 to a point in a PDF. The second
 * argument of ProtGraphs selects the kind of drawing: 0 and 3 size the picture themselves and use
 * fixed margins, 1 and 2 keep the surface's size and use the page's margins. The clock is set
 * before a page is created, because the constructor reads it.
 */
#include "graph/clsGraphFrame.h"

#include "core/KvError.h"
#include "graph/clsLabelControl.h"
#include "graph/clsLineControl.h"
#include "graph/clsPictureSurface.h"
#include "graph/clsPrinterSurface.h"
#include "graph/modGraph.h"
#include "model/clsCsvLines.h"
#include "model/clsSensors.h"

#include "DataDirTest.h"
#include "InkBox.h"
#include "PrintedPage.h"
#include "clsSensorTest.h"

#include <memory>

namespace {

// All times are UTC, so no change to summer time can shift an expected axis end.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

class GraphFrameTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        setNow(dt(2024, 5, 10, 14, 23, 45));
        clsSensorTest::Register();
        sensor = sensors.Add(99, "", "AY0001");
        ASSERT_TRUE(sensor);
    }
    void TearDown() override
    {
        gSetGraphClock({});
        clsSensorTest::Unregister();
        DataDirTest::TearDown();
    }
    // The time is copied into the clock, so it stays the same for every reading until the next
    // call.
    void setNow(const QDateTime &now)
    {
        gSetGraphClock([now] { return now; });
    }
    // A page with n graphs of the sensor, each with its data buffer.
    std::unique_ptr<clsGraphFrame> page(int n)
    {
        // Add reads the sensor's data file at once, so a test that needs rows has to write
        // j_data.csv before it calls this.
        auto p = std::make_unique<clsGraphFrame>();
        for (int i = 0; i < n; ++i)
            p->GraphChilds().Add(sensor, 1, true);
        return p;
    }
    static QRectF area(clsGraphChild *g)
    {
        const clsArea &a = g->Area1();
        return QRectF(a.X, a.Y, a.W, a.H);
    }

    clsSensors sensors;
    clsSensor *sensor = nullptr;
};

// Stands in for both the lines and the labels of the read-out, so one object can fill all four
// arguments and a single counter shows whether any of them was touched.
struct Recorder : clsLineControl, clsLabelControl
{
    void setPoints(float, float, float, float) override { ++calls; }
    float Width() const override { return 500; }
    float Height() const override { return 200; }
    void Move(float, float) override { ++calls; }
    void setCaption(const QString &) override { ++calls; }
    int calls = 0;
};

} // namespace

TEST_F(GraphFrameTest, DefaultsAndTheFirstAxisAtTheCreationTime)
{
    clsGraphFrame p;
    EXPECT_EQ(p.DisplaySizeW(), 650);
    EXPECT_EQ(p.DisplaySizeH(), 800);
    EXPECT_EQ(p.MargL(), 400);
    EXPECT_EQ(p.MargSplitY(), 400);
    EXPECT_FALSE(p.Is2Col());
    EXPECT_EQ(p.IndexFor2Col(), 2);
    EXPECT_EQ(p.CompanyName(), "");
    EXPECT_EQ(p.XTimeScale(), 30);
    EXPECT_EQ(p.XTimeUnit(), "d");
    EXPECT_EQ(p.XBaseTime(), dt(2024, 5, 10, 14, 23, 45));
    EXPECT_EQ(p.XBaseMode(), "R");
    EXPECT_EQ(p.XTimeOption(), 1);
    // 14:23 on the 10th is rounded up to the next midnight for the right end, and the left end
    // lies 30 days before it.
    EXPECT_EQ(p.XScaleR(), dt(2024, 5, 11));
    EXPECT_EQ(p.XScaleL(), dt(2024, 4, 11));
    EXPECT_EQ(p.GraphChilds().Count(), 0);
}

TEST_F(GraphFrameTest, TheAnchorIsRoundedToTheUnitAtItsSide)
{
    struct Case
    {
        const char *unit;
        qint32 scale;
        const char *side;
        QDateTime anchor, left, right;
    };
    // Side R rounds up and side L down, and a time already on the unit stays where it is. Minutes
    // go in steps of five: 10:07 becomes 10:10 on the right but 10:05 on the left. Seconds are
    // dropped first, so 10:05:30 stays at 10:05 instead of moving to 10:10. The other end follows
    // from the scale, by calendar months and years for m and yyyy.
    const Case cases[] = {
        {"d", 30, "R", dt(2024, 5, 10, 14, 23), dt(2024, 4, 11), dt(2024, 5, 11)},
        {"d", 7, "R", dt(2024, 5, 10), dt(2024, 5, 3), dt(2024, 5, 10)},
        {"n", 60, "R", dt(2024, 5, 10, 10, 7), dt(2024, 5, 10, 9, 10), dt(2024, 5, 10, 10, 10)},
        {"n", 60, "R", dt(2024, 5, 10, 10, 5, 30), dt(2024, 5, 10, 9, 5), dt(2024, 5, 10, 10, 5)},
        {"n", 60, "L", dt(2024, 5, 10, 10, 7), dt(2024, 5, 10, 10, 5), dt(2024, 5, 10, 11, 5)},
        {"h", 48, "L", dt(2024, 5, 10, 14, 23), dt(2024, 5, 10, 14), dt(2024, 5, 12, 14)},
        {"h", 24, "R", dt(2024, 5, 10, 14, 0, 59), dt(2024, 5, 9, 14), dt(2024, 5, 10, 14)},
        {"h", 24, "R", dt(2024, 5, 10, 23, 1), dt(2024, 5, 10), dt(2024, 5, 11)},
        {"m", 1, "R", dt(2024, 1, 31, 10), dt(2024, 1, 1), dt(2024, 2, 1)},
        {"m", 3, "R", dt(2024, 3, 1), dt(2023, 12, 1), dt(2024, 3, 1)},
        {"m", 12, "L", dt(2024, 3, 15, 8), dt(2024, 3, 1), dt(2025, 3, 1)},
        {"yyyy", 1, "R", dt(2024, 1, 1), dt(2023, 1, 1), dt(2024, 1, 1)},
        {"yyyy", 1, "R", dt(2024, 1, 1, 0, 1), dt(2024, 1, 1), dt(2025, 1, 1)},
        {"yyyy", 2, "L", dt(2024, 12, 31, 23, 59), dt(2024, 1, 1), dt(2026, 1, 1)},
    };
    for (const Case &c : cases) {
        clsGraphFrame p;
        p.setXTimeUnit(c.unit);
        p.setXTimeScale(c.scale);
        // Option 2 takes the anchor from XBaseTime; the setters alone do not move the axis,
        // InitXScale does.
        p.setXTimeOption(2);
        p.setXBaseMode(c.side);
        p.setXBaseTime(c.anchor);
        p.InitXScale();
        EXPECT_EQ(p.XScaleL(), c.left) << c.unit << c.scale << c.side << c.anchor.toString().toStdString();
        EXPECT_EQ(p.XScaleR(), c.right) << c.unit << c.scale << c.side << c.anchor.toString().toStdString();
    }

    // option 0: the present time at the right end
    clsGraphFrame now;
    // The set base time and side L must have no effect here, otherwise the axis would start in the
    // year 2000.
    now.setXTimeOption(0);
    now.setXBaseTime(dt(2000, 1, 1));
    now.setXBaseMode("L");
    now.InitXScale();
    EXPECT_EQ(now.XScaleR(), dt(2024, 5, 11));
    EXPECT_EQ(now.XScaleL(), dt(2024, 4, 11));
}

TEST_F(GraphFrameTest, OptionOneAnchorsAtTheLastRowOfTheFirstGraph)
{
    dir.writeCp932("AY0001/j_data.csv", "2024/03/01 00:00,1\r\n2024/03/20 06:10,2\r\n");
    auto p = page(1);
    p->InitXScale();
    // The last row at 06:10 on March 20 is rounded up to March 21; 30 days back across the leap
    // day gives February 20.
    EXPECT_EQ(p->XScaleR(), dt(2024, 3, 21));
    EXPECT_EQ(p->XScaleL(), dt(2024, 2, 20));

    // no row, no graph: the present time
    p->GraphChilds().Item(1)->DataBuf()->Clear();
    // The graph still has its buffer, only without rows, which is not an error, unlike the missing
    // buffer further down.
    p->InitXScale();
    EXPECT_EQ(p->XScaleR(), dt(2024, 5, 11));
    p->GraphChilds().Clear();
    p->InitXScale();
    EXPECT_EQ(p->XScaleR(), dt(2024, 5, 11));

    // a first graph without a buffer is an error of the caller
    p->GraphChilds().Add(sensor, 1, false);
    EXPECT_THROW(p->InitXScale(), KvError);
}

TEST_F(GraphFrameTest, ScrollingMovesByTheTickStepOrTheWholeAxis)
{
    struct Case
    {
        const char *unit;
        qint32 scale;
        const char *dest;
        QDateTime left, right;
    };
    // every axis starts with its right end at 2024/05/10 10:00 (option 2, side R)
    const Case cases[] = {
        {"d", 30, "B", dt(2024, 4, 9), dt(2024, 5, 9)},            // ticks of 2 days
        {"d", 30, "F", dt(2024, 4, 13), dt(2024, 5, 13)},
        {"d", 7, "B", dt(2024, 5, 3), dt(2024, 5, 10)},            // ticks in hours: one day
        {"n", 60, "B", dt(2024, 5, 10, 8, 55), dt(2024, 5, 10, 9, 55)},
        {"h", 24, "B", dt(2024, 5, 9, 8), dt(2024, 5, 10, 8)},     // ticks of 2 hours
        {"yyyy", 1, "B", dt(2023, 1, 1), dt(2024, 1, 1)},          // ticks in months: one year
        {"m", 12, "B", dt(2023, 5, 1), dt(2024, 5, 1)},
        {"d", 30, "BB", dt(2024, 3, 12), dt(2024, 4, 11)},
        {"d", 30, "FF", dt(2024, 5, 11), dt(2024, 6, 10)},
        {"d", 30, "?", dt(2024, 4, 11), dt(2024, 5, 11)},
    };
    for (const Case &c : cases) {
        clsGraphFrame p;
        p.setXTimeUnit(c.unit);
        p.setXTimeScale(c.scale);
        p.setXTimeOption(2);
        p.setXBaseTime(dt(2024, 5, 10, 10));
        p.InitXScale();
        p.ScrollXScale(c.dest);
        EXPECT_EQ(p.XScaleL(), c.left) << c.unit << c.scale << c.dest;
        EXPECT_EQ(p.XScaleR(), c.right) << c.unit << c.scale << c.dest;
    }
}

TEST_F(GraphFrameTest, AScrolledAxisSurvivesARedrawUntilAnAxisSettingChanges)
{
    auto p = page(1);
    p->setXTimeOption(0);
    p->InitXScale();
    clsPictureSurface pic(1, 1, 96, 96);
    // The axis goes back two days, from 5/11 to 5/9. Drawing must not work it out again from the
    // clock as long as no axis setting has changed.
    p->ScrollXScale("B");
    p->ProtGraphs(pic, 0, 1);
    EXPECT_EQ(p->XScaleR(), dt(2024, 5, 9));
    EXPECT_EQ(p->GraphChilds().Item(1)->XScaleR(), dt(2024, 5, 9));   // the graph draws the page's axis
    p->setXTimeScale(30);                                               // the value it already has
    p->ProtGraphs(pic, 0, 1);
    EXPECT_EQ(p->XScaleR(), dt(2024, 5, 9));
    // A really new value makes the next drawing start over from the clock, which drops the scroll:
    // 5/11 at the right and ten days before it at the left.
    p->setXTimeScale(10);
    p->ProtGraphs(pic, 0, 1);
    EXPECT_EQ(p->XScaleR(), dt(2024, 5, 11));
    EXPECT_EQ(p->XScaleL(), dt(2024, 5, 1));
    EXPECT_EQ(p->GraphChilds().Item(1)->XTimeScale(), 10);
    p->ScrollXScale("F");
    // Option 0 does not use the side, yet changing it still counts as a changed axis setting and
    // undoes the scroll.
    p->setXBaseMode("L");                                               // a key setting, even unused
    p->ProtGraphs(pic, 0, 1);
    EXPECT_EQ(p->XScaleR(), dt(2024, 5, 11));
}

TEST_F(GraphFrameTest, OneColumnStacksTheGraphsByTheirShares)
{
    auto p = page(3);
    p->GraphChilds().Item(1)->setHeightPercent(50);
    p->GraphChilds().Item(2)->setHeightPercent(25);
    p->GraphChilds().Item(3)->setHeightPercent(25);
    p->setMargL(1000);   // the screen ignores the margin properties
    clsPictureSurface pic(1, 1, 96, 96);
    p->ProtGraphs(pic, 0, 1);
    EXPECT_EQ(pic.Image().size(), QSize(650, 800));
    // 9750 x 12000 twips; the available height 12000 - 800 - 2 x 400 = 10400
    EXPECT_EQ(area(p->GraphChilds().Item(1)), QRectF(400, 400, 8950, 5200));
    EXPECT_EQ(area(p->GraphChilds().Item(2)), QRectF(400, 6000, 8950, 2600));
    EXPECT_EQ(area(p->GraphChilds().Item(3)), QRectF(400, 9000, 8950, 2600));
    // each graph outlined where the layout put it (one pixel is 15 twips)
    const QImage img = pic.Image();
    // The ink runs from 400 / 15, about 27, to 9350 / 15, about 623, across and to 11600 / 15,
    // about 773, down.
    EXPECT_EQ(gInkBox(img), QRect(QPoint(27, 27), QPoint(623, 773)));
    EXPECT_EQ(img.pixel(300, 400) & 0xFFFFFF, 0u);     // top edge of graph 2 at 6000 twips
    // Twenty pixels below that edge the picture is white, since just the outline is drawn there.
    EXPECT_EQ(img.pixel(300, 420) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GraphFrameTest, TwoColumnsSplitAtIndexFor2Col)
{
    auto p = page(3);
    p->setIs2Col(true);
    // The index counts from 1 and names the first graph of the right column: graph 1 stands alone
    // at the left, graphs 2 and 3 share the right.
    p->setIndexFor2Col(2);
    for (clsGraphChild *g : p->GraphChilds())
        g->setHeightPercent(50);
    p->setMargL(200);
    p->setMargR(300);
    p->setMargU(100);
    p->setMargD(500);
    p->setMargSplitX(600);
    p->setMargSplitY(800);
    clsPictureSurface pic(800, 1000, 96, 96);    // 12000 x 15000 twips
    p->ProtGraphs(pic, 1, 1);                      // preview: the margin properties
    // column width (12000 - 200 - 300 - 600) / 2 = 5450
    EXPECT_EQ(area(p->GraphChilds().Item(1)), QRectF(200, 100, 5450, 7200));     // 15000 - 600 alone
    EXPECT_EQ(area(p->GraphChilds().Item(2)), QRectF(6250, 100, 5450, 6800));    // 15000 - 600 - 800
    EXPECT_EQ(area(p->GraphChilds().Item(3)), QRectF(6250, 7700, 5450, 6800));
    EXPECT_EQ(pic.Image().size(), QSize(800, 1000));  // only the screen modes size the picture

    p->setIndexFor2Col(1);                         // the left column stays empty
    p->ProtGraphs(pic, 1, 1);
    EXPECT_EQ(area(p->GraphChilds().Item(1)).x(), 6250);
    // With three graphs, index 4 is past the end, so all of them stay in the left column.
    p->setIndexFor2Col(4);                         // the right column stays empty
    p->ProtGraphs(pic, 1, 1);
    EXPECT_EQ(area(p->GraphChilds().Item(3)).x(), 200);
}

TEST_F(GraphFrameTest, TheFooterTakesTwiceItsHeightAndScreenDrawingsClearIt)
{
    auto p = page(1);
    clsPictureSurface pic(800, 1000, 96, 96);
    p->ProtGraphs(pic, 2, 1);
    const float plain = p->GraphChilds().Item(1)->Area1().H;
    // Without a company name no room is kept for a footer: the graph gets the full height less the
    // two default margins of 400.
    EXPECT_EQ(plain, 15000 - 800);

    p->setCompanyName("株式会社 ケルヴァラ");
    // The text height depends on the font set on the surface, so the font has to be set before
    // measuring.
    gSetGraphFont(pic, 10, false);
    const double h = pic.TextHeight("株式会社 ケルヴァラ");
    p->ProtGraphs(pic, 2, 1);
    EXPECT_NEAR(p->GraphChilds().Item(1)->Area1().H, plain - 2 * h, 0.01);
    EXPECT_EQ(p->CompanyName(), "株式会社 ケルヴァラ");
    // printed at the bottom right, ending at the right margin
    const QRect footer = gInkBox(pic.Image(), qRgb(255, 255, 255),
                                 QRect(0, int((15000 - 400 - 2 * h) / 15), 800, int(2 * h / 15) + 1));
    ASSERT_FALSE(footer.isNull());
    EXPECT_LE(footer.right(), (12000 - 400) / 15);
    EXPECT_GT(footer.right(), (12000 - 400) / 15 - 5);

    // Mode 3 brings the picture back to 800 pixels, or 12000 twips, and empties the company name,
    // so the graph gets the footer's room back.
    p->ProtGraphs(pic, 3, 1);
    EXPECT_EQ(p->CompanyName(), "");
    EXPECT_EQ(p->GraphChilds().Item(1)->Area1().H, 12000 - 800);
}

TEST_F(GraphFrameTest, APageWithoutGraphsClearsAndSizesAPictureOnly)
{
    clsGraphFrame p;
    p.setDisplaySizeW(100);
    p.setDisplaySizeH(50);
    p.setCompanyName("x");
    clsPictureSurface pic(10, 10, 96, 96);
    // Leaves ink on the picture first, so that an empty result proves the clearing and not just a
    // fresh image.
    pic.Line(0, 0, 150, 150, 0);
    p.ProtGraphs(pic, 0, 1);
    EXPECT_EQ(pic.Image().size(), QSize(100, 50));
    EXPECT_TRUE(gInkBox(pic.Image()).isNull());
    EXPECT_EQ(p.CompanyName(), "");

    TestDataDir out;
    QPdfWriter writer(out.file("empty.pdf"));
    clsPrinterSurface printer(writer);
    p.setCompanyName("x");
    // On a printer an empty page must not start or end a document, and the name stays because this
    // is not a screen mode.
    p.ProtGraphs(printer, 2, 1);
    EXPECT_EQ(printer.EndedDocuments(), 0);
    EXPECT_EQ(p.CompanyName(), "x");
}

TEST_F(GraphFrameTest, GraphEventsReachThePageAndAlarmLinesAreSetOnEveryGraph)
{
    dir.writeCp932("AY0001/j_data.csv", "2024/03/01 00:00,1\r\n2024/03/20 06:10,2\r\n");
    auto p = page(2);
    p->GraphChilds().Add(sensors.Add(99, "", "AY0002"), 1, true);
    std::vector<std::pair<clsGraphChild *, qint32>> started;
    // The signal passes the graph and its number of data rows: two for both graphs of the first
    // sensor and none for the sensor without a file.
    QObject::connect(p.get(), &clsGraphFrame::ProtStart,
                     [&](clsGraphChild *g, qint32 n) { started.emplace_back(g, n); });
    clsPictureSurface pic(1, 1, 96, 96);
    p->ProtGraphs(pic, 0, 1);
    p->ProtGraphs(pic, 0, 1);
    // Three graphs drawn twice. The second round starts again with graph 1, so the events follow
    // the list order in each drawing.
    ASSERT_EQ(started.size(), 6u);
    EXPECT_EQ(started[0], std::make_pair(p->GraphChilds().Item(1), 2));
    EXPECT_EQ(started[1], std::make_pair(p->GraphChilds().Item(2), 2));
    EXPECT_EQ(started[2], std::make_pair(p->GraphChilds().Item(3), 0));
    EXPECT_EQ(started[3].first, p->GraphChilds().Item(1));

    p->SetAlarmLineEnabled(false, 2);
    for (const clsGraphChild *g : p->GraphChilds()) {
        EXPECT_FALSE(g->AlarmLineEnabled());
        EXPECT_EQ(g->AlarmMode(), 2);
    }
}

TEST_F(GraphFrameTest, MouseRelaysGoToTheFirstGraphHit)
{
    auto p = page(2);
    clsGraphChild *g1 = p->GraphChilds().Item(1);
    clsGraphChild *g2 = p->GraphChilds().Item(2);
    // The areas are set by hand instead of by drawing. The plots overlap between 500 and 1000, so
    // a point at 700 lies in both and the earlier graph wins.
    g1->PlotArea().Set(0, 0, 1000, 1000);
    g2->PlotArea().Set(500, 500, 1000, 1000);
    g2->BtnUpArea().Set(2000, 0, 320, 320);
    EXPECT_EQ(p->GraphAreaHitTest(700, 700), g1);
    EXPECT_EQ(p->GraphAreaHitTest(1200, 1200), g2);
    EXPECT_EQ(p->GraphAreaHitTest(1000, 1600), nullptr);
    EXPECT_TRUE(p->BtnHitTest(2100, 100));
    // The point lies exactly on the button's left edge, which does not count as a hit.
    EXPECT_FALSE(p->BtnHitTest(2000, 100));

    clsPictureSurface pic(200, 200, 96, 96);
    g2->setXScaleL(dt(2024, 4, 10));                 // the redraw needs a time axis
    // BtnClick answers with the graph whose button was hit, or null when there was none.
    EXPECT_EQ(p->BtnClick(pic, 2000, 100), nullptr);
    EXPECT_EQ(p->BtnClick(pic, 2100, 100), g2);
    EXPECT_EQ(g2->YScaleU(), 12);

    Recorder r;
    p->GraphAreaMouseMove(3000, 3000, r, r, r, r);   // over no graph: nothing happens
    EXPECT_EQ(r.calls, 0);
    // a graph that was never drawn has no scales for the read-out
    EXPECT_THROW(p->GraphAreaMouseMove(700, 700, r, r, r, r), KvError);
}

TEST_F(GraphFrameTest, TheSectionIsReadAndWrittenInItsOrders)
{
    clsGraphFrame p;
    p.setDisplaySizeW(700);
    p.setIs2Col(true);
    p.setXTimeUnit("h");
    p.setXTimeScale(48);
    ASSERT_TRUE(p.SaveParameter(dir.file("gi.ini")));
    const QString opt1 = dir.readCp932("gi.ini");
    // Comparing the whole file also fixes the order of the keys. With option 1 the base time, the
    // side and the axis ends are left out.
    EXPECT_EQ(opt1, "[GraphFrame]\r\nDisplaySizeW=700\r\nDisplaySizeH=800\r\nIs2Col=1\r\nIndexFor2Col=2\r\n"
                    "XTimeScale=48\r\nXTimeUnit=h\r\nXTimeOption=1\r\n");

    p.setXTimeOption(2);
    p.setXBaseMode("L");
    p.setXBaseTime(dt(2024, 5, 10, 14, 23, 45));
    // The axis ends are written too, so they have to be worked out before saving: 14:23 is rounded
    // down to 14:00 for side L, and 48 hours later is the 12th at 14:00.
    p.InitXScale();
    ASSERT_TRUE(p.SaveParameter(dir.file("gi.ini")));
    EXPECT_EQ(dir.readCp932("gi.ini"),
              "[GraphFrame]\r\nDisplaySizeW=700\r\nDisplaySizeH=800\r\nIs2Col=1\r\nIndexFor2Col=2\r\n"
              "XTimeScale=48\r\nXTimeUnit=h\r\nXTimeOption=2\r\nXBaseTime=2024/05/10 14:23\r\nXBaseMode=L\r\n"
              "XScaleL=2024/05/10 14:00\r\nXScaleR=2024/05/12 14:00\r\n");

    // option 1 again: the keys of option 2 stay in the file
    p.setXTimeOption(1);
    ASSERT_TRUE(p.SaveParameter(dir.file("gi.ini")));
    EXPECT_EQ(readIni("gi.ini", "GraphFrame", "XBaseMode"), "L");

    clsGraphFrame back;
    ASSERT_TRUE(back.LoadParameter(dir.file("gi.ini")));
    EXPECT_EQ(back.DisplaySizeW(), 700);
    EXPECT_TRUE(back.Is2Col());
    EXPECT_EQ(back.XTimeUnit(), "h");
    EXPECT_EQ(back.XTimeScale(), 48);
    EXPECT_EQ(back.XTimeOption(), 1);
    // The keys left over from option 2 are read back even though option 1 is in force. The file
    // holds no seconds, so 14:23:45 returns as 14:23.
    EXPECT_EQ(back.XBaseTime(), dt(2024, 5, 10, 14, 23));
    EXPECT_EQ(back.XBaseMode(), "L");

    // a missing XBaseTime keeps the present value without its seconds
    dir.writeCp932("min.ini", "[GraphFrame]\r\n");
    clsGraphFrame minimal;
    ASSERT_TRUE(minimal.LoadParameter(dir.file("min.ini")));
    EXPECT_EQ(minimal.XBaseTime(), dt(2024, 5, 10, 14, 23));
    EXPECT_EQ(minimal.DisplaySizeH(), 800);
}

TEST_F(GraphFrameTest, BadValuesStopTheLoadAndUnwritableFilesFailTheSave)
{
    // Values take effect one by one as they are read and are not rolled back: the width before the
    // bad Is2Col is kept, the index after it is not reached.
    dir.writeCp932("gi.ini", "[GraphFrame]\r\nDisplaySizeW=700\r\nIs2Col=x\r\nIndexFor2Col=3\r\n");
    clsGraphFrame p;
    EXPECT_FALSE(p.LoadParameter(dir.file("gi.ini")));
    EXPECT_EQ(p.DisplaySizeW(), 700);
    EXPECT_EQ(p.IndexFor2Col(), 2);
    EXPECT_EQ(debugLines(), QStringList{"clsGraphFrame.LoadParameter()Err = 型が一致しません。"});

    // The option keeps its old value, so the load reads XBaseTime before XTimeOption, although
    // saving writes them the other way round. The order of the lines in the file plays no part.
    dir.writeCp932("gi.ini", "[GraphFrame]\r\nXBaseTime=yesterday\r\nXTimeOption=2\r\n");
    EXPECT_FALSE(p.LoadParameter(dir.file("gi.ini")));
    EXPECT_EQ(p.XTimeOption(), 1);

    gLogDebug.Clear();
    EXPECT_FALSE(p.SaveParameter(dir.file("nofolder/gi.ini")));
    ASSERT_FALSE(debugLines().isEmpty());
    EXPECT_TRUE(debugLines().last().startsWith("clsGraphFrame.SaveParameter()Err = "));
}

TEST_F(GraphFrameTest, APrintedPageHoldsTheOutlinesAndTheFooterOnOnePage)
{
    auto p = page(2);
    p->GraphChilds().Item(1)->setHeightPercent(60);
    p->GraphChilds().Item(2)->setHeightPercent(40);
    p->setMargL(1440);
    p->setMargR(1440);
    p->setMargU(720);
    p->setMargD(720);
    p->setCompanyName("KELVARA-FOOT");
    TestDataDir out;
    const QString path = out.file("page.pdf");
    {
        const auto writer = gA4Writer(path, 300);
        clsPrinterSurface printer(*writer);
        p->ProtGraphs(printer, 2, 1);
        EXPECT_EQ(printer.EndedDocuments(), 1);
    }
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 1);
    std::unique_ptr<Poppler::Page> pdf = doc->page(0);
    const QSizeF size = pdf->pageSizeF();   // points: 1 point is 20 twips
    const QRectF footer = gWordBox(*pdf, "KELVARA-FOOT");
    ASSERT_FALSE(footer.isNull());
    // The right margin of 1440 twips is 72 points, and the bottom margin of 720 twips is 36.
    EXPECT_NEAR(footer.right(), size.width() - 72, 2);   // ends at the right margin
    EXPECT_GT(footer.top(), size.height() - 36 - 30);
    EXPECT_LT(footer.bottom(), size.height() - 36);

    // the outlines at 72 dpi: one pixel per point
    const QImage img = pdf->renderToImage(72, 72);
    const QRectF a1 = area(p->GraphChilds().Item(1));
    const QRectF a2 = area(p->GraphChilds().Item(2));
    // Dividing twips by 20 gives points, which are pixels at this resolution. The grey limit
    // leaves room for thin lines that the renderer softens.
    auto dark = [&](double xTwips, double yTwips) {
        return qGray(img.pixel(int(xTwips / 20), int(yTwips / 20))) < 160;
    };
    EXPECT_TRUE(dark(a1.center().x(), a1.top()));
    EXPECT_TRUE(dark(a1.left(), a1.center().y()));
    EXPECT_TRUE(dark(a2.center().x(), a2.bottom()));
    EXPECT_FALSE(dark(a1.center().x(), a1.center().y()));
    EXPECT_NEAR(a1.top(), 720, 0.01);
    // The gap between the two graphs is the default vertical split of 400 twips, which this test
    // leaves unchanged.
    EXPECT_NEAR(a2.top(), a1.bottom() + 400, 0.01);
}
