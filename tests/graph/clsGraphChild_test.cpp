/*
 * Checks how a graph's settings go to and from its ini section, how its channels are rebuilt from
 * its sensor, and what a scroll click or a drawing does. The fixture gives each of its tests a
 * fresh graph with index 2, a three-point sensor and a fixed clock. A load takes the scalar keys
 * first, then the channels, then the extract filter, and stops at the first failure, so several
 * tests tell from the fields left unchanged how far it got. Failed loads and saves return false
 * and leave a line in the debug log, while drawing without data throws.
 */
#include "graph/clsGraphChild.h"

#include "core/KvError.h"

#include "graph/clsPictureSurface.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLines.h"
#include "model/clsExtractData.h"

#include "DataDirTest.h"
#include "InkBox.h"
#include "clsSensorTest.h"


namespace {

// Times are built in UTC, so an expected value cannot shift with the time zone of the machine or
// fall into a daylight saving gap.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

class GraphChildTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // The clock has to be fixed before the graph is made, because the constructor takes both
        // ends of the time axis from it. Set later, the axis would hold the real time and the
        // default checks would fail.
        gSetGraphClock([] { return dt(2024, 5, 10, 14, 23, 45); });
        graph = std::make_unique<clsGraphChild>();
        graph->setIndex(2);
        graph->setSensor(&sensor);
    }
    void TearDown() override
    {
        // The clock is global to the process. Without this reset the fixed time would carry over
        // into whatever test runs next.
        gSetGraphClock({});
        DataDirTest::TearDown();
    }


    // The graph is handed a pointer to this sensor. Members are destroyed in reverse order, so
    // keeping the sensor above the graph makes it outlive the graph.
    clsSensorTest sensor{clsSensorTest::Layout{99, "テスト計", 3, 1, false}};
    std::unique_ptr<clsGraphChild> graph;
};

} // namespace

TEST_F(GraphChildTest, DefaultsAndAnEmptySectionRebuildTheChannelsOnly)
{
    const clsGraphChild &g = *graph;
    EXPECT_EQ(g.DataType(), 1);
    EXPECT_EQ(g.GraphType(), 1);
    EXPECT_EQ(g.GraphTemplate(), 1);
    EXPECT_EQ(g.HeightPercent(), 100);
    EXPECT_TRUE(g.IsUseStartValue());
    EXPECT_FALSE(g.IsUseRuiseki() || g.IsUseLastDepth() || g.IsUseAltitude() || g.YScaleZeroFixed());
    EXPECT_TRUE(g.AlarmLineEnabled());
    EXPECT_EQ(g.YScaleU(), 10);
    EXPECT_EQ(g.YScaleD(), 0);
    EXPECT_EQ(g.YScaleDiv1(), 2);
    EXPECT_EQ(g.YScaleDiv2(), 1);
    EXPECT_EQ(g.XScaleR(), dt(2024, 5, 10, 14, 23, 45));   // the creation time
    EXPECT_EQ(g.XScaleL(), dt(2024, 5, 10, 14, 23, 45));
    EXPECT_EQ(g.XTimeScale(), 30);
    EXPECT_EQ(g.XTimeUnit(), "d");
    EXPECT_EQ(g.XBarWidth(), 60);
    EXPECT_EQ(g.HouganMode(), 1);
    EXPECT_EQ(g.HouganDivX(), 20);
    EXPECT_EQ(g.ValuePerHougan(), 0);
    EXPECT_EQ(g.GraphUseChs().Count(), 0);
    EXPECT_EQ(g.Area1().W, 0);

    // The graph's own section is present but empty, and the filled one belongs to index 1. If the
    // load picked the wrong section, YScaleU would become 99 and channel 1 would be switched off.
    dir.writeCp932("g.ini", "[GraphChild2]\r\n[GraphChild1]\r\nYScaleU=99\r\nNUM1-IsUse=0\r\n");
    // 7 differs from both the default 10 and the 99 in the other section, so the check after the
    // load shows that a missing key keeps the present value.
    graph->setYScaleU(7);
    ASSERT_TRUE(graph->LoadParameter(dir.file("g.ini")));
    EXPECT_EQ(graph->YScaleU(), 7);
    ASSERT_EQ(graph->GraphUseChs().Count(), 3);
    for (const clsGraphUseCh *ch : graph->GraphUseChs()) {
        EXPECT_TRUE(ch->IsUse());
        EXPECT_EQ(ch->LineColor(), 16711680);
    }
    EXPECT_EQ(graph->GraphUseChs().Item(3)->Index(), 3);
    // Channels count from 1, so with three of them both 4 and 0 are out of range and give a null
    // pointer, not an error.
    EXPECT_EQ(graph->GraphUseChs().Item(4), nullptr);
    EXPECT_EQ(graph->GraphUseChs().Item(0), nullptr);
}

