/*
 * Checks what the flow and water-level sensors write to their setting files and read back, and how
 * they fill a graph with its defaults. Settings are saved from one object and loaded into a second
 * one, so a value that arrives must have travelled through the file. Files written by hand cover
 * missing keys, empty numbers and an older key name. The ini cache is shared by the objects, so it
 * is cleared where a load has to see the file itself.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsSensorParts.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"

#include "SensorDirTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class GaugeFlowIniTest : public SensorDirTest
{
protected:
    GaugeFlowIniTest() : SensorDirTest({QStringLiteral("FL0001"), QStringLiteral("W20001")}) {}
    // Reads graph.ini as CP932 text without clsIniFile, so a test sees which keys were really
    // stored.
    QString graphText(const char *id) const { return m_dir.readCp932(QString::fromUtf8(id) + "/graph.ini"); }
};

} // namespace

TEST_F(GaugeFlowIniTest, EverySettingReadsBack)
{
    auto fl = make<clsSensor_Flow>("FL0001");
    fl->setName(QStringLiteral("量水"));
    fl->setFigureNum(3);
    fl->SetUnit(11);
    fl->setFlowType(1);
    fl->setParamUnit(2);
    clsSensorPart *p = fl->Parts()->Item(1);
    p->setCoefficient(0.1);
    p->setDepth(250);
    p->setZero(200);
    p->setParam1(200);
    p->setParam2(600.5);
    // Clears bit 0 of the permission mask: 255 - 1 = 254 has to come back.
    fl->setWebPermission(0, false);
    ASSERT_TRUE(fl->SaveSensorParameter());

    auto w2 = make<clsSensor_WaterLevel2>("W20001");
    w2->setMemo(QStringLiteral("一\r\n二"));
    w2->setFigureNum(0);
    w2->SetUnit(1);
    w2->setWLCalcType(3);
    clsSensorPart *q = w2->Parts()->Item(1);
    q->setCoefficient(0.01);
    q->setStartJitu(12.5);
    q->setStartNama(1000);
    q->setDepth(3.2);
    q->setZero(-50);
    // The last line is saved along with the settings, so the second object can give it without
    // holding a single data row.
    w2->LastLine().setLine(QStringLiteral("2024/02/03 04:05,7"));
    ASSERT_TRUE(w2->SaveSensorParameter());

    // Without this the second objects could be served from the cache, and a value that never
    // reached the file would still pass.
    clsIniFile::ClearCache();
    auto fl2 = make<clsSensor_Flow>("FL0001");
    ASSERT_TRUE(fl2->LoadSensorParameter());
    EXPECT_EQ(fl2->Name(), QStringLiteral("量水"));
    // Three decimals give the format 0.000; the gauge below is set to 0 decimals and gets a format
    // without a point.
    EXPECT_EQ(fl2->NumberFormat(), QStringLiteral("0.000"));
    EXPECT_EQ(fl2->GetUnit(), 11);
    EXPECT_EQ(fl2->FlowType(), 1);
    EXPECT_EQ(fl2->ParamUnit(), 2);
    const clsSensorPart *p2 = fl2->Parts()->Item(1);
    EXPECT_EQ(p2->Coefficient(), 0.1);
    EXPECT_EQ(p2->Depth(), 250);
    EXPECT_EQ(p2->Zero(), 200);
    EXPECT_EQ(p2->Param1(), 200);
    EXPECT_EQ(p2->Param2(), 600.5);
    EXPECT_EQ(fl2->WebPermissionNum(), 254);

    auto w22 = make<clsSensor_WaterLevel2>("W20001");
    ASSERT_TRUE(w22->LoadSensorParameter());
    EXPECT_EQ(w22->Memo(), w2->Memo());
    EXPECT_EQ(w22->NumberFormat(), QStringLiteral("0"));
    EXPECT_EQ(w22->GetUnit(), 1);
    EXPECT_EQ(w22->WLCalcType(), 3);
    const clsSensorPart *q2 = w22->Parts()->Item(1);
    EXPECT_EQ(q2->Coefficient(), 0.01);
    EXPECT_EQ(q2->StartJitu(), 12.5);
    EXPECT_EQ(q2->StartNama(), 1000);
    EXPECT_EQ(q2->Depth(), 3.2);
    EXPECT_EQ(q2->Zero(), -50);
    EXPECT_EQ(w22->GetLastLine(false), QStringLiteral("2024/02/03 04:05,7"));
    // A load that fails logs a debug line, as the next test shows, so the log has to be empty
    // here.
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(GaugeFlowIniTest, MissingKeysKeepTheCurrentValuesAndBadNumbersStopTheLoad)
{
    // A file without FigureNum, Unit or WLCalcType keeps two decimals and the codes.
    writeIni("W20001", QStringLiteral("[SensorSetting]\r\nName=w\r\n"));
    auto w2 = make<clsSensor_WaterLevel2>("W20001");
    ASSERT_TRUE(w2->LoadSensorParameter());
    EXPECT_EQ(w2->FigureNum(), 2);
    EXPECT_EQ(w2->FormatValue(QStringLiteral("1")), QStringLiteral("1.00"));
    EXPECT_EQ(w2->GetUnit(), 0);
    EXPECT_EQ(w2->WLCalcType(), 0);
    EXPECT_EQ(w2->NameColor(), 16744448);

    // Each text has an empty number behind Coefficient. The load takes the 3 and then stops at the
    // empty value, so SensorDepth=9 and FlowType=1 are not reached. The third field is the start
    // of the log line, which names the class that failed.
    const struct { const char *id; const char *text; const char *line; } bad[] = {
        {"W20001", "[SensorSetting]\r\nName=w\r\nCoefficient=3\r\nStartValue=\r\nSensorDepth=9\r\n",
         "clsSensorW2.LoadSensorParameter()Err = "},
        {"FL0001", "[SensorSetting]\r\nName=w\r\nCoefficient=3\r\nParam2=\r\nFlowType=1\r\n",
         "clsSensorFL.LoadSensorParameter()Err = "},
    };
    for (const auto &b : bad) {
        writeIni(b.id, QString::fromUtf8(b.text));
        std::unique_ptr<clsSensorSingleValue> s;
        if (b.id[0] == 'W')
            s = make<clsSensor_WaterLevel2>(b.id);
        else
            s = make<clsSensor_Flow>(b.id);
        EXPECT_FALSE(s->LoadSensorParameter());
        // A failed load is not rolled back: name and coefficient read before the failure stay in
        // the object.
        EXPECT_EQ(s->Name(), QStringLiteral("w"));
        EXPECT_EQ(s->Parts()->Item(1)->Coefficient(), 3);
        EXPECT_EQ(s->Parts()->Item(1)->Depth(), 1);   // after the failure: not read
        EXPECT_TRUE(lastDebug().contains(QString::fromUtf8(b.line))) << lastDebug().toStdString();
        if (auto *flow = dynamic_cast<clsSensor_Flow *>(s.get())) {
            EXPECT_EQ(flow->FlowType(), 0);
        }
    }
}

TEST_F(GaugeFlowIniTest, GraphDefaultsOfBothTypes)
{
    auto fl = make<clsSensor_Flow>("FL0001");
    auto w2 = make<clsSensor_WaterLevel2>("W20001");
    const struct { clsSensorSingleValue *s; double u, d, div1, div2; const char *title; } cases[] = {
        {fl.get(), 100, 0, 10, 5, "流量計　経時変化グラフ"},
        {w2.get(), 10, 0, 2, 1, "水位計　経時変化グラフ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        clsGraphChild g;
        // Set beforehand so that the checks below prove the load turns the flags off and does not
        // just leave them alone.
        g.setIsUseStartValue(true);
        g.setIsUseRuiseki(true);
        g.setIsUseAltitude(true);
        ASSERT_TRUE(c.s->LoadGraphDefault(g, 1));
        EXPECT_EQ(g.YScaleU(), c.u);
        EXPECT_EQ(g.YScaleD(), c.d);
        EXPECT_EQ(g.YScaleDiv1(), c.div1);
        EXPECT_EQ(g.YScaleDiv2(), c.div2);
        EXPECT_EQ(g.DisplaySizeW(), 650);
        EXPECT_EQ(g.DisplaySizeH(), 400);
        EXPECT_EQ(g.GraphTemplate(), 1);
        EXPECT_EQ(g.Title(), QString::fromUtf8(c.title));
        EXPECT_FALSE(g.IsUseStartValue());
        EXPECT_FALSE(g.IsUseRuiseki());
        EXPECT_FALSE(g.IsUseAltitude());
        EXPECT_EQ(g.GraphUseChs().Count(), 1);

        g.setYScaleD(-3.5);
        g.setIsUseStartValue(true);
        ASSERT_TRUE(c.s->SaveGraphDefault(g, 1));
        g.setIsUseAltitude(true);
        ASSERT_TRUE(c.s->LoadGraphDefault(g, 1));
        // Without the saved key the load would put the default 0 back over the -3.5.
        EXPECT_EQ(g.YScaleD(), -3.5);
        EXPECT_FALSE(g.IsUseStartValue());   // not kept in the file, and turned off
        EXPECT_FALSE(g.IsUseAltitude());
    }
    EXPECT_FALSE(graphText("FL0001").contains(QStringLiteral("IsUseStartValue")));

    // The old name of a tick interval is the fallback.
    m_dir.writeCp932(QStringLiteral("W20001/graph.ini"), QStringLiteral("[GRAPH_TYPE1]\r\nYScaleDev1=5\r\n"));
    // The file was written past clsIniFile, so the cache may still hold the keys saved in the
    // loop.
    clsIniFile::ClearCache();
    clsGraphChild g;
    ASSERT_TRUE(w2->LoadGraphDefault(g, 1));
    // YScaleDev1 fills the first interval with 5; the second one has no key at all and gets the
    // gauge's default 1.
    EXPECT_EQ(g.YScaleDiv1(), 5);
    EXPECT_EQ(g.YScaleDiv2(), 1);
}
