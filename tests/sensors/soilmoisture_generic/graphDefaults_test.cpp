/*
 * Drives LoadGraphDefault and SaveGraphDefault of the soil moisture meter and the generic sensor
 * against graph.ini files in a test folder. A test either writes the ini text itself or lets the
 * sensor save, then compares the file's text, its key order or a freshly loaded clsGraphChild. The
 * ini class caches what it has read, so the cache is cleared between a save and the read that
 * checks it. Failures are recognised by a false return and the line in the debug log. The last
 * test builds a page's graph from the same defaults.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphFrame.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

#include "GraphIniTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The base class gets the two sensor folders by name, and SetUp gives the sensors the same IDs.
// The IDs must match because a sensor's graph.ini lies in the folder named after its ID.
class SoilGenericGraphTest : public GraphIniTest
{
protected:
    SoilGenericGraphTest() : GraphIniTest({QStringLiteral("SM0001"), QStringLiteral("AY0001")}) {}
    void SetUp() override
    {
        GraphIniTest::SetUp();
        sm.setSensorID(QStringLiteral("SM0001"));
        ay.setSensorID(QStringLiteral("AY0001"));
    }

    clsSensor_SoilMoist sm;
    clsSensor_Any ay;
};

// Both lists are in file order and are compared as whole lists, so a moved, missing or extra key
// fails. The generic sensor's IsUseStartValue belongs between them.
const QStringList kCommonKeys = {"XTimeUnit", "XtimeScale", "YScaleU", "YScaleD", "YScaleDiv1", "YScaleDiv2",
                                 "HouganMode", "HouganDivX", "HouganDivY"};
const QStringList kTailKeys = {"DisplaySizeW", "DisplaySizeH", "GraphTitle", "LineColor", "BaseLineCount",
                               "ExtractIsUseInterval", "ExtractInterval", "ExtractBaseTime", "ExtractBaseDateTime",
                               "ExtractBaseDateTimeIsDateOnly"};

} // namespace

TEST_F(SoilGenericGraphTest, WithoutGraphIniEveryKeyTakesItsDefault)
{
    const struct { clsSensorSinglePoint *s; double u, d; const char *title; } cases[] = {
        {&sm, 100, 0, "土壌水分計　経時変化グラフ"},
        {&ay, 100, -100, "経時変化グラフ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s->TypeCode().toStdString());
        clsGraphChild g;
        // The graph starts with values that differ from the defaults, so the checks show that
        // loading resets them: template 2 and data type 3 go to 1, two channels become one, and
        // the two switches go off.
        g.setGraphTemplate(2);
        g.setDataType(3);
        g.setIsUseRuiseki(true);
        g.GraphUseChs().Add();
        g.GraphUseChs().Add();
        g.Extract().setIsUseRange(true);
        ASSERT_TRUE(c.s->LoadGraphDefault(g, 1));
        EXPECT_EQ(g.GraphType(), 1);
        EXPECT_EQ(g.GraphTemplate(), 1);
        EXPECT_EQ(g.DataType(), 1);
        EXPECT_EQ(g.YScaleU(), c.u);
        EXPECT_EQ(g.YScaleD(), c.d);
        EXPECT_EQ(g.YScaleDiv1(), 10);
        EXPECT_EQ(g.YScaleDiv2(), 5);
        EXPECT_EQ(g.DisplaySizeW(), 650);
        EXPECT_EQ(g.DisplaySizeH(), 400);
        EXPECT_EQ(g.Title(), QString::fromUtf8(c.title));
        EXPECT_FALSE(g.IsUseRuiseki());
        ASSERT_EQ(g.GraphUseChs().Count(), 1);
        EXPECT_TRUE(g.GraphUseChs().Item(1)->IsUse());
        // Blue sits in the third byte of the colour number: 255 x 65536 = 16711680.
        EXPECT_EQ(g.GraphUseChs().Item(1)->LineColor(), 16711680);   // RGB(0, 0, 255)
        EXPECT_EQ(g.BaseLines().Count(), 0);
        EXPECT_FALSE(g.Extract().IsUseRange());
    }
    // A missing graph.ini is an ordinary case and not a failure, so nothing may be logged.
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(SoilGenericGraphTest, DefaultsAreSavedAsTheyWereRead)
{
    // The expected text is cut where the two types differ: the lower scale end, the title, and the
    // start-value switch that only the generic sensor writes.
    const QString head = QStringLiteral("[GRAPH_TYPE1]\r\nXTimeUnit=d\r\nXtimeScale=30\r\nYScaleU=100\r\n");
    const QString hougan = QStringLiteral("YScaleDiv1=10\r\nYScaleDiv2=5\r\nHouganMode=1\r\nHouganDivX=20\r\n"
                                          "HouganDivY=20\r\n");
    const QString size = QStringLiteral("DisplaySizeW=650\r\nDisplaySizeH=400\r\n");
    const QString tail = QStringLiteral("LineColor=16711680\r\nBaseLineCount=0\r\nExtractIsUseInterval=0\r\n"
                                        "ExtractInterval=60\r\nExtractBaseTime=1900/01/01\r\n"
                                        "ExtractBaseDateTime=2000/01/01\r\nExtractBaseDateTimeIsDateOnly=0\r\n");
    const struct { clsSensorSinglePoint *s; QString text; } cases[] = {
        {&sm, head + QStringLiteral("YScaleD=0\r\n") + hougan + size
                  + QStringLiteral("GraphTitle=土壌水分計　経時変化グラフ\r\n") + tail},
        {&ay, head + QStringLiteral("YScaleD=-100\r\n") + hougan + QStringLiteral("IsUseStartValue=1\r\n") + size
                  + QStringLiteral("GraphTitle=経時変化グラフ\r\n") + tail},
    };
    for (const auto &c : cases) {
        clsGraphChild g;
        ASSERT_TRUE(c.s->LoadGraphDefault(g, 1));
        ASSERT_TRUE(c.s->SaveGraphDefault(g, 1));
        EXPECT_EQ(m_dir.readCp932(c.s->SensorID() + QStringLiteral("/graph.ini")), c.text);
    }
    // The title is stored in CP932 (the full-width blank as 81 40).
    EXPECT_TRUE(m_dir.read(QStringLiteral("SM0001/graph.ini")).contains(QByteArray("\x8C\x76\x81\x40\x8C\x6F")));
}

TEST_F(SoilGenericGraphTest, SavesTheKeysInOrderAndReadsThemBack)
{
    for (clsSensorSinglePoint *s : {static_cast<clsSensorSinglePoint *>(&sm), static_cast<clsSensorSinglePoint *>(&ay)}) {
        SCOPED_TRACE(s->TypeCode().toStdString());
        clsGraphChild g;
        ASSERT_TRUE(s->LoadGraphDefault(g, 1));
        g.setXTimeUnit(QStringLiteral("h"));
        g.setXTimeScale(48);
        g.setYScaleU(60);
        g.setYScaleD(12.5);
        g.setIsUseStartValue(false);
        // The title holds a line break followed by text that looks like a section header. It is
        // written with "~%" in place of the break, so it stays on one line and cannot open a
        // second section. Loading turns it back into the original title.
        g.setTitle(QStringLiteral("水分\r\n[GRAPH_TYPE1]"));
        g.GraphUseChs().Item(1)->setLineColor(255);
        g.Extract().setIsUseInterval(true);
        g.Extract().setInterval(30);
        ASSERT_TRUE(s->SaveGraphDefault(g, 1));

        // Only the generic sensor keeps the graph's start-value switch.
        QStringList expected = kCommonKeys;
        if (s == &ay)
            expected << QStringLiteral("IsUseStartValue");
        expected << kTailKeys;
        const QString file = s->SensorID() + QStringLiteral("/graph.ini");
        EXPECT_EQ(m_dir.keysOf(file, QStringLiteral("GRAPH_TYPE1")), expected);
        EXPECT_TRUE(m_dir.readCp932(file).contains(QStringLiteral("GraphTitle=水分~%[GRAPH_TYPE1]\r\n")));

        // Without this the second load could be answered from the cache and would prove nothing
        // about the file.
        clsIniFile::ClearCache();
        clsGraphChild back;
        ASSERT_TRUE(s->LoadGraphDefault(back, 1));
        EXPECT_EQ(back.XTimeUnit(), QStringLiteral("h"));
        EXPECT_EQ(back.XTimeScale(), 48);
        EXPECT_EQ(back.YScaleU(), 60);
        EXPECT_EQ(back.YScaleD(), 12.5);
        EXPECT_EQ(back.IsUseStartValue(), s == &sm);   // the soil meter's stays as the graph had it
        EXPECT_EQ(back.Title(), g.Title());
        EXPECT_EQ(back.GraphUseChs().Item(1)->LineColor(), 255);
        EXPECT_TRUE(back.Extract().IsUseInterval());
        EXPECT_EQ(back.Extract().Interval(), 30);
    }
}

TEST_F(SoilGenericGraphTest, OlderKeysAreRead)
{
    // The soil meter reads no start-value switch from its file.
    writeGraphIni("SM0001", QStringLiteral("[GRAPH_TYPE1]\r\nYScaleDev1=20\r\nIsUseStartValue=0\r\n"));
    clsGraphChild g;
    ASSERT_TRUE(sm.LoadGraphDefault(g, 1));
    // The older spelling YScaleDev1 is accepted when YScaleDiv1 is missing. The save below then
    // writes the value under the newer name.
    EXPECT_EQ(g.YScaleDiv1(), 20);
    EXPECT_TRUE(g.IsUseStartValue());
    ASSERT_TRUE(sm.SaveGraphDefault(g, 1));
    clsIniFile::ClearCache();
    clsIniFile ini(sm.GraphDefaultsFileName());
    ini.setSection(QStringLiteral("GRAPH_TYPE1"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("YScaleDiv1"), QString()), QStringLiteral("20"));

    writeGraphIni("AY0001", QStringLiteral("[GRAPH_TYPE1]\r\nYScaleDiv1=\r\nYScaleDev1=20\r\nHouganDevX=7\r\n"
                                           "IsUseStartValue=0\r\nGraphTitle=\r\n"));
    clsGraphChild a;
    ASSERT_TRUE(ay.LoadGraphDefault(a, 1));
    // YScaleDiv1 is present but empty here, and the older key is used just as if it were missing.
    // The title behaves differently: an empty one is taken as it is and not replaced by the
    // default.
    EXPECT_EQ(a.YScaleDiv1(), 20);
    EXPECT_EQ(a.HouganDivX(), 7);
    EXPECT_FALSE(a.IsUseStartValue());
    EXPECT_EQ(a.Title(), QString());   // present and empty
}

TEST_F(SoilGenericGraphTest, FailuresLogTheTypesLine)
{
    writeGraphIni("AY0001", QStringLiteral("[GRAPH_TYPE1]\r\nYScaleU=3\r\nYScaleD=abc\r\n"));
    clsGraphChild g;
    EXPECT_FALSE(ay.LoadGraphDefault(g, 1));
    // The keys are applied one after another, so the 3 read before the bad YScaleD stays in the
    // graph although the load returns false.
    EXPECT_EQ(g.YScaleU(), 3);
    EXPECT_TRUE(lastDebugMessage().startsWith(QStringLiteral("clsSensorAY.LoadGraphDefault()Err = "))) << lastDebugMessage().toStdString();

    sm.setSensorID(QStringLiteral("SM0404"));   // no folder: the file cannot be written
    EXPECT_FALSE(sm.SaveGraphDefault(g, 1));
    EXPECT_TRUE(lastDebugMessage().startsWith(QStringLiteral("clsSensorSM.SaveGraphDefault()Err = "))) << lastDebugMessage().toStdString();
}

TEST_F(SoilGenericGraphTest, ABuiltInPageShowsTheOneNewGraph)
{
    // Only the soil meter gets a file. The generic sensor falls back to its defaults, which is why
    // the page sizes below differ: 500 x 300 against 650 x 400.
    writeGraphIni("SM0001", QStringLiteral("[GRAPH_TYPE1]\r\nXTimeUnit=h\r\nXtimeScale=48\r\nDisplaySizeW=500\r\n"
                                           "DisplaySizeH=300\r\n"));
    for (clsSensorSinglePoint *s : {static_cast<clsSensorSinglePoint *>(&sm), static_cast<clsSensorSinglePoint *>(&ay)}) {
        SCOPED_TRACE(s->TypeCode().toStdString());
        clsGraphFrame page;
        page.setXTimeOption(0);
        // The page starts with three graphs of both sensors. The call has to replace them all with
        // one new graph rather than add a fourth.
        page.GraphChilds().Add(&ay, 1, false);
        page.GraphChilds().Add(&sm, 1, false);
        page.GraphChilds().Add(&ay, 1, false);
        s->CreateBuiltInGraph(page, 1, false);
        ASSERT_EQ(page.GraphChilds().Count(), 1);
        const clsGraphChild *g = page.GraphChilds().Item(1);
        EXPECT_EQ(g->Sensor(), s);
        EXPECT_EQ(g->GraphType(), 1);
        EXPECT_EQ(page.XTimeOption(), 1);
        // The page takes its time axis from the graph: h and 48 from the file for the soil meter,
        // d and 30 by default for the generic sensor.
        EXPECT_EQ(page.XTimeUnit(), g->XTimeUnit());
        EXPECT_EQ(page.XTimeScale(), g->XTimeScale());
        EXPECT_EQ(page.DisplaySizeW(), s == &sm ? 500 : 650);
        EXPECT_EQ(page.DisplaySizeH(), s == &sm ? 300 : 400);
    }
    EXPECT_EQ(gLogDebug.Count(), 0);
}