TEST_F(GraphChildTest, SavesEveryKeyInItsOrderAndReadsItBack)
{
    graph->setYScaleU(12.5);
    graph->setYScaleD(-2.5);
    graph->setYScaleDiv1(0.5);
    graph->setYScaleZeroFixed(true);
    graph->setXBarWidth(1440);
    graph->setHouganMode(2);
    graph->setHouganDivX(8);
    graph->setValuePerHougan(1000);
    graph->setIsUseRuiseki(true);
    graph->setGraphTemplate(3);
    graph->setDataType(2);
    graph->setTitle("孔内傾斜計\r\n経時変化");
    graph->setHeightPercent(33.3);
    // Two channels are added by hand although the sensor has three points. The save writes keys
    // for these two, and the load further down must fill up the third with its defaults.
    graph->GraphUseChs().Add()->setIsUse(false);
    graph->GraphUseChs().Add()->setLineColor(255);
    graph->BaseLines().Add()->setValue(4.5);
    graph->Extract().setIsUseRange(true);
    graph->Extract().setRangeStart(dt(2024, 4, 1, 0, 0));
    graph->Extract().setRangeEnd(dt(2024, 5, 1, 12, 30));
    graph->Extract().setInterval(120);
    graph->Extract().setBaseTime(dt(1900, 1, 1, 6, 30));
    ASSERT_TRUE(graph->SaveParameter(dir.file("g.ini")));

    // The whole list is compared, so a key that is added, dropped or moved in the save fails here.
    // BaseLine1 appears once because one base line was added.
    EXPECT_EQ(dir.keysOf("g.ini", "GraphChild2"),
              QStringList({"YScaleU", "YScaleD", "YScaleDiv1", "YScaleDiv2", "YScaleZeroFixed", "XBarWidth",
                           "HouganMode", "HouganDivX", "HouganDivY", "ValuePerHougan", "IsUseRuiseki",
                           "IsUseLastDepth", "IsUseStartValue", "IsUseAltitude", "GraphTemplate", "DataType",
                           "Title", "HeightPercent", "NUM1-IsUse", "NUM1-LineColor", "NUM2-IsUse",
                           "NUM2-LineColor", "BaseLineCount", "BaseLine1-Name", "BaseLine1-Value",
                           "BaseLine1-Color", "BaseLine1-IsWebOutput", "ExtractIsUseRange", "ExtractRangeStart",
                           "ExtractRangeEnd", "ExtractIsUseInterval", "ExtractInterval", "ExtractBaseTime",
                           "ExtractBaseDateTime", "ExtractBaseDateTimeIsDateOnly"}));
    const QString s = "GraphChild2";
    EXPECT_EQ(readIni("g.ini", s, "YScaleU"), "12.5");
    EXPECT_EQ(readIni("g.ini", s, "YScaleD"), "-2.5");
    EXPECT_EQ(readIni("g.ini", s, "YScaleDiv1"), "0.5");
    EXPECT_EQ(readIni("g.ini", s, "YScaleZeroFixed"), "1");
    EXPECT_EQ(readIni("g.ini", s, "HeightPercent"), "33.3");
    // The line break in the title is stored as the two characters ~%, which keeps the value on one
    // ini line. The load turns it back into a carriage return and line feed.
    EXPECT_EQ(readIni("g.ini", s, "Title"), "孔内傾斜計~%経時変化");
    EXPECT_EQ(readIni("g.ini", s, "NUM1-IsUse"), "0");
    EXPECT_EQ(readIni("g.ini", s, "NUM1-LineColor"), "16711680");
    EXPECT_EQ(readIni("g.ini", s, "ExtractRangeEnd"), "2024/05/01 12:30");
    EXPECT_EQ(readIni("g.ini", s, "ExtractBaseTime"), "1900/01/01 06:30:00");
    EXPECT_EQ(readIni("g.ini", s, "ExtractBaseDateTime"), "2000/01/01");

    // A second graph does the reading, so the values checked below come from the file and cannot
    // be left over from the setters above.
    clsGraphChild back;
    back.setIndex(2);
    back.setSensor(&sensor);
    ASSERT_TRUE(back.LoadParameter(dir.file("g.ini")));
    EXPECT_EQ(back.YScaleU(), 12.5);
    EXPECT_EQ(back.YScaleD(), -2.5);
    EXPECT_TRUE(back.YScaleZeroFixed());
    EXPECT_EQ(back.XBarWidth(), 1440);
    EXPECT_EQ(back.HouganDivX(), 8);
    EXPECT_EQ(back.ValuePerHougan(), 1000);
    EXPECT_EQ(back.GraphTemplate(), 3);
    EXPECT_EQ(back.DataType(), 2);
    EXPECT_EQ(back.Title(), "孔内傾斜計\r\n経時変化");
    EXPECT_EQ(back.HeightPercent(), 33.3);
    ASSERT_EQ(back.GraphUseChs().Count(), 3);        // the sensor's points, not the saved channels
    EXPECT_FALSE(back.GraphUseChs().Item(1)->IsUse());
    EXPECT_EQ(back.GraphUseChs().Item(2)->LineColor(), 255);
    EXPECT_TRUE(back.GraphUseChs().Item(3)->IsUse());
    ASSERT_EQ(back.BaseLines().Count(), 1);
    EXPECT_EQ(back.BaseLines().Item(1)->Value(), 4.5);
    EXPECT_TRUE(back.Extract().IsUseRange());
    EXPECT_EQ(back.Extract().RangeEnd(), dt(2024, 5, 1, 12, 30));
    EXPECT_EQ(back.Extract().Interval(), 120);
    EXPECT_EQ(back.Extract().IntervalMode(), "H");
    EXPECT_EQ(back.Extract().BaseTime(), dt(1900, 1, 1, 6, 30));
}

