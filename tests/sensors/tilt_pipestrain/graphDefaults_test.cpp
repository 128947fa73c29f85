/*
 * Checks how the two sensor types load, save and use the graph defaults kept in the graph.ini of a
 * sensor's folder. The tests write that file by hand or through SaveGraphDefault, load it into a
 * clsGraphChild and compare the fields, one section per graph type. Failures don't throw from load
 * or save: both return false and leave a line in the shared debug log. The last test carries the
 * defaults on to a page, which takes its time scale and size from them and is then drawn and
 * scrolled.
 */
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPictureSurface.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include "GraphIniTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The times are built in UTC so that the expected axis ends don't depend on the time zone of the
// machine.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

class GraphDefaultsTest : public GraphIniTest
{
protected:
    GraphDefaultsTest() : GraphIniTest({QStringLiteral("KS0001"), QStringLiteral("PH0001")}) {}
    void SetUp() override
    {
        GraphIniTest::SetUp();
        ks.setSensorID(QStringLiteral("KS0001"));
        ph.setSensorID(QStringLiteral("PH0001"));
        ks.SetSensorCount(5);
        ph.SetSensorCount(3);
    }

    clsSensor_Keisya ks;
    clsSensor_PipeHizumi ph;
};

} // namespace

TEST_F(GraphDefaultsTest, GraphTypesNamesAndDataTypes)
{
    for (clsSensor *s : {static_cast<clsSensor *>(&ks), static_cast<clsSensor *>(&ph)}) {
        EXPECT_EQ(s->GraphTypeCount(), 4);
        EXPECT_EQ(s->GraphTypeName(1), "経時変化グラフ");
        EXPECT_EQ(s->GraphTypeName(2), "日変位グラフ");
        EXPECT_EQ(s->GraphTypeName(3), "月変位グラフ");
        EXPECT_EQ(s->GraphTypeName(4), "柱状図");
        EXPECT_EQ(s->GraphTypeName(5), "");
        EXPECT_EQ(s->GraphTypeName(0), "");
        // The table is indexed by graph type from 0 to 5. Types 2 and 3 have their own data types,
        // and the others, including the unknown 0 and 5, fall back to 1.
        const qint32 dataTypes[] = {1, 1, 2, 3, 1, 1};
        for (qint32 n = 0; n <= 5; ++n)
            EXPECT_EQ(s->GraphTypeToDataType(n), dataTypes[n]) << n;
    }
    // The first move speed names graph type 2 and the second names type 3. A value of 1 isn't
    // printed, so the default name has no number, while 2 puts "2" in front. The unit chooses the
    // word after it.
    ks.MoveSpeed1()->setValue(2);
    EXPECT_EQ(ks.GraphTypeName(2), "2日変位グラフ");
    ks.MoveSpeed2()->setUnit("h");
    EXPECT_EQ(ks.GraphTypeName(3), "時間変位グラフ");
}

TEST_F(GraphDefaultsTest, WithoutGraphIniEveryKeyTakesItsDefault)
{
    for (clsSensorTiltPipeStrain *s : {static_cast<clsSensorTiltPipeStrain *>(&ks),
                                       static_cast<clsSensorTiltPipeStrain *>(&ph)}) {
        clsGraphChild g;
        // The range flag is set beforehand to show that loading switches it off.
        g.Extract().setIsUseRange(true);
        ASSERT_TRUE(s->LoadGraphDefault(g, 1));
        EXPECT_EQ(g.GraphType(), 1);
        EXPECT_EQ(g.GraphTemplate(), 3);
        EXPECT_EQ(g.DataType(), 1);
        EXPECT_EQ(g.HouganMode(), 2);
        EXPECT_EQ(g.YScaleU(), 0);
        EXPECT_EQ(g.YScaleD(), 10);
        EXPECT_EQ(g.YScaleDiv1(), 1);
        EXPECT_EQ(g.YScaleDiv2(), 1);
        // This is the one default checked here that differs between the two types: 10 for the tilt
        // sensor and 1000 for the pipe strain gauge.
        EXPECT_EQ(g.ValuePerHougan(), s == &ks ? 10 : 1000);
        EXPECT_EQ(g.HouganDivX(), 20);
        EXPECT_EQ(g.HouganDivY(), 20);
        EXPECT_EQ(g.DisplaySizeW(), 650);
        EXPECT_EQ(g.DisplaySizeH(), 400);
        EXPECT_EQ(g.XTimeScale(), 30);
        EXPECT_EQ(g.XTimeUnit(), "d");
        EXPECT_EQ(g.Title(), "");
        EXPECT_EQ(g.GraphUseChs().Count(), s->Parts()->Count());
        for (const clsGraphUseCh *ch : g.GraphUseChs()) {
            EXPECT_TRUE(ch->IsUse());
            EXPECT_EQ(ch->LineColor(), 16711680);
        }
        EXPECT_EQ(g.BaseLines().Count(), 0);
        EXPECT_FALSE(g.Extract().IsUseRange());
    }
    // A missing graph.ini is a normal case and must not leave a line in the log.
    EXPECT_TRUE(debugLines().isEmpty());
}

