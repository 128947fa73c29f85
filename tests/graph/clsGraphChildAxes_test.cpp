// The frame of a graph drawing: layout, buttons, grid, time and value axes,
// alarm and base lines, depth axes, and the drawings that fail.

#include "GraphDrawTest.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"

namespace {

constexpr QRgb kGreyPx = 0x808080;
constexpr QRgb kRedPx = 0xFF0000;
constexpr QRgb kLightRedPx = 0xFFCCCC;

class GraphAxesTest : public GraphDrawTest
{
protected:
    // Pixel columns / rows inside the plot area holding a grid line: grey
    // over at least a quarter of the plot's height / width.
    std::pair<int, int> gridLines() const
    {
        const clsArea &p = graph->PlotArea();
        const QRect in(px(p.X) + 2, px(p.Y) + 2, px(p.W) - 4, px(p.H) - 4);
        int columns = 0, lines = 0;
        for (int x = in.left(); x <= in.right(); ++x) {
            int n = 0;
            for (int y = in.top(); y <= in.bottom(); ++y)
                n += at(x, y) == kGreyPx;
            columns += n > in.height() / 4;
        }
        for (int y = in.top(); y <= in.bottom(); ++y) {
            int n = 0;
            for (int x = in.left(); x <= in.right(); ++x)
                n += at(x, y) == kGreyPx;
            lines += n > in.width() / 4;
        }
        return {columns, lines};
    }
    int count(const QString &word) const { return int(words.count(word)); }
    void depthGraph(qint32 tpl)
    {
        graph->setGraphTemplate(tpl);
        graph->setHouganMode(2);
        graph->setYScaleU(0);
        graph->setYScaleD(20);
        graph->setYScaleDiv1(1);
        graph->setYScaleDiv2(0.5);
        graph->setValuePerHougan(5);
    }
};

} // namespace

TEST_F(GraphAxesTest, TheLayoutComesFromTheMeasuringCharacterAtTheZoom)
{
    for (const float zoom : {1.0f, 0.5f}) {
        pic = std::make_unique<clsPictureSurface>(640, 460, 96, 96);
        graph->ProtGraph(*pic, 3, zoom);
        image = pic->Image();
        gSetGraphFont(*pic, zoom == 1 ? 10 : 5, false);
        const double t = 3 * pic->TextHeight("□");
        gSetGraphFont(*pic, zoom == 1 ? 8 : 4, false);
        const double r = 1.8 * pic->TextHeight("□");
        const double c = 12 * pic->TextWidth("□");
        const clsArea &p = graph->PlotArea();
        EXPECT_NEAR(p.X, 300 + c, 0.01) << zoom;
        EXPECT_NEAR(p.Y, 300 + t, 0.01) << zoom;
        EXPECT_NEAR(p.W, 9000 - c, 0.01) << zoom;
        EXPECT_NEAR(p.H, 6000 - t - 2 * r, 0.01) << zoom;
        // the frame: the column's right edge and the three row lines
        EXPECT_EQ(at(px(300 + c), 200), 0u) << zoom;
        EXPECT_EQ(at(320, px(300 + t)), 0u) << zoom;
        EXPECT_EQ(at(320, px(6300 - 2 * r)), 0u) << zoom;
        EXPECT_EQ(at(320, px(6300 - r)), 0u) << zoom;
    }
    EXPECT_EQ(gInkBox(image), QRect(QPoint(20, 20), QPoint(620, 420)));   // Area1's outline holds it all
}

TEST_F(GraphAxesTest, ScrollButtonsOnlyOnTheScreenForTheTimeTemplates)
{
    struct Case
    {
        qint32 tpl, mode;
        bool buttons;
    };
    const Case cases[] = {{1, 0, true}, {2, 0, true}, {2, 1, false}, {1, 3, false}, {3, 0, false}};
    graph->setValuePerHougan(1);
    for (const Case &c : cases) {
        graph->setGraphTemplate(c.tpl);
        draw(c.mode);
        const clsArea &p = graph->PlotArea();
        const QRect column(20, px(p.Y), px(p.X) - 21, px(p.H));
        EXPECT_EQ(has(rgb(0xFF0000), column), c.buttons) << c.tpl << " " << c.mode;
        if (c.buttons) {
            EXPECT_EQ(graph->BtnUpArea().X, 300);
            EXPECT_EQ(graph->BtnUpArea().Y, p.Y);
            EXPECT_NEAR(graph->BtnDownArea().YH(), p.YH(), 0.01);
        }
    }
    // drawings without buttons keep the last ones for the hit test
    EXPECT_TRUE(graph->BtnHitTest(400, graph->PlotArea().Y + 100));
}