TEST_F(GraphChildTest, OlderKeysAreReadWhenTheNewOnesAreMissingOrEmpty)
{
    // Each pair of spellings is in a different state: YScaleDiv1 and HouganDivX are missing beside
    // a filled older key, YScaleDiv2 is empty beside a filled one, and HouganDivY is empty with no
    // older key at all.
    dir.writeCp932("g.ini", "[GraphChild2]\r\nYScaleDev1=5\r\nYScaleDiv2=\r\nYScaleDev2=3\r\n"
                            "HouganDevX=7\r\nHouganDivY=\r\n");
    ASSERT_TRUE(graph->LoadParameter(dir.file("g.ini")));
    EXPECT_EQ(graph->YScaleDiv1(), 5);
    EXPECT_EQ(graph->YScaleDiv2(), 3);
    EXPECT_EQ(graph->HouganDivX(), 7);
    EXPECT_EQ(graph->HouganDivY(), 20);               // both empty or missing: the present value
    ASSERT_TRUE(graph->SaveParameter(dir.file("g.ini")));
    EXPECT_EQ(readIni("g.ini", "GraphChild2", "YScaleDiv1"), "5");
    EXPECT_EQ(readIni("g.ini", "GraphChild2", "YScaleDev1"), "5");   // left in the file
    EXPECT_EQ(readIni("g.ini", "GraphChild2", "HouganDivX"), "7");

    // from now on the new key wins
    graph->setYScaleDiv1(9);
    // The file still holds YScaleDev1=5 at this point, so reading 9 back proves that a filled new
    // key goes before the older one.
    ASSERT_TRUE(graph->SaveParameter(dir.file("g.ini")));
    ASSERT_TRUE(graph->LoadParameter(dir.file("g.ini")));
    EXPECT_EQ(graph->YScaleDiv1(), 9);
}

