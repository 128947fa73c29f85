// The plot pass of a graph drawing (lines, bars, depth traces, profiles,
// end labels, progress), its thinned paths, and the answers to the mouse.

#include "GraphDrawTest.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "graph/clsLabelControl.h"
#include "graph/clsLineControl.h"
#include "graph/clsPlotPaths.h"
#include "model/clsExtractData.h"

#include <functional>
#include <random>

namespace {

class GraphPlotTest : public GraphDrawTest
{
protected:
    QDateTime day(double d) const { return gDt(2024, 5, 1).addSecs(qint64(d * 86400)); }
    void rowAt(double d, const QString &values) { row(gDateTimeToText(day(d)) + "," + values); }
    QRgb blue() const { return rgb(kBlue); }
    // The printed page's text, its wave dash as the title writes it.
    QString printed() { return printedText().replace(QChar(0x301C), QChar(0xFF5E)); }
    // The plot area's pixels, its frame left out.
    QRect plotPixels() const
    {
        const clsArea &p = graph->PlotArea();
        return QRect(px(p.X) + 2, px(p.Y) + 2, px(p.W) - 4, px(p.H) - 4);
    }
};

struct Controls : clsLineControl, clsLabelControl
{
    void setPoints(float a, float b, float c, float d) override { points.append({a, b, c, d}); }
    float Width() const override { return 900; }
    float Height() const override { return 250; }
    void Move(float left, float top) override { moved.append({left, top}); }
    void setCaption(const QString &text) override { captions.append(text); }
    QList<QList<float>> points;
    QList<QList<float>> moved;
    QStringList captions;
};

} // namespace

TEST_F(GraphPlotTest, LinesLieAtTheirValuesClipAtTheEdgesAndBreakAtErrors)
{
    // 5, 5, above U, 5, #ERR, 5, 5, above U, below D
    const char *values[] = {"5", "5", "15", "5", "#ERR", "5", "5", "15", "-5"};
    for (int d = 0; d < 9; ++d)
        rowAt(d + 1, values[d]);
    draw();
    const int y5 = yOf(5);
    const int mid12 = (xOf(day(1)) + xOf(day(2))) / 2;
    EXPECT_TRUE(near(blue(), mid12, y5));
    // two pixels thick (30 twips)
    int thick = 0;
    for (int y = y5 - 4; y <= y5 + 4; ++y)
        thick += at(mid12, y) == blue();
    EXPECT_EQ(thick, 2);

    // up to the top edge and back at the interpolated x, nothing along it
    const double x2 = xOf(day(2)), x3 = xOf(day(3)), x4 = xOf(day(4));
    EXPECT_TRUE(near(blue(), int(x2 + (x3 - x2) * 0.25 + 0.5), yOf(7.5)));
    EXPECT_TRUE(near(blue(), int(x3 + (x4 - x3) * 0.75 + 0.5), yOf(7.5)));
    const int top = px(graph->PlotArea().Y);
    EXPECT_FALSE(has(blue(), QRect(int(x2 + (x3 - x2) * 0.5) + 3, top + 1, int((x3 - x2) - 6), 3)));
    EXPECT_FALSE(has(blue(), QRect(0, 0, 640, top - 1)));   // never above the plot

    // a gap around the error: nothing between day 4 and day 6
    EXPECT_FALSE(has(blue(), QRect(xOf(day(4)) + 3, y5 - 3, xOf(day(6)) - xOf(day(4)) - 6, 7)));
    EXPECT_TRUE(near(blue(), (xOf(day(6)) + xOf(day(7))) / 2, y5));

    // from above U straight to below D: nothing in between
    const QRect p = plotPixels();
    EXPECT_FALSE(has(blue(), QRect(xOf(day(8)) + 2, p.top(), xOf(day(9)) - xOf(day(8)) - 4, p.height())));
}

TEST_F(GraphPlotTest, AQuotedDateTimeIsPlottedAsItsDate)
{
    row("\"2024/05/02 00:00\",5");
    row("\"2024/05/03 00:00\",5");
    draw();
    EXPECT_TRUE(near(blue(), (xOf(day(1)) + xOf(day(2))) / 2, yOf(5)));
}

