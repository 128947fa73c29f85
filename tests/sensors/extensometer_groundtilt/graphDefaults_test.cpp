/*
 * Exercises how the two single-point sensors fill a graph with its defaults, save them to
 * graph.ini in the sensor's folder and build a page from them. A load puts the type's built-in
 * values into the clsGraphChild and then lays the keys of the [GRAPH_TYPEn] section over them, n
 * being the graph type. Where a test saves and reads back, it calls ClearCache in between so that
 * the second read comes from the file. A failed load or save shows up twice, as a false result and
 * as a line in gLogDebug.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphFrame.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensorMoveSpeed.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

#include "GraphIniTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// googletest builds a new fixture for each test, so both sensors start from their construction
// values every time.
class SinglePointGraphTest : public GraphIniTest
{
protected:
    SinglePointGraphTest() : GraphIniTest({QStringLiteral("SS0001"), QStringLiteral("JK0001")}) {}
    void SetUp() override
    {
        GraphIniTest::SetUp();
        ss.setSensorID(QStringLiteral("SS0001"));
        jk.setSensorID(QStringLiteral("JK0001"));
    }

    clsSensor_Sinsyuku ss;
    clsSensor_JibanKeisya jk;
};

} // namespace

TEST_F(SinglePointGraphTest, WithoutGraphIniEveryKeyTakesItsDefault)
{
    // Base pointers let one loop serve both types. Only the Y scale differs between them: 10 to
    // -10 with divisions 2 and 1, or 100 to -100 with divisions 10 and 5.
    const struct { clsSensorSinglePoint *s; double u, d, div1, div2; } cases[] = {
        {&ss, 10, -10, 2, 1},
        {&jk, 100, -100, 10, 5},
    };
    for (const auto &c : cases) {
        for (qint32 n = 1; n <= 3; ++n) {
            SCOPED_TRACE(c.s->TypeCode().toStdString() + std::to_string(n));
            clsGraphChild g;
            // These five lines put in values other than the defaults, so the checks below prove
            // that the load overwrites them: template 2 becomes 1, two channels shrink to one, and
            // both flags go off.
            g.setGraphTemplate(2);
            g.setIsUseRuiseki(true);
            g.GraphUseChs().Add();
            g.GraphUseChs().Add();
            g.Extract().setIsUseRange(true);
            ASSERT_TRUE(c.s->LoadGraphDefault(g, n));
            EXPECT_EQ(g.GraphType(), n);
            EXPECT_EQ(g.GraphTemplate(), 1);
            EXPECT_EQ(g.DataType(), n);
            EXPECT_EQ(g.YScaleU(), c.u);
            EXPECT_EQ(g.YScaleD(), c.d);
            EXPECT_EQ(g.YScaleDiv1(), c.div1);
            EXPECT_EQ(g.YScaleDiv2(), c.div2);
            EXPECT_EQ(g.DisplaySizeW(), 650);
            EXPECT_EQ(g.DisplaySizeH(), 400);
            EXPECT_EQ(g.XTimeScale(), 30);
            EXPECT_EQ(g.XTimeUnit(), QStringLiteral("d"));
            EXPECT_EQ(g.HouganMode(), 1);
            EXPECT_EQ(g.HouganDivX(), 20);
            EXPECT_TRUE(g.IsUseStartValue());
            EXPECT_FALSE(g.IsUseRuiseki());
            EXPECT_EQ(g.Title(), QString());
            ASSERT_EQ(g.GraphUseChs().Count(), 1);
            EXPECT_EQ(g.GraphUseChs().Item(1)->LineColor(), 16711680);
            EXPECT_EQ(g.BaseLines().Count(), 0);
            EXPECT_FALSE(g.Extract().IsUseRange());
            EXPECT_FALSE(g.Extract().IsUseInterval());
        }
    }
    // Another graph type keeps the graph's template and data type.
    clsGraphChild g;
    // 9 lies outside 1 to 3, yet the load succeeds and stores it as the graph type.
    g.setGraphTemplate(2);
    g.setDataType(3);
    ASSERT_TRUE(ss.LoadGraphDefault(g, 9));
    EXPECT_EQ(g.GraphType(), 9);
    EXPECT_EQ(g.GraphTemplate(), 2);
    EXPECT_EQ(g.DataType(), 3);
    // A missing graph.ini is no failure, so nothing is logged.
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(SinglePointGraphTest, SavesTheKeysInOrderAndReadsThemBack)
{
    clsGraphChild g;
    ASSERT_TRUE(jk.LoadGraphDefault(g, 2));
    g.setXTimeUnit(QStringLiteral("h"));
    g.setXTimeScale(48);
    // The upper end lies below the lower one; the pair is stored and read back without being
    // swapped.
    g.setYScaleU(-5);
    g.setYScaleD(25.5);
    g.setHouganMode(2);
    g.setIsUseStartValue(false);
    // Written raw, the second line of this title would open another section of the ini file.
    g.setTitle(QStringLiteral("地盤\r\n[GRAPH_TYPE1]"));
    g.GraphUseChs().Item(1)->setLineColor(255);
    g.BaseLines().Add()->setValue(3);
    g.Extract().setIsUseInterval(true);
    g.Extract().setInterval(30);
    g.Extract().setIsUseRange(true);   // never stored
    ASSERT_TRUE(jk.SaveGraphDefault(g, 2));

    // The comparison is exact in order and in case, so renaming XtimeScale or moving a key fails
    // here. Template, data type and IsUseRuiseki have no key.
    const QStringList expected = {"XTimeUnit", "XtimeScale", "YScaleU", "YScaleD", "YScaleDiv1", "YScaleDiv2",
                                  "HouganMode", "HouganDivX", "HouganDivY", "IsUseStartValue", "DisplaySizeW",
                                  "DisplaySizeH", "GraphTitle", "LineColor", "BaseLineCount", "BaseLine1-Name",
                                  "BaseLine1-Value", "BaseLine1-Color", "BaseLine1-IsWebOutput",
                                  "ExtractIsUseInterval", "ExtractInterval", "ExtractBaseTime",
                                  "ExtractBaseDateTime", "ExtractBaseDateTimeIsDateOnly"};
    EXPECT_EQ(m_dir.keysOf(QStringLiteral("JK0001/graph.ini"), QStringLiteral("GRAPH_TYPE2")), expected);
    EXPECT_TRUE(m_dir.readCp932(QStringLiteral("JK0001/graph.ini"))
                    .contains(QStringLiteral("GraphTitle=地盤~%[GRAPH_TYPE1]\r\n")));

    clsIniFile::ClearCache();
    clsGraphChild back;
    ASSERT_TRUE(jk.LoadGraphDefault(back, 2));
    EXPECT_EQ(back.XTimeUnit(), QStringLiteral("h"));
    EXPECT_EQ(back.XTimeScale(), 48);   // written as XtimeScale, read as XTimeScale
    EXPECT_EQ(back.YScaleU(), -5);
    EXPECT_EQ(back.YScaleD(), 25.5);
    EXPECT_EQ(back.HouganMode(), 2);
    EXPECT_FALSE(back.IsUseStartValue());
    // The "~%" of the file has turned into a line break again.
    EXPECT_EQ(back.Title(), g.Title());
    EXPECT_EQ(back.GraphUseChs().Item(1)->LineColor(), 255);
    EXPECT_EQ(back.BaseLines().Count(), 1);
    EXPECT_TRUE(back.Extract().IsUseInterval());
    EXPECT_EQ(back.Extract().Interval(), 30);
    EXPECT_FALSE(back.Extract().IsUseRange());
}

TEST_F(SinglePointGraphTest, OlderKeysAreReadAndLeftInTheFile)
{
    // The lower-case section and key names show that the lookup ignores case. For each setting the
    // new key is tried first, and the Dev key stands in when it is missing or empty: YScaleDiv1
    // falls back to 5, HouganDivX to 7.
    writeGraphIni("SS0001", QStringLiteral("[graph_type1]\r\nYScaleDev1=5\r\nyscalediv2=\r\nYScaleDev2=4\r\n"
                                           "HouganDevX=7\r\nHouganDevY=8\r\nHouganDivY=9\r\n"));
    clsGraphChild g;
    ASSERT_TRUE(ss.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.YScaleDiv1(), 5);
    EXPECT_EQ(g.YScaleDiv2(), 4);     // the new key present but empty
    EXPECT_EQ(g.HouganDivX(), 7);
    EXPECT_EQ(g.HouganDivY(), 9);     // the new key wins
    // Saving adds the new keys with the values just read and removes none of the old ones.
    ASSERT_TRUE(ss.SaveGraphDefault(g, 1));
    clsIniFile::ClearCache();
    clsIniFile ini(ss.GraphDefaultsFileName());
    ini.setSection(QStringLiteral("GRAPH_TYPE1"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("YScaleDiv1"), QString()), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("YScaleDev1"), QString()), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("YScaleDiv2"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("HouganDivX"), QString()), QStringLiteral("7"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("HouganDevX"), QString()), QStringLiteral("7"));
}

TEST_F(SinglePointGraphTest, FailuresLogTheTypesLine)
{
    // YScaleD is read after YScaleU and before YScaleDiv1, so the load has applied 3 when abc
    // stops it, and YScaleDiv1 stays at the default 2 instead of 7.
    writeGraphIni("SS0001", QStringLiteral("[GRAPH_TYPE1]\r\nYScaleU=3\r\nYScaleD=abc\r\nYScaleDiv1=7\r\n"));
    clsGraphChild g;
    EXPECT_FALSE(ss.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.YScaleU(), 3);
    EXPECT_EQ(g.YScaleDiv1(), 2);      // not read
    EXPECT_EQ(lastDebugMessage(), QStringLiteral("clsSensorSS.LoadGraphDefault()Err = 型が一致しません。"));

    jk.setSensorID(QStringLiteral("JK0404"));   // no folder: the file cannot be written
    EXPECT_FALSE(jk.SaveGraphDefault(g, 1));
    EXPECT_TRUE(lastDebugMessage().startsWith(QStringLiteral("clsSensorJK.SaveGraphDefault()Err = "))) << lastDebugMessage().toStdString();
}

TEST_F(SinglePointGraphTest, ABuiltInPageShowsTheOneNewGraph)
{
    writeGraphIni("SS0001", QStringLiteral("[GRAPH_TYPE3]\r\nXTimeUnit=h\r\nXtimeScale=48\r\nDisplaySizeW=500\r\n"
                                           "DisplaySizeH=300\r\n"));
    clsGraphFrame page;
    // 0 makes the change to 1 visible after the call.
    page.setXTimeOption(0);
    // The call below must clear graphs of either sensor, not just its own.
    page.GraphChilds().Add(&jk, 1, false);
    page.GraphChilds().Add(&ss, 1, false);
    page.GraphChilds().Add(&jk, 2, false);
    ss.CreateBuiltInGraph(page, 3, false);
    ASSERT_EQ(page.GraphChilds().Count(), 1);
    const clsGraphChild *g = page.GraphChilds().Item(1);
    EXPECT_EQ(g->Sensor(), &ss);
    EXPECT_EQ(g->GraphType(), 3);
    EXPECT_EQ(g->DataType(), 3);
    // The page takes its time axis and size from the graph's stored defaults.
    EXPECT_EQ(page.XTimeUnit(), QStringLiteral("h"));
    EXPECT_EQ(page.XTimeScale(), 48);
    EXPECT_EQ(page.XTimeOption(), 1);
    EXPECT_EQ(page.DisplaySizeW(), 500);
    EXPECT_EQ(page.DisplaySizeH(), 300);

    // A number outside the graph types leaves the page as it is.
    page.GraphChilds().Add(&jk, 1, false);
    // 2 differs from the 1 that a successful call sets, so a partial change would show.
    page.setXTimeOption(2);
    for (qint32 n : {0, 4}) {
        gLogDebug.Clear();
        ss.CreateBuiltInGraph(page, n, false);
        EXPECT_EQ(page.GraphChilds().Count(), 2);
        EXPECT_EQ(page.GraphChilds().Item(1)->Sensor(), &ss);
        EXPECT_EQ(page.XTimeOption(), 2);
        EXPECT_TRUE(lastDebugMessage().startsWith(QStringLiteral("clsSensorSS.CreateBuiltInGraph()Err = ")))
            << lastDebugMessage().toStdString();
    }
}