TEST_F(GraphChildTest, AValueThatDoesNotConvertStopsTheLoad)
{
    struct Case
    {
        const char *ini;
        const char *line;
    };
    // HouganMode=0 follows the bar width in each case and differs from the default 1, so it shows
    // whether the load got past that key. 3000000000 is above 2147483647, the largest signed
    // 32-bit value, hence the overflow text. The last case has a good width and fails later, at
    // month 13 in the filter.
    const Case cases[] = {
        {"YScaleU=3\r\nXBarWidth=\r\nHouganMode=0\r\n", "clsGraphChild.LoadParameter()Err = 型が一致しません。"},
        {"YScaleU=3\r\nXBarWidth=abc\r\nHouganMode=0\r\n", "clsGraphChild.LoadParameter()Err = 型が一致しません。"},
        {"YScaleU=3\r\nXBarWidth=3000000000\r\nHouganMode=0\r\n",
         "clsGraphChild.LoadParameter()Err = オーバーフローしました。"},
        {"YScaleU=3\r\nXBarWidth=7\r\nHouganMode=0\r\nExtractRangeStart=2024/13/01 00:00\r\n",
         "clsGraphChild.LoadParameter()Err = 型が一致しません。"},
    };
    for (const Case &c : cases) {
        gLogDebug.Clear();
        // Every case rewrites the same file name, so the cached content of the case before has to
        // go. The log is emptied too, because exactly one line is expected per case.
        clsIniFile::ClearCache();
        dir.writeCp932("g.ini", QString("[GraphChild2]\r\n") + c.ini);
        clsGraphChild g;
        g.setIndex(2);
        g.setSensor(&sensor);
        EXPECT_FALSE(g.LoadParameter(dir.file("g.ini"))) << c.ini;
        EXPECT_EQ(debugLines(), QStringList{c.line}) << c.ini;
        EXPECT_EQ(g.YScaleU(), 3);                     // read before the bad key
        if (QString(c.ini).contains("XBarWidth=7")) {
            EXPECT_EQ(g.HouganMode(), 0);
            EXPECT_EQ(g.GraphUseChs().Count(), 3);
        } else {
            EXPECT_EQ(g.HouganMode(), 1);              // not read
        }
    }
}

TEST_F(GraphChildTest, AGraphWithoutASensorReadsItsScalarsAndFailsAtTheChannels)
{
    dir.writeCp932("g.ini", "[GraphChild2]\r\nHeightPercent=40\r\nNUM1-IsUse=0\r\nExtractInterval=30\r\n");
    graph->setSensor(nullptr);
    // This channel is there to be removed: the count of 0 below shows that the old channels are
    // cleared before the missing sensor stops the load. The interval stays at 60, not the 30 in
    // the file, since the filter comes after the channels.
    graph->GraphUseChs().Add();
    EXPECT_FALSE(graph->LoadParameter(dir.file("g.ini")));
    EXPECT_EQ(graph->HeightPercent(), 40);
    EXPECT_EQ(graph->GraphUseChs().Count(), 0);
    EXPECT_EQ(graph->Extract().Interval(), 60);
    ASSERT_EQ(debugLines().size(), 1);
    EXPECT_TRUE(debugLines().at(0).startsWith("clsGraphChild.LoadParameter()Err = "));
}