TEST_F(GraphPlotTest, APrintedLineIsTwentyTwipsWide)
{
    rowAt(1, "5");
    rowAt(9, "5");
    TestDataDir out;
    const QString path = out.file("line.pdf");
    {
        const auto writer = gA4Writer(path, 600);
        clsPrinterSurface printer(*writer);
        graph->ProtGraph(printer, 2, 1);
        printer.EndDoc();
    }
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    ASSERT_TRUE(doc);
    const QImage page = doc->page(0)->renderToImage(288, 288);   // 5 twips a pixel
    const int x = int((graph->PlotArea().X + graph->TwipsPerMinute() * 1440 * 5) / 5);
    const int y = int((graph->PlotArea().Y + 5 * graph->TwipsPerValue()) / 5);
    int thick = 0;
    for (int r = y - 10; r <= y + 10; ++r)
        thick += qBlue(page.pixel(x, r)) > 200 && qRed(page.pixel(x, r)) < 100;
    EXPECT_EQ(thick, 4);
}

TEST_F(GraphPlotTest, TheGraphsDisplayFlagsApplyWhileItDraws)
{
    sensor->Parts()->Item(1)->setStartJitu(2);
    sensor->setIsUseStartValue(false);
    rowAt(1, "7");
    rowAt(2, "7");
    draw();
    const int mid = (xOf(day(1)) + xOf(day(2))) / 2;
    EXPECT_TRUE(near(blue(), mid, yOf(5)));       // 7 less its start value
    EXPECT_FALSE(sensor->IsUseStartValue());
    graph->setIsUseStartValue(false);
    sensor->setIsUseStartValue(true);
    draw();
    EXPECT_TRUE(near(blue(), mid, yOf(7)));
    EXPECT_TRUE(sensor->IsUseStartValue());
}

TEST_F(GraphPlotTest, PointsAreParsedOncePerBufferAndDisplayOption)
{
    sensor->Parts()->Item(1)->setStartJitu(0);
    rowAt(1, "7");
    rowAt(2, "7");
    rowAt(8, "7");
    draw();
    const int mid = (xOf(day(1)) + xOf(day(2))) / 2;
    draw();
    graph->setXScaleL(gDt(2024, 5, 2));   // another window reads the same points
    draw();
    graph->setXScaleL(gDt(2024, 5, 1));
    EXPECT_EQ(graph->PlotPoints().ParseCount(), 1);
    struct Change
    {
        const char *what;
        std::function<void()> apply;
        double value;   // where the line between day 1 and 2 lies afterwards
    };
    const Change changes[] = {
        {"start value", [&] { sensor->Parts()->Item(1)->setStartJitu(2); }, 5},
        {"display option", [&] { graph->setIsUseStartValue(false); }, 7},
        {"row text", [&] { rows.setRowText(1, gDateTimeToText(day(1)) + ",3"); }, 5},
        {"added row", [&] { rowAt(9, "1"); }, 5},
    };
    qint32 parses = 1;
    for (const Change &c : changes) {
        c.apply();
        draw();
        EXPECT_EQ(graph->PlotPoints().ParseCount(), ++parses) << c.what;
        EXPECT_TRUE(near(blue(), mid, yOf(c.value))) << c.what;
    }
}

TEST_F(GraphPlotTest, RowsOutOfTimeOrderAreStillDrawnInTheirOrder)
{
    rowAt(4, "5");
    rowAt(2, "5");
    rowAt(-1, "5");   // before L: not drawn
    rowAt(6, "5");
    draw();
    EXPECT_TRUE(near(blue(), (xOf(day(2)) + xOf(day(4))) / 2, yOf(5)));
    EXPECT_TRUE(near(blue(), (xOf(day(2)) + xOf(day(6))) / 2, yOf(5)));   // back across the window
    EXPECT_FALSE(has(blue(), QRect(xOf(day(0)) + 3, yOf(5) - 3, xOf(day(2)) - xOf(day(0)) - 6, 7)));
}