TEST_F(GraphAxesTest, ValueTicksStepWithoutDriftAndNeverLoop)
{
    sensor->setFigureNum(1);
    struct Case
    {
        double u, div1;
        QStringList labels;
        QStringList absent;
    };
    const Case cases[] = {
        {10, 2, {"2.0", "4.0", "6.0", "8.0"}, {"0.0", "10.0"}},
        {0.8, 0.1, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}, {"0.0", "0.8"}},   // 7 x 0.1 sums to 0.7999...
        {10, 0, {}, {"0.0", "2.0", "10.0"}},
        {10, -1, {}, {"0.0", "9.0"}},
        {10, 0.0004, {}, {"0.0"}},   // rounds to no step
    };
    for (const Case &c : cases) {
        graph->setYScaleU(c.u);
        graph->setYScaleDiv1(c.div1);
        graph->setYScaleDiv2(c.div1 / 2);
        printedText();
        for (const QString &l : c.labels)
            EXPECT_EQ(count(l), 1) << c.u << " " << c.div1 << " " << l.toStdString();
        for (const QString &l : c.absent)
            EXPECT_EQ(count(l), 0) << c.u << " " << c.div1 << " " << l.toStdString();
        EXPECT_EQ(count("(mm)"), 1);
    }
    // minor ticks at every unit, majors and minors left of the column edge
    graph->setYScaleU(10);
    graph->setYScaleDiv1(2);
    graph->setYScaleDiv2(1);
    draw();
    const int edge = px(graph->PlotArea().X);
    for (int v = 1; v <= 9; ++v)
        EXPECT_TRUE(near(0, edge - 2, yOf(v))) << v;
    EXPECT_FALSE(near(0, edge - 2, yOf(1.5)));
}

TEST_F(GraphAxesTest, TimeTicksAndPeriodsByTheirUnits)
{
    struct Case
    {
        const char *unit;
        qint32 scale;
        QDateTime left, right;
        std::map<QString, int> counts;
    };
    const Case cases[] = {
        // 30 days: a day label every 2 days from L + 2 days, the months where they are wide enough
        {"d", 30, gDt(2024, 4, 11), gDt(2024, 5, 11),
         {{"13", 1}, {"29", 1}, {"01", 1}, {"09", 1}, {"12", 0}, {"11", 0}, {"04", 1}, {"05", 2}, {"日", 1}, {"月", 1}}},
        // 2 months: day ticks every 5 days restart in each month
        {"m", 2, gDt(2024, 4, 1), gDt(2024, 6, 1),
         {{"10", 2}, {"15", 2}, {"30", 2}, {"06", 0}, {"11", 0}, {"04", 1}, {"05", 3}, {"年", 0}}},
        // 48 hours: hour ticks every 4 hours, days below
        {"h", 48, gDt(2024, 5, 1, 6), gDt(2024, 5, 3, 6),
         {{"10", 2}, {"02", 3}, {"01", 1}, {"03", 1}, {"06", 1}, {"07", 0}, {"時", 1}, {"日", 1}}},
        // a day visible for one hour is too narrow for its label
        {"h", 48, gDt(2024, 5, 1, 23), gDt(2024, 5, 3, 23), {{"01", 0}, {"02", 1}, {"03", 3}, {"23", 1}}},
        // an unknown unit draws no time axis
        {"w", 10, gDt(2024, 5, 1), gDt(2024, 5, 11), {{"日", 0}, {"02", 0}}},
    };
    for (const Case &c : cases) {
        graph->setXTimeUnit(c.unit);
        graph->setXTimeScale(c.scale);
        graph->setXScaleL(c.left);
        graph->setXScaleR(c.right);
        printedText();
        for (const auto &[word, n] : c.counts)
            EXPECT_EQ(count(word), n) << c.unit << " " << word.toStdString();
    }
}

TEST_F(GraphAxesTest, GridLinesByMode)
{
    struct Case
    {
        qint32 tpl, mode, columns, lines;
    };
    const Case cases[] = {
        {1, 2, 19, 19},   // 20 x 20 cells
        {1, 1, 9, 4},     // at the day ticks and the major value ticks
        {3, 1, 9, 0},     // no horizontal lines on a depth axis
        {1, 0, 0, 0},
    };
    graph->setValuePerHougan(1);
    for (const Case &c : cases) {
        graph->setGraphTemplate(c.tpl);
        graph->setHouganMode(c.mode);
        if (c.tpl == 3) {
            graph->setYScaleU(0);
            graph->setYScaleD(10);
        }
        draw();
        EXPECT_EQ(gridLines(), std::make_pair(c.columns, c.lines)) << c.tpl << " " << c.mode;
    }
}