TEST_F(GraphDefaultsTest, GraphTypeFourIsAlwaysTheDepthProfileOnGridMode2)
{
    // Both sections hold the same keys. Type 2 takes them as written, while type 4 ignores them
    // and gets template 4 and mode 2. Its data type also goes back to 1 from the 3 set before.
    writeGraphIni("KS0001", "[GRAPH_TYPE4]\r\nGraphTemplate=1\r\nHouganMode=0\r\n"
                            "[GRAPH_TYPE2]\r\nGraphTemplate=1\r\nHouganMode=0\r\n");
    clsGraphChild g4;
    g4.setDataType(3);
    ASSERT_TRUE(ks.LoadGraphDefault(g4, 4));
    EXPECT_EQ(g4.GraphTemplate(), 4);
    EXPECT_EQ(g4.HouganMode(), 2);
    EXPECT_EQ(g4.DataType(), 1);
    clsGraphChild g2;
    ASSERT_TRUE(ks.LoadGraphDefault(g2, 2));
    EXPECT_EQ(g2.GraphTemplate(), 1);
    EXPECT_EQ(g2.HouganMode(), 0);
    EXPECT_EQ(g2.DataType(), 2);
    clsGraphChild g9;                          // no such type: template and data type kept
    g9.setGraphTemplate(2);
    ASSERT_TRUE(ks.LoadGraphDefault(g9, 9));
    EXPECT_EQ(g9.GraphTemplate(), 2);
    EXPECT_EQ(g9.GraphType(), 9);
}

TEST_F(GraphDefaultsTest, SavesTheKeysInOrderAndReadsThemBack)
{
    clsGraphChild g;
    ASSERT_TRUE(ks.LoadGraphDefault(g, 2));
    // Values unlike the defaults are used, so that a key lost in the file would read back as its
    // default and be noticed.
    g.setXTimeUnit("h");
    g.setXTimeScale(48);
    g.setYScaleU(-5);
    g.setYScaleD(25.5);
    g.setIsUseLastDepth(true);
    g.setTitle("KS-1　孔内傾斜計　日変位グラフ");
    g.GraphUseChs().Item(2)->setLineColor(255);
    g.GraphUseChs().Item(3)->setIsUse(false);
    g.BaseLines().Add()->setValue(3);
    g.Extract().setIsUseInterval(true);
    g.Extract().setInterval(30);
    g.Extract().setIsUseRange(true);          // never stored
    ASSERT_TRUE(ks.SaveGraphDefault(g, 2));

    // The order counts as well as the names. One pair of NUM keys is written for each of the five
    // points, and one block of BaseLine keys for the single base line.
    QStringList expected = {"XTimeUnit", "XtimeScale", "YScaleU", "YScaleD", "YScaleDiv1", "YScaleDiv2",
                            "HouganMode", "HouganDivX", "HouganDivY", "ValuePerHougan", "GraphTemplate",
                            "IsUseRuiseki", "IsUseLastDepth", "IsUseStartValue", "DisplaySizeW", "DisplaySizeH",
                            "GraphTitle", "GraphUseChCount"};
    for (int i = 1; i <= 5; ++i)
        expected << QString("NUM%1-IsUse").arg(i) << QString("NUM%1-LineColor").arg(i);
    expected << "BaseLineCount" << "BaseLine1-Name" << "BaseLine1-Value" << "BaseLine1-Color"
             << "BaseLine1-IsWebOutput" << "ExtractIsUseInterval" << "ExtractInterval" << "ExtractBaseTime"
             << "ExtractBaseDateTime" << "ExtractBaseDateTimeIsDateOnly";
    EXPECT_EQ(m_dir.keysOf("KS0001/graph.ini", "GRAPH_TYPE2"), expected);

    clsGraphChild back;
    ASSERT_TRUE(ks.LoadGraphDefault(back, 2));
    EXPECT_EQ(back.XTimeUnit(), "h");
    EXPECT_EQ(back.XTimeScale(), 48);          // written as XtimeScale, read as XTimeScale
    EXPECT_EQ(back.YScaleU(), -5);
    EXPECT_EQ(back.YScaleD(), 25.5);
    EXPECT_TRUE(back.IsUseLastDepth());
    EXPECT_EQ(back.Title(), "KS-1　孔内傾斜計　日変位グラフ");
    EXPECT_EQ(back.GraphUseChs().Item(2)->LineColor(), 255);
    EXPECT_FALSE(back.GraphUseChs().Item(3)->IsUse());
    EXPECT_EQ(back.BaseLines().Count(), 1);
    EXPECT_TRUE(back.Extract().IsUseInterval());
    EXPECT_EQ(back.Extract().Interval(), 30);
    EXPECT_FALSE(back.Extract().IsUseRange());

    // the pipe strain gauge neither writes nor reads IsUseLastDepth
    clsGraphChild p;
    // The flag is set before saving, so a missing key can't be explained by its value. Then the
    // key is put into the file by hand, and loading must still leave the flag off.
    p.setIsUseLastDepth(true);
    ASSERT_TRUE(ph.SaveGraphDefault(p, 1));
    EXPECT_FALSE(m_dir.keysOf("PH0001/graph.ini", "GRAPH_TYPE1").contains("IsUseLastDepth"));
    writeGraphIni("PH0001", "[GRAPH_TYPE1]\r\nIsUseLastDepth=1\r\n");
    clsGraphChild q;
    ASSERT_TRUE(ph.LoadGraphDefault(q, 1));
    EXPECT_FALSE(q.IsUseLastDepth());
}