TEST_F(GraphPlotTest, BarsCoverTheHourBeforeTheirRowAndAreNotClipped)
{
    graph->setGraphTemplate(2);
    graph->setXTimeScale(1);
    graph->setXScaleR(gDt(2024, 5, 2));
    graph->setXBarWidth(60);
    const char *values[] = {"3", "4", "0", "11.5", "-2", "5"};
    for (int h = 0; h < 6; ++h)
        row(gDateTimeToText(gDt(2024, 5, 1, h)) + "," + values[h]);
    draw();
    const auto x = [&](int h) { return xOf(gDt(2024, 5, 1, h)); };
    // the 01:00 bar spans 00:00 to 01:00 up to 4
    EXPECT_TRUE(near(blue(), (x(0) + x(1)) / 2, yOf(4)));
    EXPECT_TRUE(near(blue(), x(0), yOf(2)));
    EXPECT_FALSE(has(blue(), QRect(x(0) + 2, yOf(4.5) - 2, x(1) - x(0) - 4, 4)));
    // a 0 draws no bar: the hour before 02:00 is empty
    EXPECT_TRUE(gInkBox(image, qRgb(255, 255, 255), QRect(x(1) + 3, plotPixels().top(), x(2) - x(1) - 6,
                                                          plotPixels().height()))
                    .isNull());
    // above U into the title band, below D into the time rows
    EXPECT_TRUE(near(blue(), (x(2) + x(3)) / 2, yOf(11.5)));
    EXPECT_LT(yOf(11.5), px(graph->PlotArea().Y));
    EXPECT_TRUE(near(blue(), x(4), yOf(-1)));
    EXPECT_GT(yOf(-1), px(graph->PlotArea().YH()));

    // the first bar's left edge starts the date line; 00:00 itself is not plotted
    EXPECT_TRUE(printed().contains("2024/05/0100:00～2024/05/0105:00")) << printed().toStdString();
    EXPECT_EQ(graph->Extract().RangeStart(), gDt(2024, 5, 1, 1));

    // without a row in the window only the title is printed
    graph->setXScaleL(gDt(2024, 6, 1));
    graph->setXScaleR(gDt(2024, 6, 2));
    graph->setTitle("雨量");
    const QString titleOnly = printed();
    EXPECT_TRUE(titleOnly.contains("雨量"));
    EXPECT_FALSE(titleOnly.contains("～"));
}

TEST_F(GraphPlotTest, TheFilterKeepsTheDrawnRangeByTemplate)
{
    graph->setValuePerHougan(1);
    graph->setXBarWidth(30);
    struct Case
    {
        qint32 tpl;
        QDateTime from, to;
    };
    const Case cases[] = {
        {1, gDt(2024, 5, 1), gDt(2024, 5, 11)},
        {2, gDt(2024, 5, 1, 0, 30), gDt(2024, 5, 11)},
        {3, gDt(2024, 5, 1), gDt(2024, 5, 11)},
        {4, gDt(2024, 5, 1, 0, 1), gDt(2024, 5, 10, 23, 59)},
    };
    for (const Case &c : cases) {
        graph->setGraphTemplate(c.tpl);
        graph->setYScaleU(c.tpl > 2 ? 0 : 10);
        graph->setYScaleD(c.tpl > 2 ? 10 : 0);
        draw();
        EXPECT_TRUE(graph->Extract().IsUseRange());
        EXPECT_EQ(graph->Extract().RangeStart(), c.from) << c.tpl;
        EXPECT_EQ(graph->Extract().RangeEnd(), c.to) << c.tpl;
    }
}