TEST_F(GraphAxesTest, AlarmLinesOnlyForLimitsTheDrawnChannelsShare)
{
    makeGraph(2);
    graph->setYScaleU(15);
    useLevels(3, 2);
    graph->setAlarmMode(2);
    struct Limits
    {
        std::vector<std::pair<double, double>> first, second;
        bool firstDrawn = true;
    };
    struct Case
    {
        const char *what;
        Limits limits;
        qint32 tpl;
        std::vector<std::pair<double, QRgb>> lines;   // value and colour
    };
    const Case cases[] = {
        {"shared, level 2", {{{7, 1}, {9, 0.5}}, {{7, 1}, {9, 0.5}}}, 1,
         {{7, kLightRedPx}, {1, kLightRedPx}, {9, kRedPx}, {0.5, kRedPx}}},
        {"upper 10 and 12", {{{10, 1}, {14, 0.5}}, {{12, 1}, {14, 0.5}}}, 1, {}},
        {"only the first has limits", {{{7, 1}, {9, 0.5}}, {}}, 1, {{7, kLightRedPx}, {9, kRedPx}}},
        {"the first drawn has none", {{}, {{7, 1}, {9, 0.5}}}, 1, {}},
        {"one unset in one channel", {{{7, 1}, {9, 0.5}}, {{7, 1}, {999999, 0.5}}}, 1, {}},
        {"upper unset, at U", {{{999999, 1}, {15, 0.5}}, {}}, 1, {{1, kLightRedPx}, {0.5, kRedPx}}},
        {"bar graph", {{{7, 1}, {9, 0.5}}, {}}, 2, {}},
        {"first channel not drawn", {{{2, 1}, {3, 0.5}}, {{7, 4}, {9, 6}}, false}, 1,
         {{7, kLightRedPx}, {4, kLightRedPx}, {9, kRedPx}, {6, kRedPx}}},
    };
    for (const Case &c : cases) {
        makeGraph(2);
        graph->setYScaleU(15);
        graph->setAlarmMode(2);
        graph->setGraphTemplate(c.tpl);
        graph->GraphUseChs().Item(1)->setIsUse(c.limits.firstDrawn);
        if (!c.limits.first.empty())
            sensor->addLimits(1, {c.limits.first[0], c.limits.first[1]}, 2);
        if (!c.limits.second.empty())
            sensor->addLimits(2, {c.limits.second[0], c.limits.second[1]}, 2);
        draw();
        const clsArea &p = graph->PlotArea();
        const QRect plot(px(p.X) + 1, px(p.Y) + 1, px(p.W) - 2, px(p.H) - 2);
        const int mid = px(p.X + p.W * 0.7);
        for (const auto &[value, colour] : c.lines)
            EXPECT_TRUE(near(colour, mid, yOf(value))) << c.what << " " << value;
        if (c.lines.empty()) {
            EXPECT_FALSE(has(kRedPx, plot) || has(kLightRedPx, plot)) << c.what;
        }
        if (!c.lines.empty() && c.lines.size() < 4) {   // an unset limit or one on the edge draws nothing
            EXPECT_FALSE(has(kRedPx, QRect(plot.left(), px(p.Y) - 2, plot.width(), 5))) << c.what;
        }
    }

    // the labels: with their level in the stepped modes, plain in mode 0
    makeGraph(1);
    sensor->addLimits(1, {{7, 1}, {9, 0.5}}, 1);
    graph->setAlarmMode(2);
    const QString stepped = printedText();
    EXPECT_TRUE(stepped.contains("ﾚﾍﾞﾙ1上限")) << stepped.toStdString();
    EXPECT_TRUE(stepped.contains("ﾚﾍﾞﾙ2下限"));
    EXPECT_EQ(count("上限"), 2);
    useLevels(2, 0);
    makeGraph(1);
    sensor->addLimits(1, {{7, 1}}, 1);
    printedText();
    EXPECT_EQ(count("上限"), 1);
    EXPECT_EQ(count("下限"), 1);
    EXPECT_EQ(count("ﾚﾍﾞﾙ1"), 0);
    // switched off by the page
    graph->setAlarmLineEnabled(false);
    printedText();
    EXPECT_EQ(count("上限"), 0);
}