TEST_F(GraphChildTest, DatesAreReadInEveryFormAndWrittenInOne)
{
    struct Case
    {
        const char *text;
        QDateTime value;
        const char *written;
    };
    // Midnight is written back as a date alone, and other times with seconds that are 00. The
    // third case loses its 9 seconds in the filter, so 07:08:09 returns as 07:08:00.
    const Case cases[] = {
        {"2024/05/06", dt(2024, 5, 6), "2024/05/06"},
        {"2024-5-6 7:08", dt(2024, 5, 6, 7, 8), "2024/05/06 07:08:00"},
        {"2024/5/6 07:08:09", dt(2024, 5, 6, 7, 8), "2024/05/06 07:08:00"},   // the filter keeps minutes
        {" 1999/12/31 23:59 ", dt(1999, 12, 31, 23, 59), "1999/12/31 23:59:00"},
    };
    for (const Case &c : cases) {
        clsIniFile::ClearCache();
        dir.writeCp932("g.ini", QString("[GraphChild2]\r\nExtractBaseDateTime=") + c.text + "\r\n");
        ASSERT_TRUE(graph->LoadParameter(dir.file("g.ini"))) << c.text;
        EXPECT_EQ(graph->Extract().BaseDateTime(), c.value) << c.text;
        ASSERT_TRUE(graph->SaveParameter(dir.file("g.ini")));
        EXPECT_EQ(readIni("g.ini", "GraphChild2", "ExtractBaseDateTime"), c.written) << c.text;
    }
    // a time alone is a time of day
    clsIniFile::ClearCache();
    dir.writeCp932("g.ini", "[GraphChild2]\r\nExtractBaseTime=12:30\r\n");
    ASSERT_TRUE(graph->LoadParameter(dir.file("g.ini")));
    EXPECT_EQ(graph->Extract().BaseTime(), dt(1900, 1, 1, 12, 30));
}

TEST_F(GraphChildTest, ASaveThatCannotWriteGivesFalseWithItsLine)
{
    // The folder does not exist and the save does not create it. Only the last log line is
    // compared, which leaves room for lines logged before it.
    EXPECT_FALSE(graph->SaveParameter(dir.file("nofolder/graphitem_g0001.ini")));
    const QStringList lines = debugLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith("clsGraphChild.SaveParameter()Err = ")) << lines.last().toStdString();
}

TEST(clsArea, HitTestIsStrictlyInside)
{
    clsArea a;
    // The arguments are left, top, width and height: the right edge is 100 + 300 = 400, the bottom
    // 200 + 400 = 600, and the centre 250, 400.
    a.Set(100, 200, 300, 400);
    EXPECT_EQ(a.XW(), 400);
    EXPECT_EQ(a.YH(), 600);
    EXPECT_EQ(a.XC(), 250);
    EXPECT_EQ(a.YC(), 400);
    EXPECT_TRUE(a.HitTest(101, 201));
    EXPECT_TRUE(a.HitTest(399.5f, 599.5f));
    EXPECT_FALSE(a.HitTest(100, 300));    // left edge
    EXPECT_FALSE(a.HitTest(200, 200));    // top edge
    EXPECT_FALSE(a.HitTest(400, 300));
    EXPECT_FALSE(a.HitTest(200, 600));
    // An empty area has no inside, so even its own corner misses. A button that has not been laid
    // out therefore cannot be hit.
    EXPECT_FALSE(clsArea().HitTest(0, 0));
}