TEST_F(GraphPlotTest, DepthTracesStartWithALeaderAtTheirFirstValueInside)
{
    makeGraph(2);
    graph->setGraphTemplate(3);
    graph->setHouganMode(2);
    graph->setYScaleU(0);
    graph->setYScaleD(6);
    graph->setValuePerHougan(1);
    graph->GraphUseChs().Item(2)->setLineColor(kGreen);
    // point 1 at 1.5 m starts far above the plot and breaks; point 2 at 3 m starts inside
    rowAt(1, "30,0");
    rowAt(2, "#ERR,0");
    rowAt(3, "0,0");
    rowAt(4, "0,#ERR");
    rowAt(5, "0,0");
    draw();
    const clsArea &p = graph->PlotArea();
    const double leaderX = p.X - (p.X - graph->Area1().X) / 4;
    const float y1 = graph->GraphUseChs().Item(1)->YOffset;
    // one leader each, from a quarter of the label column to the first value inside
    EXPECT_TRUE(near(blue(), px(leaderX) + 1, px(y1)));
    EXPECT_TRUE(near(rgb(kGreen), px(leaderX) + 1, px(graph->GraphUseChs().Item(2)->YOffset)));
    // nothing of point 1 before day 3, a trace at its baseline after
    const int top = plotPixels().top();
    EXPECT_FALSE(has(blue(), QRect(px(p.X) + 2, top, xOf(day(3)) - px(p.X) - 12, px(y1) - 10 - top)));
    EXPECT_TRUE(near(blue(), (xOf(day(3)) + xOf(day(4))) / 2, px(y1)));
    // point 2 breaks at its error
    const int y2 = px(graph->GraphUseChs().Item(2)->YOffset);
    EXPECT_TRUE(near(rgb(kGreen), (xOf(day(2)) + xOf(day(3))) / 2, y2));
    EXPECT_FALSE(has(rgb(kGreen), QRect(xOf(day(4)) + 3, y2 - 3, xOf(day(5)) - xOf(day(4)) - 6, 7)));
}

TEST_F(GraphPlotTest, ProfilesJoinTheirPointsAndDropToTheAxis)
{
    makeGraph(3);
    graph->setGraphTemplate(4);
    graph->setHouganMode(2);
    graph->setYScaleU(0);
    graph->setYScaleD(6);
    graph->setValuePerHougan(1);
    graph->setIsUseLastDepth(true);
    sensor->Parts()->Item(3)->setParam1(1);   // 1 m below the last point
    graph->GraphUseChs().Item(2)->setLineColor(kGreen);   // the first channel's colour draws
    rowAt(0, "1,1,1");       // at L: not plotted
    rowAt(3, "0,0,0");
    rowAt(6, "0,#ERR,0");    // broken: no joins, no end lines
    rowAt(10, "-1,-1,-1");   // at R: not plotted
    draw();
    const QRect p = plotPixels();
    const float y1 = graph->GraphUseChs().Item(1)->YOffset, y3 = graph->GraphUseChs().Item(3)->YOffset;
    const int x3 = xOf(day(3));
    EXPECT_TRUE(near(blue(), x3, px((y1 + y3) / 2)));                          // the joins
    EXPECT_TRUE(near(blue(), x3, px(y3 + graph->TwipsPerDepth() * 0.5)));      // down to the last depth
    EXPECT_TRUE(near(blue(), x3, p.bottom()));                                 // and the drop line
    EXPECT_FALSE(has(rgb(kGreen), p));
    const int x6 = xOf(day(6));
    EXPECT_FALSE(has(blue(), QRect(x6 - 3, p.top(), 7, p.height())));
    // rows exactly at L and R are left out
    const int tpv = px(graph->TwipsPerValue());
    EXPECT_FALSE(has(blue(), QRect(xOf(day(0)) + tpv - 2, p.top(), 5, p.height())));
    EXPECT_FALSE(has(blue(), QRect(xOf(day(10)) - tpv - 2, p.top(), 5, p.height())));
}

TEST_F(GraphPlotTest, EndLabelsNameTheChannelsThatHadAValue)
{
    struct Case
    {
        qint32 points;
        const char *values;
        bool ruiseki;
        QStringList labels, absent;
    };
    const Case cases[] = {
        {2, "5,#ERR", false, {"1.5m"}, {"3m"}},
        {2, "5,6", true, {"1m", "2.5m"}, {"1.5m", "3m"}},
        {1, "5", false, {}, {"1.5m", "1m"}},
        {2, "15,6", false, {"3m"}, {"1.5m"}},   // a last value above the plot is not labelled
    };
    for (const Case &c : cases) {
        rows.Clear();
        makeGraph(c.points);
        for (clsSensorPart *part : *sensor->Parts()) {
            part->setDepthMode(1);
            part->setParam1(0.5);
        }
        graph->setIsUseRuiseki(c.ruiseki);
        rowAt(2, "5,5");
        draw();   // positions of an earlier pass do not count
        rows.Clear();
        rowAt(2, c.values);
        rowAt(3, c.values);
        printedText();
        for (const QString &l : c.labels)
            EXPECT_TRUE(words.contains(l)) << c.values << " " << l.toStdString();
        for (const QString &l : c.absent)
            EXPECT_FALSE(words.contains(l)) << c.values << " " << l.toStdString();
    }
}

