/*
 * Fills graph settings from a sensor's defaults and its graph.ini, saves them back, and compares
 * the loaded values as well as the order of the keys in the file. The two sensors of the fixture
 * are tied to their own folders, so a test can prepare the ini text for one of them.
 * LoadGraphDefault lays the file over the defaults, and SaveGraphDefault writes the section of the
 * given graph type. The ini cache is cleared between a save and the reload that has to see the
 * stored text. The last test lets CreateBuiltInGraph put the same settings on a whole page.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphFrame.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include "GraphIniTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class TemperatureGraphTest : public GraphIniTest
{
protected:
    TemperatureGraphTest() : GraphIniTest({QStringLiteral("TP0001"), QStringLiteral("T20001")}) {}
    // After the base set-up each sensor takes the ID of its folder, so the text a test writes to
    // TP0001/graph.ini is what tp loads.
    void SetUp() override
    {
        GraphIniTest::SetUp();
        tp.setSensorID(QStringLiteral("TP0001"));
        t2.setSensorID(QStringLiteral("T20001"));
    }

    // GoogleTest builds a new fixture for each test, so a point count set on t2 in one test does
    // not reach the next.
    clsSensor_Temp tp;
    clsSensor_Temp2 t2;
};

} // namespace

TEST_F(TemperatureGraphTest, ThermometerDefaultsTurnOnlyTheCumulativeSwitchOff)
{
    clsGraphChild g;
    // Values unlike the defaults go in first: template 3, the switches, two channels and an active
    // range. A load that skipped one of the reset settings would leave the old value standing and
    // fail below.
    g.setGraphTemplate(3);
    g.setIsUseStartValue(true);
    g.setIsUseRuiseki(true);
    g.setIsUseAltitude(true);
    g.GraphUseChs().Add();
    g.GraphUseChs().Add();
    g.Extract().setIsUseRange(true);
    ASSERT_TRUE(tp.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.GraphType(), 1);
    EXPECT_EQ(g.GraphTemplate(), 1);
    EXPECT_EQ(g.DataType(), 1);
    EXPECT_EQ(g.YScaleU(), 100);
    EXPECT_EQ(g.YScaleD(), -20);
    EXPECT_EQ(g.YScaleDiv1(), 10);
    EXPECT_EQ(g.YScaleDiv2(), 5);
    EXPECT_EQ(g.DisplaySizeW(), 650);
    EXPECT_EQ(g.DisplaySizeH(), 400);
    EXPECT_EQ(g.XTimeUnit(), QStringLiteral("d"));
    EXPECT_EQ(g.XTimeScale(), 30);
    EXPECT_EQ(g.Title(), QStringLiteral("温度計　経時変化グラフ"));
    EXPECT_TRUE(g.IsUseStartValue());
    EXPECT_FALSE(g.IsUseRuiseki());
    EXPECT_TRUE(g.IsUseAltitude());
    // The two channels added beforehand are replaced, not extended. The count is asserted because
    // Item(1) is dereferenced next.
    ASSERT_EQ(g.GraphUseChs().Count(), 1);
    EXPECT_EQ(g.GraphUseChs().Item(1)->LineColor(), 16711680);
    EXPECT_FALSE(g.Extract().IsUseRange());
    // Falling back to the defaults is no error, so no debug line appears.
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(TemperatureGraphTest, ThermometerKeysInOrderOlderNamesAsFallbacks)
{
    // YScaleDiv1 is absent, so YScaleDev1=2 supplies its value. For the second interval both names
    // are present, and YScaleDiv2=3 beats YScaleDev2=9.
    writeGraphIni("TP0001", QStringLiteral("[GRAPH_TYPE1]\r\nYScaleDev1=2\r\nYScaleDiv2=3\r\nYScaleDev2=9\r\n"));
    clsGraphChild g;
    ASSERT_TRUE(tp.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.YScaleDiv1(), 2);
    EXPECT_EQ(g.YScaleDiv2(), 3);   // the new name wins
    g.setXTimeScale(48);
    g.setTitle(QStringLiteral("室温"));
    g.GraphUseChs().Item(1)->setLineColor(255);
    g.BaseLines().Add()->setValue(25);
    ASSERT_TRUE(tp.SaveGraphDefault(g, 1));

    // The three keys already in the file keep their places, and the older names are not removed.
    // YScaleDiv2 is therefore second, while the newly written YScaleDiv1 comes after YScaleD. The
    // one base line adds its four BaseLine1 keys after the count.
    const QStringList expected = {"YScaleDev1", "YScaleDiv2", "YScaleDev2", "XTimeUnit", "XtimeScale", "YScaleU",
                                  "YScaleD", "YScaleDiv1", "HouganMode", "HouganDivX", "HouganDivY",
                                  "DisplaySizeW", "DisplaySizeH", "GraphTitle", "LineColor", "BaseLineCount",
                                  "BaseLine1-Name", "BaseLine1-Value", "BaseLine1-Color", "BaseLine1-IsWebOutput",
                                  "ExtractIsUseInterval", "ExtractInterval", "ExtractBaseTime",
                                  "ExtractBaseDateTime", "ExtractBaseDateTimeIsDateOnly"};
    EXPECT_EQ(m_dir.keysOf(QStringLiteral("TP0001/graph.ini"), QStringLiteral("GRAPH_TYPE1")), expected);

    // Without this the reload could be answered from memory and would prove nothing about the
    // file.
    clsIniFile::ClearCache();
    clsGraphChild back;
    ASSERT_TRUE(tp.LoadGraphDefault(back, 1));
    EXPECT_EQ(back.XTimeScale(), 48);
    EXPECT_EQ(back.Title(), QStringLiteral("室温"));
    EXPECT_EQ(back.GraphUseChs().Item(1)->LineColor(), 255);
    EXPECT_EQ(back.BaseLines().Item(1)->Value(), 25);
}

TEST_F(TemperatureGraphTest, BoreholeGraphHasOneChannelPerPoint)
{
    t2.SetSensorCount(4);
    clsGraphChild g;
    g.setIsUseRuiseki(true);
    ASSERT_TRUE(t2.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.GraphTemplate(), 3);
    EXPECT_EQ(g.HouganMode(), 2);
    EXPECT_EQ(g.ValuePerHougan(), 100);
    // The start value 0 lies above the end value 10 on this graph, the reverse of the
    // thermometer's 100 and -20.
    EXPECT_EQ(g.YScaleU(), 0);
    EXPECT_EQ(g.YScaleD(), 10);
    EXPECT_EQ(g.YScaleDiv1(), 1);
    EXPECT_EQ(g.YScaleDiv2(), 1);
    EXPECT_EQ(g.DisplaySizeW(), 650);
    EXPECT_EQ(g.DisplaySizeH(), 400);
    EXPECT_EQ(g.DataType(), 1);
    EXPECT_EQ(g.Title(), QStringLiteral("孔内温度計　経時変化グラフ"));
    EXPECT_TRUE(g.IsUseRuiseki());   // no switch is reset for this type
    ASSERT_EQ(g.GraphUseChs().Count(), 4);
    for (const clsGraphUseCh *ch : g.GraphUseChs()) {
        EXPECT_TRUE(ch->IsUse());
        EXPECT_EQ(ch->LineColor(), 16711680);
    }

    // Channel 3 gets its own switch and colour so that it can be recognised after the reloads
    // below.
    g.GraphUseChs().Item(3)->setIsUse(false);
    g.GraphUseChs().Item(3)->setLineColor(255);
    g.setValuePerHougan(50);
    ASSERT_TRUE(t2.SaveGraphDefault(g, 1));
    // No ini text was prepared here, so this is the plain order of writing. Unlike the
    // thermometer's list it has ValuePerHougan and GraphTemplate, and a counted pair of NUM keys
    // per point in place of the single LineColor.
    const QStringList expected = {"XTimeUnit", "XtimeScale", "YScaleU", "YScaleD", "YScaleDiv1", "YScaleDiv2",
                                  "HouganMode", "HouganDivX", "HouganDivY", "ValuePerHougan", "GraphTemplate",
                                  "DisplaySizeW", "DisplaySizeH", "GraphTitle", "GraphUseChCount",
                                  "NUM1-IsUse", "NUM1-LineColor", "NUM2-IsUse", "NUM2-LineColor",
                                  "NUM3-IsUse", "NUM3-LineColor", "NUM4-IsUse", "NUM4-LineColor", "BaseLineCount",
                                  "ExtractIsUseInterval", "ExtractInterval", "ExtractBaseTime",
                                  "ExtractBaseDateTime", "ExtractBaseDateTimeIsDateOnly"};
    EXPECT_EQ(m_dir.keysOf(QStringLiteral("T20001/graph.ini"), QStringLiteral("GRAPH_TYPE1")), expected);

    // The channels follow the points, not the stored channel count.
    t2.SetSensorCount(2);
    clsIniFile::ClearCache();
    clsGraphChild back;
    ASSERT_TRUE(t2.LoadGraphDefault(back, 1));
    EXPECT_EQ(back.ValuePerHougan(), 50);
    ASSERT_EQ(back.GraphUseChs().Count(), 2);
    // The file still holds four channels. The load with two points created two, and this one picks
    // up the stored third with its switch off and colour 255, although the same child had no such
    // channel a moment ago.
    t2.SetSensorCount(3);
    ASSERT_TRUE(t2.LoadGraphDefault(back, 1));
    ASSERT_EQ(back.GraphUseChs().Count(), 3);
    EXPECT_FALSE(back.GraphUseChs().Item(3)->IsUse());
    EXPECT_EQ(back.GraphUseChs().Item(3)->LineColor(), 255);

    // No points, no channels.
    t2.SetSensorCount(0);
    ASSERT_TRUE(t2.LoadGraphDefault(back, 1));
    EXPECT_EQ(back.GraphUseChs().Count(), 0);
}

TEST_F(TemperatureGraphTest, BoreholeTemplateAndGridModeAreReadOnlyForItsGraph)
{
    // Both sections carry the same two keys, so a difference in the results comes from the graph
    // number. HouganDevX is an older name, read as HouganDivX.
    writeGraphIni("T20001", QStringLiteral("[GRAPH_TYPE1]\r\nGraphTemplate=1\r\nHouganMode=0\r\nHouganDevX=7\r\n"
                                           "[GRAPH_TYPE2]\r\nGraphTemplate=1\r\nHouganMode=0\r\n"));
    clsGraphChild g;
    ASSERT_TRUE(t2.LoadGraphDefault(g, 1));
    EXPECT_EQ(g.GraphTemplate(), 1);
    EXPECT_EQ(g.HouganMode(), 0);
    EXPECT_EQ(g.HouganDivX(), 7);
    clsGraphChild other;
    // For graph 2 the template stays at the 4 set here and the grid mode is 1, so neither the
    // file's 1 nor its 0 was taken.
    other.setGraphTemplate(4);
    ASSERT_TRUE(t2.LoadGraphDefault(other, 2));
    EXPECT_EQ(other.GraphTemplate(), 4);
    EXPECT_EQ(other.HouganMode(), 1);
    // The title is the sensor type name and a wide space, with an empty graph name after it.
    EXPECT_EQ(other.Title(), QStringLiteral("孔内温度計　"));

    // A text that is not a number fails the whole load. The debug line names the sensor
    // clsSensorT2, which is not the spelling of the class.
    writeGraphIni("T20001", QStringLiteral("[GRAPH_TYPE1]\r\nValuePerHougan=x\r\n"));
    EXPECT_FALSE(t2.LoadGraphDefault(g, 1));
    EXPECT_TRUE(lastDebugMessage().startsWith(QStringLiteral("clsSensorT2.LoadGraphDefault()Err = "))) << lastDebugMessage().toStdString();
}

TEST_F(TemperatureGraphTest, BuiltInPageShowsOnlyTheNewGraphAndRefusesOtherNumbers)
{
    // Only T20001 gets a file; tp shows the defaults d, 30 and 650 in the comparisons below.
    writeGraphIni("T20001", QStringLiteral("[GRAPH_TYPE1]\r\nXTimeUnit=h\r\nXtimeScale=48\r\nDisplaySizeW=500\r\n"
                                           "DisplaySizeH=300\r\n"));
    t2.SetSensorCount(3);
    // The casts give both list elements one pointer type, which the loop's initializer list needs.
    for (clsSensor *s : {static_cast<clsSensor *>(&tp), static_cast<clsSensor *>(&t2)}) {
        SCOPED_TRACE(s->SensorTypeName().toStdString());
        clsGraphFrame page;
        // Starting from 0 makes the 1 expected after the build a visible change.
        page.setXTimeOption(0);
        // Three graphs of both sensors are on the page beforehand, so a count of 1 afterwards
        // shows that the old ones were dropped.
        page.GraphChilds().Add(&tp, 1, false);
        page.GraphChilds().Add(&t2, 1, false);
        page.GraphChilds().Add(&tp, 1, false);
        s->CreateBuiltInGraph(page, 1, false);
        ASSERT_EQ(page.GraphChilds().Count(), 1);
        const clsGraphChild *g = page.GraphChilds().Item(1);
        EXPECT_EQ(g->Sensor(), s);
        EXPECT_EQ(g->GraphUseChs().Count(), s == &t2 ? 3 : 1);
        EXPECT_EQ(page.XTimeOption(), 1);
        EXPECT_EQ(page.XTimeUnit(), s == &t2 ? QStringLiteral("h") : QStringLiteral("d"));
        EXPECT_EQ(page.XTimeScale(), s == &t2 ? 48 : 30);
        EXPECT_EQ(page.DisplaySizeW(), s == &t2 ? 500 : 650);

        // Another number leaves the page as it is, with a debug line.
        page.GraphChilds().Add(&tp, 1, false);
        // The page now holds the built graph and the one just added. Option 2 differs from the 1 a
        // successful build sets, so a partial build would show.
        page.setXTimeOption(2);
        // 0 and 2 are the neighbours of the one accepted number. The log is cleared per call so
        // that the last message belongs to it.
        for (qint32 n : {0, 2}) {
            gLogDebug.Clear();
            s->CreateBuiltInGraph(page, n, false);
            EXPECT_EQ(page.GraphChilds().Count(), 2);
            EXPECT_EQ(page.XTimeOption(), 2);
            EXPECT_TRUE(lastDebugMessage().contains(QStringLiteral(".CreateBuiltInGraph()Err = "))) << lastDebugMessage().toStdString();
        }
    }
}