TEST_F(GraphChildTest, ScrollButtonsMoveTheValueAxisAndRedraw)
{
    clsCsvLines rows;
    graph->setDataBuf(&rows);
    // Both ends of the axis start at the same instant, so the left one is moved back to give the
    // redraws a time span.
    graph->setXScaleL(dt(2024, 4, 10));
    // a redraw lays the buttons out anew; the cases click these
    const auto place = [&] {
        graph->BtnUpArea().Set(0, 0, 320, 320);
        graph->BtnDownArea().Set(0, 1000, 320, 320);
    };
    clsPictureSurface pic(100, 100, 96, 96);
    int redraws = 0;
    QObject::connect(graph.get(), &clsGraphChild::ProtStart, [&](clsGraphChild *, qint32) { ++redraws; });

    struct Case
    {
        qint32 graphTemplate;
        bool zeroFixed;
        float y;
        double u, d;
    };
    // A click moves the axis by one YScaleDiv1, here 2.5: up takes 10 and 0 to 12.5 and 2.5, down
    // takes them to 7.5 and -2.5. With the zero fixed, or with template 2, the lower end stays at
    // 0 and just the upper one moves.
    const Case cases[] = {
        {1, false, 100, 12.5, 2.5}, {1, true, 100, 12.5, 0}, {2, false, 100, 12.5, 0},
        {1, false, 1100, 7.5, -2.5}, {2, false, 1100, 7.5, 0},
    };
    for (const Case &c : cases) {
        place();
        graph->setGraphTemplate(c.graphTemplate);
        graph->setYScaleZeroFixed(c.zeroFixed);
        graph->setYScaleU(10);
        graph->setYScaleD(0);
        graph->setYScaleDiv1(2.5);
        EXPECT_TRUE(graph->BtnHitTest(100, c.y));
        EXPECT_TRUE(graph->BtnClick(pic, 100, c.y));
        EXPECT_EQ(graph->YScaleU(), c.u) << c.graphTemplate << c.zeroFixed << c.y;
        EXPECT_EQ(graph->YScaleD(), c.d) << c.graphTemplate << c.zeroFixed << c.y;
    }
    EXPECT_EQ(redraws, 5);

    // the edge of a button is no click: nothing moves, nothing is drawn
    place();
    EXPECT_FALSE(graph->BtnHitTest(320, 100));
    EXPECT_FALSE(graph->BtnClick(pic, 320, 100));
    // 1000 is the top edge of the lower button, and an edge counts as outside. YScaleU is still
    // the 7.5 of the last case.
    EXPECT_FALSE(graph->BtnClick(pic, 100, 1000));
    EXPECT_EQ(graph->YScaleU(), 7.5);
    EXPECT_EQ(redraws, 5);
}

TEST_F(GraphChildTest, DrawingRaisesProtStartAndOutlinesItsArea)
{
    clsCsvLines rows;
    rows.AddLine2("2024/05/01 00:00,1,2,3");
    rows.AddLine2("2024/05/02 00:00,1,2,3");
    graph->Area1().Set(150, 300, 6000, 3000);   // room for the axes' texts
    graph->setXScaleL(dt(2024, 4, 10));
    clsPictureSurface pic(500, 300, 96, 96);
    // The buffer is checked by an exception here, not by a false result as in the load and save.
    EXPECT_THROW(graph->ProtGraph(pic, 0, 1), KvError);   // no data buffer

    graph->setDataBuf(&rows);
    std::vector<std::pair<clsGraphChild *, qint32>> started;
    QObject::connect(graph.get(), &clsGraphChild::ProtStart,
                     [&](clsGraphChild *g, qint32 n) { started.emplace_back(g, n); });
    graph->ProtGraph(pic, 0, 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, graph.get());
    EXPECT_EQ(started[0].second, 2);
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so the left and top edges lie at 150 / 15 = 10
    // and 300 / 15 = 20, the right and bottom ones at 6150 / 15 = 410 and 3300 / 15 = 220. The
    // picture is larger than that, so ink outside the outline would widen the box and fail the
    // test.
    EXPECT_EQ(gInkBox(pic.Image()), QRect(QPoint(10, 20), QPoint(410, 220)));
}