TEST_F(GraphPlotTest, ProgressCountsEveryRowAndReportsEveryTenthDate)
{
    for (int i = 1; i <= 35; ++i)
        row(i == 10 ? "no date,1" : gDateTimeToText(gDt(2024, 4, 1).addDays(i)) + ",1");   // most before L
    std::vector<qint32> status;
    qint32 started = -1;
    QObject::connect(graph.get(), &clsGraphChild::ProtStart, [&](clsGraphChild *, qint32 n) { started = n; });
    QObject::connect(graph.get(), &clsGraphChild::ProtStatus, [&](clsGraphChild *g, qint32 n) {
        EXPECT_EQ(g, graph.get());
        status.push_back(n);
    });
    draw();
    EXPECT_EQ(started, 35);
    EXPECT_EQ(status, (std::vector<qint32>{20, 30}));
}

TEST_F(GraphPlotTest, ThinnedPathsDrawTheSamePixels)
{
    makeGraph(3);
    graph->setYScaleU(12);
    graph->setYScaleD(-12);
    graph->GraphUseChs().Item(2)->setLineColor(0x0000FF);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    for (int i = 0; i < 14400; ++i) {   // a row a minute: 24 rows to a pixel column
        QStringList cells;
        for (int c = 0; c < 3; ++c) {
            // waves that cross each other and both edges, with breaks
            const double v = (c - 1) * 6 + 10 * std::sin(i / 400.0 + c) + noise(rng);
            cells << ((i % 997) < 3 && c == 1 ? QString("#ERR") : gDoubleToText(v));
        }
        row(gDateTimeToText(gDt(2024, 5, 1).addSecs(i * 60)) + "," + cells.join(","));
    }
    graph->setXScaleR(gDt(2024, 5, 11));
    clsPlotPaths::setThinningEnabled(false);
    const QImage full = draw().copy();
    clsPlotPaths::setThinningEnabled(true);
    const QImage thin = draw().copy();
    int differ = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            differ += full.pixel(x, y) != thin.pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(gInkBox(thin, qRgb(255, 255, 255), plotPixels()).width(), plotPixels().width());   // lines all along
}

TEST_F(GraphPlotTest, HitTestsAndTheCrossHairReadTheLastDrawing)
{
    graph->setYScaleD(-10);
    sensor->setFigureNum(1);
    draw();
    const clsArea &p = graph->PlotArea();
    EXPECT_TRUE(graph->GraphAreaHitTest(p.X + 1, p.YC()));
    EXPECT_FALSE(graph->GraphAreaHitTest(p.X, p.YC()));
    EXPECT_FALSE(graph->GraphAreaHitTest(p.XC(), p.YH()));

    Controls h, v, lx, ly;
    const float x = float(p.X + graph->TwipsPerMinute() * 90.4);
    graph->GraphAreaMouseMove(x, p.YH(), h, v, lx, ly);
    EXPECT_EQ(ly.captions, QStringList{"-10.0"});            // the bottom edge reads D
    EXPECT_EQ(lx.captions, QStringList{"2024/05/01 01:30"});   // to the nearer minute
    EXPECT_EQ(h.points.value(0), (QList<float>{p.X, p.YH(), p.XW(), p.YH()}));
    EXPECT_EQ(v.points.value(0), (QList<float>{x, p.Y, x, p.YH()}));
    EXPECT_EQ(ly.moved.value(0), (QList<float>{p.X + 100, p.YH() - 250 - 100}));
    EXPECT_EQ(lx.moved.value(0), (QList<float>{x - 900 - 100, p.YH() - 250 - 100}));

    graph->GraphAreaMouseMove(float(p.X + graph->TwipsPerMinute() * 90.6), p.Y, h, v, lx, ly);
    EXPECT_EQ(ly.captions.value(1), "10.0");                 // the top edge reads U
    EXPECT_EQ(lx.captions.value(1), "2024/05/01 01:31");
}