TEST_F(GraphDefaultsTest, OlderKeysFlagFormsAndTheChannelsOfThePoints)
{
    // The older spelling YScaleDev is used when the newer YScaleDiv key is missing or, as with
    // yscalediv2, present but empty. Section and key names match in either case, and a flag may be
    // written as True, False or -1, where -1 means on.
    QString text = "[graph_type1]\r\nYScaleDev1=5\r\nyscalediv2=\r\nYScaleDev2=4\r\nIsUseRuiseki=True\r\n"
                   "IsUseStartValue=False\r\nIsUseLastDepth=-1\r\nGraphUseChCount=7\r\n";
    for (int i = 1; i <= 7; ++i)
        text += QString("NUM%1-LineColor=%2\r\n").arg(i).arg(i * 100);
    writeGraphIni("KS0001", text);
    clsGraphChild g;
    ASSERT_TRUE(ks.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.YScaleDiv1(), 5);
    EXPECT_EQ(g.YScaleDiv2(), 4);
    EXPECT_TRUE(g.IsUseRuiseki());
    EXPECT_FALSE(g.IsUseStartValue());
    EXPECT_TRUE(g.IsUseLastDepth());
    ASSERT_EQ(g.GraphUseChs().Count(), 5);     // the points, not GraphUseChCount
    EXPECT_EQ(g.GraphUseChs().Item(5)->LineColor(), 500);

    ASSERT_TRUE(ks.SaveGraphDefault(g, 1));
    // The file is read directly to see what saving did to it. Keys are updated in place and the
    // rest is kept, so channel 7 survives although the count now says 5.
    clsIniFile ini(ks.GraphDefaultsFileName());
    ini.setSection("GRAPH_TYPE1");
    EXPECT_EQ(ini.ReadStr("YScaleDiv1", ""), "5");
    EXPECT_EQ(ini.ReadStr("YScaleDev1", ""), "5");   // left in place
    EXPECT_EQ(ini.ReadStr("NUM7-LineColor", ""), "700");
    EXPECT_EQ(ini.ReadStr("GraphUseChCount", ""), "5");
}

TEST_F(GraphDefaultsTest, FailuresLogTheTypesLine)
{
    // The keys are read in order and loading stops at the first bad one. YScaleU is already 3 by
    // then and isn't taken back, while YScaleDiv1 keeps the 2 it had before the call, neither the
    // file's 7 nor the default 1.
    writeGraphIni("PH0001", "[GRAPH_TYPE1]\r\nYScaleU=3\r\nYScaleD=abc\r\nYScaleDiv1=7\r\n");
    clsGraphChild g;
    EXPECT_FALSE(ph.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.YScaleU(), 3);
    EXPECT_EQ(g.YScaleDiv1(), 2);              // not read
    // The log names the type as clsSensorPH or clsSensorKS, which differs from the class names in
    // the code.
    EXPECT_EQ(debugLines(), QStringList{"clsSensorPH.LoadGraphDefault()Err = 型が一致しません。"});

    // Clearing the log lets the next comparison expect exactly one line.
    gLogDebug.Clear();
    // "yes" isn't one of the accepted flag forms, so it counts as a type mismatch and not as off.
    writeGraphIni("KS0001", "[GRAPH_TYPE1]\r\nIsUseRuiseki=yes\r\n");
    EXPECT_FALSE(ks.LoadGraphDefault(g, 1));
    EXPECT_EQ(debugLines(), QStringList{"clsSensorKS.LoadGraphDefault()Err = 型が一致しません。"});

    gLogDebug.Clear();
    ks.setSensorID("KS0404");                  // no folder: the file cannot be written
    EXPECT_FALSE(ks.SaveGraphDefault(g, 1));
    ASSERT_FALSE(debugLines().isEmpty());
    EXPECT_TRUE(debugLines().last().startsWith("clsSensorKS.SaveGraphDefault()Err = "));
}