TEST_F(GraphAxesTest, BaseLinesInTheirColoursCoverAlarmLines)
{
    sensor->addLimits(1, {{7, 1}}, 1);
    for (const auto &[value, name] : {std::pair{7.0, "基準線A"}, {4.0, "基準線B"}, {12.0, "外"}}) {
        clsBaseLine *b = graph->BaseLines().Add();
        b->setValue(value);
        b->setName(name);
        b->setColor(kGreen);
    }
    for (const qint32 tpl : {1, 2}) {
        graph->setGraphTemplate(tpl);
        draw();
        const int mid = px(graph->PlotArea().X + graph->PlotArea().W * 0.7);
        EXPECT_TRUE(near(rgb(kGreen), mid, yOf(7))) << tpl;
        EXPECT_FALSE(near(kRedPx, mid, yOf(7))) << tpl;
        EXPECT_TRUE(near(rgb(kGreen), mid, yOf(4))) << tpl;
        printedText();
        EXPECT_EQ(count("基準線A"), 1);
        EXPECT_EQ(count("基準線B"), 1);
        EXPECT_EQ(count("外"), 0);   // above U
    }
}

TEST_F(GraphAxesTest, DepthAxesWithTheirRulersAndChannelBaselines)
{
    makeGraph(3);
    sensor->setFigureNum(2);
    for (const qint32 tpl : {3, 4}) {
        depthGraph(tpl);
        printedText();
        for (int z = 1; z <= 19; ++z)
            EXPECT_EQ(count(gFormatFixed(z, 2)), z == 5 || (z == 10 && tpl == 3) ? 2 : 1) << tpl << " " << z;
        EXPECT_EQ(count("0.00"), tpl == 3 ? 1 : 0);   // only the ruler's zero
        EXPECT_EQ(count("20.00"), 0);
        EXPECT_EQ(count("深"), 1);
        EXPECT_EQ(count("度"), 1);
        EXPECT_EQ(count("(m)"), 1);
        EXPECT_EQ(count("(mm)"), 1);
        EXPECT_EQ(count("(-)"), tpl == 4 ? 1 : 0);
        EXPECT_EQ(count("(+)"), tpl == 4 ? 1 : 0);
        EXPECT_EQ(count("5.00"), 2);   // the tick, and the ruler's cell value
    }

    // the baselines at the points' depths, cumulative ones on request
    sensor->Parts()->Item(2)->setDepthMode(1);
    sensor->Parts()->Item(2)->setParam1(0.5);
    for (const bool ruiseki : {false, true}) {
        graph->setIsUseRuiseki(ruiseki);
        draw();
        const clsArea &p = graph->PlotArea();
        EXPECT_NEAR(graph->TwipsPerDepth(), p.H / 20, 1e-3);
        EXPECT_NEAR(graph->GraphUseChs().Item(1)->YOffset, p.Y + 1.5 * p.H / 20, 0.01);
        EXPECT_NEAR(graph->GraphUseChs().Item(2)->YOffset, p.Y + (ruiseki ? 2.5 : 3) * p.H / 20, 0.01);
        EXPECT_NEAR(graph->TwipsPerValue(), p.W / 20 / 5, 1e-3);   // a cell of 20 across stands for 5
    }
    // without the cell grid the cells still divide the plot area
    depthGraph(3);
    graph->setHouganMode(1);
    graph->setHouganDivY(10);
    draw();
    EXPECT_NEAR(graph->TwipsPerValue(), graph->PlotArea().H / 10 / 5, 1e-3);
}