TEST_F(GraphDefaultsTest, ABuiltInPageKeepsOnlyTheNewGraphAndTakesOverTheLoadedBuffer)
{
    m_dir.writeCp932("KS0001/j_data.csv", "2024/03/01 00:00,1,2,3,4,5\r\n2024/03/20 06:10,1,2,3,4,5\r\n");
    writeGraphIni("KS0001", "[GRAPH_TYPE1]\r\nXTimeUnit=h\r\nXtimeScale=48\r\nDisplaySizeW=500\r\n"
                            "DisplaySizeH=300\r\n[GRAPH_TYPE4]\r\nXTimeUnit=m\r\nXTimeScale=12\r\n");
    clsGraphFrame page;
    page.setXTimeOption(0);
    page.GraphChilds().Add(&ph, 1, true);
    page.GraphChilds().Add(&ks, 2, true);
    page.GraphChilds().Add(&ks, 3, true);
    // The buffer's address is noted before the page is rebuilt, since the graph that holds it is
    // about to be removed.
    clsCsvLines *loaded = page.GraphChilds().Item(2)->DataBuf();
    ks.CreateBuiltInGraph(page, 1, true);
    ASSERT_EQ(page.GraphChilds().Count(), 1);
    clsGraphChild *g = page.GraphChilds().Item(1);
    EXPECT_EQ(g->Sensor(), &ks);
    EXPECT_EQ(g->GraphType(), 1);
    EXPECT_EQ(g->DataBuf(), loaded);           // not read again
    // The buffer of the other sensor went with its graph, so the one taken over is all that
    // remains.
    EXPECT_EQ(page.GraphChilds().DataBufCount(), 1);
    EXPECT_EQ(page.XTimeUnit(), "h");
    EXPECT_EQ(page.XTimeScale(), 48);
    // The option was set to 0 above, so the 1 comes from building the page.
    EXPECT_EQ(page.XTimeOption(), 1);
    EXPECT_EQ(page.DisplaySizeW(), 500);
    EXPECT_EQ(page.DisplaySizeH(), 300);

    // the page lays out, anchors at the last row and scrolls
    clsPictureSurface pic(1, 1, 96, 96);
    page.ProtGraphs(pic, 0, 1);
    EXPECT_EQ(pic.Image().size(), QSize(500, 300));
    // The area is measured in units of 15 to a pixel, less 800 for the margins: 500 pixels give
    // 6700 and 300 pixels give 3700.
    EXPECT_EQ(g->Area1().W, 500 * 15 - 800);
    EXPECT_EQ(g->Area1().H, 300 * 15 - 800);
    // The last row is at 06:10, so the right end moves up to the next full hour, 07:00. The left
    // end lies 48 hours earlier, on the 18th at 07:00. Scrolling with "B" then moves the right end
    // back four hours to 03:00.
    EXPECT_EQ(page.XScaleR(), dt(2024, 3, 20, 7));
    EXPECT_EQ(page.XScaleL(), dt(2024, 3, 18, 7));
    page.ScrollXScale("B");
    EXPECT_EQ(page.XScaleR(), dt(2024, 3, 20, 3));

    // the user's new time scale goes back into the defaults
    g->setXTimeScale(24);
    ASSERT_TRUE(ks.SaveGraphDefault(*g, 1));
    clsGraphChild back;
    ASSERT_TRUE(ks.LoadGraphDefault(back, 1));
    EXPECT_EQ(back.XTimeScale(), 24);

    // without a buffer to take over, the new graph has none
    ks.CreateBuiltInGraph(page, 4, false);
    ASSERT_EQ(page.GraphChilds().Count(), 1);
    EXPECT_EQ(page.GraphChilds().Item(1)->DataBuf(), nullptr);
    // The unit and scale now come from the GRAPH_TYPE4 section, replacing the hours the page had
    // from type 1.
    EXPECT_EQ(page.XTimeUnit(), "m");
    EXPECT_EQ(page.XTimeScale(), 12);
    EXPECT_EQ(page.GraphChilds().Item(1)->GraphTemplate(), 4);

    // There is no graph type 5. The call throws and the page still has its one graph.
    EXPECT_THROW(ks.CreateBuiltInGraph(page, 5, true), KvError);
    EXPECT_EQ(page.GraphChilds().Count(), 1);
}