TEST_F(GraphAxesTest, ZeroSpansFailTheDrawingAndTheSensorKeepsItsFlags)
{
    struct Case
    {
        const char *what;
        std::function<void(clsGraphChild &)> set;
    };
    const Case cases[] = {
        {"U = D", [](clsGraphChild &g) { g.setYScaleD(10); }},
        {"L = R", [](clsGraphChild &g) { g.setXScaleR(g.XScaleL()); }},
        {"no columns", [](clsGraphChild &g) { g.setHouganMode(2); g.setHouganDivX(0); }},
        {"no rows", [](clsGraphChild &g) { g.setHouganMode(2); g.setHouganDivY(0); }},
        {"depth U = D", [](clsGraphChild &g) { g.setGraphTemplate(3); g.setValuePerHougan(1); g.setYScaleU(0); g.setYScaleD(0); }},
        {"trace value per cell", [](clsGraphChild &g) { g.setGraphTemplate(3); g.setValuePerHougan(0); }},
        {"profile value per cell", [](clsGraphChild &g) { g.setGraphTemplate(4); g.setValuePerHougan(0); }},
        {"trace rows", [](clsGraphChild &g) { g.setGraphTemplate(3); g.setValuePerHougan(1); g.setHouganDivY(0); }},
        {"profile columns", [](clsGraphChild &g) { g.setGraphTemplate(4); g.setValuePerHougan(1); g.setHouganDivX(0); }},
        {"channel without point", [](clsGraphChild &g) { g.setGraphTemplate(3); g.setValuePerHougan(1); g.GraphUseChs().Add(); }},
    };
    row("2024/05/02 00:00,5");
    for (const Case &c : cases) {
        makeGraph(1);
        sensor->setIsUseStartValue(false);
        sensor->setIsUseRuiseki(true);
        sensor->setIsUseAltitude(true);
        graph->setIsUseStartValue(true);
        c.set(*graph);
        EXPECT_THROW(draw(), KvError) << c.what;
        EXPECT_FALSE(sensor->IsUseStartValue()) << c.what;
        EXPECT_TRUE(sensor->IsUseRuiseki()) << c.what;
        EXPECT_TRUE(sensor->IsUseAltitude()) << c.what;
    }
    // cells that the drawing does not use may be 0
    makeGraph(1);
    graph->setHouganDivX(0);
    graph->setHouganDivY(0);
    EXPECT_NO_THROW(draw());
}

TEST_F(GraphAxesTest, CloseLimitLabelsStandApartBesideTheirLinesOverAClearedGrid)
{
    // Level 1 and level 2 upper limits closer than a label's height.
    useLevels(3, 2);
    makeGraph(1);
    graph->setAlarmMode(2);
    graph->setHouganMode(2);
    sensor->addLimits(1, {{4.8, 1}, {5.0, 0.5}}, 2);
    const QImage without = [&] {
        graph->setAlarmLineEnabled(false);
        return draw();
    }();
    graph->setAlarmLineEnabled(true);
    draw();

    const std::vector<QRectF> &boxes = graph->LineLabelBoxes();
    ASSERT_EQ(boxes.size(), 4u);   // level 1 upper, lower; level 2 upper, lower
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
    // Each stays beside its own line: an upper limit's just above it, a
    // lower limit's just below; the later upper one moved right of the first.
    const auto lineY = [&](double v) { return graph->PlotArea().Y + (graph->YScaleU() - v) * graph->TwipsPerValue(); };
    const double values[] = {4.8, 1, 5.0, 0.5};
    for (size_t i = 0; i < 4; ++i) {
        const double off = 0.2 * boxes[i].height();
        const double edge = i % 2 == 0 ? boxes[i].bottom() + off : boxes[i].top() - off;
        EXPECT_NEAR(edge, lineY(values[i]), 1) << i;
    }
    EXPECT_GT(boxes[2].left(), boxes[0].right());

    // No grid line runs through a label: of the grid's dots under a label
    // only the few that its text's own grey edges happen to meet stay.
    for (const QRectF &b : boxes) {
        const QRect inside(px(b.left()) + 1, px(b.top()) + 1, px(b.width()) - 2, px(b.height()) - 2);
        int grid = 0, left = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if ((without.pixel(x, y) & 0xFFFFFF) == kGreyPx) {
                    ++grid;
                    left += at(x, y) == kGreyPx;
                }
        EXPECT_GT(grid, 0);
        EXPECT_LT(left * 4, grid) << left << " of " << grid;
    }
    // Only the lines and their labels differ from the graph without them.
    const auto explained = [&](int x, int y) {
        for (const QRectF &b : boxes)
            if (QRect(px(b.left()) - 1, px(b.top()) - 1, px(b.width()) + 3, px(b.height()) + 3).contains(x, y))
                return true;
        for (const double v : values)
            if (std::abs(y - yOf(v)) <= 2)
                return true;
        return false;
    };
    int unexplained = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != without.pixel(x, y) && !explained(x, y))
                ++unexplained;
    EXPECT_EQ(unexplained, 0);

    // The printed page places them the same way.
    const QString printed = printedText();
    EXPECT_TRUE(printed.contains("ﾚﾍﾞﾙ1上限")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("ﾚﾍﾞﾙ2上限"));
    const std::vector<QRectF> &onPaper = graph->LineLabelBoxes();
    ASSERT_EQ(onPaper.size(), 4u);
    EXPECT_FALSE(onPaper[0].intersects(onPaper[2]));
    EXPECT_GT(onPaper[2].left(), onPaper[0].right());
}
