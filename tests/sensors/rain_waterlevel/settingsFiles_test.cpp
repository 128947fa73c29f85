/*
 * Checks what rain and water-level sensors write to their settings and graph files and what they
 * read back. The settings tests save one object, clear the ini cache and load a second object, so
 * that the values must come from disk. Other tests write small ini texts by hand to pin down the
 * defaults for absent keys and the result of values that do not convert. The graph tests fill a
 * clsGraphChild through LoadGraphDefault, store it with SaveGraphDefault and compare the exact key
 * order of its section.
 */
#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseChs.h"
#include "import/clsLinkTms.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensorParts.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

#include "SensorDirTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class RainWaterLevelFiles : public SensorDirTest
{
protected:
    RainWaterLevelFiles() : SensorDirTest({QStringLiteral("RA0001"), QStringLiteral("WL0001")}) {}

    void writeGraphIni(const char *id, const QString &text)
    {
        // The file is written in code page 932, and the cache is then dropped; otherwise the next
        // load could be answered from the contents read earlier.
        m_dir.writeCp932(QString::fromUtf8(id) + "/graph.ini", text);
        clsIniFile::ClearCache();
    }
    QStringList graphKeys(const char *id, const QString &section) const
    {
        // Returns the keys in file order, so a comparison also fails when keys are merely
        // rearranged.
        return m_dir.keysOf(QString::fromUtf8(id) + "/graph.ini", section);
    }
};

} // namespace

TEST_F(RainWaterLevelFiles, RainSettingsRoundTrip)
{
    auto s = make<clsSensor_Rain>("RA0001");
    s->setName(QStringLiteral("雨量-1"));
    s->setIsAutoImport(true);
    s->Parts()->Item(1)->setCoefficient(0.2);
    s->setRenzokuReset(6);
    s->setRenzokuLimit(1.5);
    s->setRenzokuResetExecFlag(true);
    s->setHangenki(72);
    // Withdraws one permission for data type 5. The mask starts at 255 with all eight bits set,
    // and clearing bit 0 leaves 254, the number expected after the load.
    s->setWebDataTypePermission(5, 0, false);
    s->setFigureNum(4);       // never stored: two decimals after a load
    s->setBaseTime(*gMakeDateTime(2024, 1, 1));
    s->LastLine().setLine(QStringLiteral("2024/06/01 10:00,1.00,2.00,3.00,4.00,5.00"));
    ASSERT_TRUE(s->SaveSensorParameter());
    const QString text = iniText("RA0001");
    // The text is checked as well as the reloaded object, since a stored key that the load ignores
    // would not show in the values.
    EXPECT_FALSE(text.contains(QStringLiteral("FigureNum")));
    EXPECT_FALSE(text.contains(QStringLiteral("BaseTime")));
    EXPECT_TRUE(text.contains(QStringLiteral("RenzokuResetExecFlag=1\r\n")));

    // The second object must read the saved file and not the values still held in the cache.
    clsIniFile::ClearCache();
    auto back = make<clsSensor_Rain>("RA0001");
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->Name(), QStringLiteral("雨量-1"));
    EXPECT_TRUE(back->IsAutoImport());
    EXPECT_EQ(back->Parts()->Item(1)->Coefficient(), 0.2);
    EXPECT_EQ(back->RenzokuReset(), 6);
    EXPECT_EQ(back->RenzokuLimit(), 1.5);
    EXPECT_TRUE(back->RenzokuResetExecFlag());
    EXPECT_EQ(back->Hangenki(), 72);
    EXPECT_EQ(back->WebDataTypePermissionNum(5), 254);
    EXPECT_EQ(back->FigureNum(), 2);
    // The last line survives the restart too, unlike in a copy between sensors, where it is left
    // out.
    EXPECT_EQ(back->GetLastLine(), QStringLiteral("2024/06/01 10:00,1.00,2.00,3.00,4.00,5.00"));

    // The flag is consumed by the next computed row and saved cleared.
    clsCsvLines buf;
    // The buffer already holds the 10:00 row that matches the last line, so the 10:10 row is
    // computed as its successor.
    buf.AddLine2(QStringLiteral("2024/06/01 10:00,1.00,2.00,3.00,4.00,5.00"));
    clsCsvLine row(QStringLiteral("2024/06/01 10:10,1"));
    back->AddByJitu(buf, row, nullptr);
    ASSERT_TRUE(back->SaveSensorParameter());
    EXPECT_TRUE(iniText("RA0001").contains(QStringLiteral("RenzokuResetExecFlag=0\r\n")));
}

TEST_F(RainWaterLevelFiles, RainFileWithOnlyANameOrStrayKeys)
{
    writeIni("RA0001", QStringLiteral("[SensorSetting]\r\nName=only\r\nFigureNum=3\r\n"));
    auto s = make<clsSensor_Rain>("RA0001");
    // Set before the load on purpose: with no such key in the file, the load must switch the flag
    // off and not leave the old value standing.
    s->setRenzokuResetExecFlag(true);
    ASSERT_TRUE(s->LoadSensorParameter());
    EXPECT_EQ(s->Name(), QStringLiteral("only"));
    // From here on the expected values are the rain defaults, because the file has no keys for
    // them.
    EXPECT_EQ(s->Parts()->Item(1)->Coefficient(), 0.5);
    EXPECT_EQ(s->RenzokuReset(), 2);
    EXPECT_EQ(s->RenzokuLimit(), 0);
    EXPECT_EQ(s->Hangenki(), 1.5);
    EXPECT_FALSE(s->RenzokuResetExecFlag());
    EXPECT_EQ(s->WebPermissionNum(), 255);
    EXPECT_EQ(s->WebDataTypePermissionNum(5), 255);
    // The stray FigureNum=3 has no effect: 1.234 is still shown with two decimals as 1.23, where
    // three would give 1.234.
    EXPECT_EQ(s->FormatValue(QStringLiteral("1.234")), QStringLiteral("1.23"));

    // A value that does not convert ends the load at its key.
    writeIni("RA0001", QStringLiteral("[SensorSetting]\r\nName=kept\r\nCoefficient=0.25\r\nRenzokuReset=x\r\n"
                                      "Hangenki=9\r\n"));
    auto bad = make<clsSensor_Rain>("RA0001");
    EXPECT_FALSE(bad->LoadSensorParameter());
    // Keys read before the failure keep their loaded values, so a failed load leaves a partly
    // filled sensor. Name and Coefficient come before RenzokuReset and are taken over; Hangenki
    // comes after it and stays at 1.5, not 9.
    EXPECT_EQ(bad->Name(), QStringLiteral("kept"));
    EXPECT_EQ(bad->Parts()->Item(1)->Coefficient(), 0.25);
    EXPECT_EQ(bad->Hangenki(), 1.5);
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorRA.LoadSensorParameter()Err = "))) << lastDebug().toStdString();
}

TEST_F(RainWaterLevelFiles, WaterLevelSettingsRoundTrip)
{
    auto s = make<clsSensor_WaterLevel>("WL0001");
    s->setFigureNum(3);
    // The altitude option and the altitude in Param1 must both be set before the alarm value
    // below, because they decide how that value is converted to a depth.
    s->setIsUseAltitude(true);
    s->setWLCalcType(-4);
    clsSensorPart *p = s->Parts()->Item(1);
    p->setCoefficient(0.001);
    p->setStartJitu(10.256);
    p->setStartNama(1235);
    p->setDepth(20);
    p->setZero(-50);
    p->setParam1(123.5);
    s->AlarmValues()->Add(1, 1)->setUpper(1, 100);   // an elevation: stored as the depth 23.5
    ASSERT_TRUE(s->SaveSensorParameter());
    // Fixes the start of the file byte for byte, including key order and CRLF line ends. Some keys
    // differ from the property names: StartWL holds StartJitu, StartValue holds StartNama,
    // SensorDepth holds Depth, ZeroOffset holds Zero and Altitude holds Param1. Renaming a key
    // here would make existing files lose that setting.
    EXPECT_TRUE(iniText("WL0001").startsWith(QStringLiteral(
        "[SensorSetting]\r\nName=\r\nMemo=\r\nNameColor=16744448\r\nFigureNum=3\r\nIsAutoImport=0\r\nLastTabIndex=0\r\n"
        "IsUseAltitude=1\r\nWLCalcType=-4\r\nCoefficient=0.001\r\nStartWL=10.256\r\nStartValue=1235\r\n"
        "SensorDepth=20\r\nZeroOffset=-50\r\nAltitude=123.5\r\n")));

    clsIniFile::ClearCache();
    auto back = make<clsSensor_WaterLevel>("WL0001");
    ASSERT_TRUE(back->LoadSensorParameter());
    // The number format follows from the stored FigureNum of 3, which water level saves and rain
    // does not.
    EXPECT_EQ(back->NumberFormat(), QStringLiteral("0.000"));
    EXPECT_TRUE(back->IsUseAltitude());
    EXPECT_EQ(back->WLCalcType(), -4);
    const clsSensorPart *q = back->Parts()->Item(1);
    EXPECT_EQ(q->Coefficient(), 0.001);
    EXPECT_EQ(q->StartJitu(), 10.256);
    EXPECT_EQ(q->StartNama(), 1235);
    EXPECT_EQ(q->Depth(), 20);
    EXPECT_EQ(q->Zero(), -50);
    EXPECT_EQ(q->Param1(), 123.5);
    // With the option on, the stored depth is turned back into an elevation: 123.5 - 23.5 = 100.
    // Switching it off shows the depth itself without another load.
    EXPECT_EQ(back->AlarmValues()->ItemEx(1, 1)->Upper(1), 100);
    back->setIsUseAltitude(false);
    EXPECT_EQ(back->AlarmValues()->ItemEx(1, 1)->Upper(1), 23.5);
}

TEST_F(RainWaterLevelFiles, WaterLevelFileWithTwoKeysAndBadValues)
{
    // Only two keys are given, so the depth of 15 replaces its default of 1 while the coefficient
    // and the other settings keep theirs.
    writeIni("WL0001", QStringLiteral("[SensorSetting]\r\nWLCalcType=1\r\nSensorDepth=15\r\n"));
    auto s = make<clsSensor_WaterLevel>("WL0001");
    ASSERT_TRUE(s->LoadSensorParameter());
    EXPECT_EQ(s->WLCalcType(), 1);
    EXPECT_EQ(s->Parts()->Item(1)->Depth(), 15);
    EXPECT_EQ(s->Parts()->Item(1)->Coefficient(), 1);
    EXPECT_FALSE(s->IsUseAltitude());
    EXPECT_EQ(s->NameColor(), 16744448);
    EXPECT_EQ(s->FigureNum(), 2);

    // One bad value for each kind of setting. The empty ZeroOffset counts as a failed conversion
    // and is not read as zero.
    for (const char *text : {"WLCalcType=x", "StartValue=1.5e", "ZeroOffset=", "IsUseAltitude=maybe"}) {
        writeIni("WL0001", QStringLiteral("[SensorSetting]\r\n") + QString::fromUtf8(text) + QStringLiteral("\r\n"));
        // Emptied on each pass so that the message of the previous case cannot satisfy the check.
        gLogDebug.Clear();
        auto bad = make<clsSensor_WaterLevel>("WL0001");
        EXPECT_FALSE(bad->LoadSensorParameter()) << text;
        EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorWL.LoadSensorParameter()Err = "))) << text;
    }
}

TEST_F(RainWaterLevelFiles, RainGraphsFixedByTheirType)
{
    // Expected results per graph type. Where a row shows 7 or 15, the load must have left the bar
    // width or the interval preset in the loop alone.
    const struct { qint32 type, dataType, tmpl, barWidth, interval; bool thinned; const char *title; } cases[] = {
        {1, 2, 2, 60, 60, true, "時間雨量グラフ"},
        {2, 3, 2, 1440, 1440, true, "日雨量グラフ"},
        {3, 4, 1, 7, 15, false, "連続雨量グラフ"},   // bar width and extraction left as they were
        {4, 5, 1, 7, 60, true, "実効雨量グラフ"},
    };
    clsSensor_Rain s;
    s.setSensorID(QStringLiteral("RA0001"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        clsGraphChild g;
        // The graph starts with values unlike the defaults, so the checks can tell a field that
        // the load sets from one it leaves untouched. YScaleD, for example, must go from -3 to 0.
        g.setXBarWidth(7);
        g.setYScaleD(-3);
        g.setIsUseRuiseki(true);
        g.GraphUseChs().Add();
        g.GraphUseChs().Add();
        g.Extract().setInterval(15);
        ASSERT_TRUE(s.LoadGraphDefault(g, c.type));
        EXPECT_EQ(g.GraphType(), c.type);
        EXPECT_EQ(g.DataType(), c.dataType);
        EXPECT_EQ(g.GraphTemplate(), c.tmpl);
        EXPECT_EQ(g.XBarWidth(), c.barWidth);
        EXPECT_EQ(g.Extract().Interval(), c.interval);
        EXPECT_EQ(g.Extract().IsUseInterval(), c.thinned);
        EXPECT_EQ(g.Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(g.YScaleU(), 100);
        EXPECT_EQ(g.YScaleD(), 0);
        EXPECT_EQ(g.YScaleDiv1(), 10);
        EXPECT_EQ(g.YScaleDiv2(), 5);
        EXPECT_TRUE(g.YScaleZeroFixed());
        EXPECT_FALSE(g.IsUseRuiseki());
        EXPECT_EQ(g.DisplaySizeW(), 650);
        EXPECT_EQ(g.DisplaySizeH(), 400);
        // Two channels were added above, so the load must cut the list down to one and not just
        // append to it.
        EXPECT_EQ(g.GraphUseChs().Count(), 1);
    }
    clsGraphChild daily;
    ASSERT_TRUE(s.LoadGraphDefault(daily, 2));
    // Daily extraction is anchored at midnight, so each interval of 1440 covers one calendar day.
    EXPECT_EQ(gFormatDateTime(daily.Extract().BaseTime(), QStringLiteral("hh:nn")), QStringLiteral("00:00"));

    // The template is read for the hourly and daily graphs only.
    writeGraphIni("RA0001", QStringLiteral("[GRAPH_TYPE2]\r\nGraphTemplate=1\r\nYScaleD=50\r\nYScaleDev1=4\r\n"
                                           "[GRAPH_TYPE3]\r\nGraphTemplate=2\r\n"));
    clsGraphChild line;
    ASSERT_TRUE(s.LoadGraphDefault(line, 2));
    EXPECT_EQ(line.GraphTemplate(), 1);
    EXPECT_FALSE(line.Extract().IsUseInterval());
    EXPECT_EQ(line.YScaleD(), 0);
    EXPECT_EQ(line.YScaleDiv1(), 4);
    clsGraphChild renzoku;
    ASSERT_TRUE(s.LoadGraphDefault(renzoku, 3));
    EXPECT_EQ(renzoku.GraphTemplate(), 1);
}

TEST_F(RainWaterLevelFiles, RainGraphKeysInOrder)
{
    clsSensor_Rain s;
    s.setSensorID(QStringLiteral("RA0001"));
    for (qint32 n = 1; n <= 4; ++n) {
        clsGraphChild g;
        // Loading first fills in the defaults for the type, so the save writes a complete section
        // and the setters change just a few of its values.
        ASSERT_TRUE(s.LoadGraphDefault(g, n));
        g.setYScaleU(50);
        g.setXTimeScale(48);
        g.setTitle(QStringLiteral("雨") + QString::number(n));
        g.BaseLines().Add()->setValue(20);
        ASSERT_TRUE(s.SaveGraphDefault(g, n));
        // All four types share one key list. YScaleD and the extraction settings are absent
        // because rain graphs take them from their type. The base line keys repeat per line after
        // BaseLineCount, here once.
        EXPECT_EQ(graphKeys("RA0001", QStringLiteral("GRAPH_TYPE") + QString::number(n)),
                  (QStringList{"XTimeUnit", "XtimeScale", "YScaleU", "YScaleDiv1", "YScaleDiv2", "HouganMode",
                               "HouganDivX", "HouganDivY", "GraphTemplate", "DisplaySizeW", "DisplaySizeH",
                               "GraphTitle", "LineColor", "BaseLineCount", "BaseLine1-Name", "BaseLine1-Value",
                               "BaseLine1-Color", "BaseLine1-IsWebOutput"}));
    }
    clsIniFile::ClearCache();
    clsGraphChild back;
    // Type 4 was saved last, and its title ends in 4, which shows that the sections do not
    // overwrite one another.
    ASSERT_TRUE(s.LoadGraphDefault(back, 4));
    EXPECT_EQ(back.YScaleU(), 50);
    EXPECT_EQ(back.XTimeScale(), 48);
    EXPECT_EQ(back.Title(), QStringLiteral("雨4"));
    EXPECT_EQ(back.BaseLines().Count(), 1);
}

TEST_F(RainWaterLevelFiles, WaterLevelGraph)
{
    clsSensor_WaterLevel s;
    s.setSensorID(QStringLiteral("WL0001"));
    clsGraphChild g;
    g.setIsUseAltitude(false);
    ASSERT_TRUE(s.LoadGraphDefault(g, 1));
    // The scale is in depths, so the upper end is 0 and the lower end 20, the reverse of a rain
    // graph.
    EXPECT_EQ(g.YScaleU(), 0);
    EXPECT_EQ(g.YScaleD(), 20);
    EXPECT_EQ(g.YScaleDiv1(), 5);
    EXPECT_EQ(g.YScaleDiv2(), 1);
    EXPECT_EQ(g.DisplaySizeW(), 650);
    EXPECT_EQ(g.DisplaySizeH(), 400);
    EXPECT_FALSE(g.IsUseAltitude());
    // The title joins the sensor type name and the graph type name with a full-width space.
    EXPECT_EQ(g.Title(), QStringLiteral("孔内水位計　経時変化グラフ"));
    EXPECT_EQ(g.GraphTemplate(), 1);
    EXPECT_EQ(g.DataType(), 1);

    g.setIsUseAltitude(true);
    g.Extract().setIsUseInterval(true);
    g.Extract().setInterval(120);
    ASSERT_TRUE(s.SaveGraphDefault(g, 1));
    // Unlike rain, this section stores YScaleD, IsUseAltitude and the extraction settings. There
    // are no base line keys after BaseLineCount because none was added.
    EXPECT_EQ(graphKeys("WL0001", QStringLiteral("GRAPH_TYPE1")),
              (QStringList{"XTimeUnit", "XtimeScale", "YScaleU", "YScaleD", "YScaleDiv1", "YScaleDiv2",
                           "IsUseAltitude", "HouganMode", "HouganDivX", "HouganDivY", "DisplaySizeW", "DisplaySizeH",
                           "GraphTitle", "LineColor", "BaseLineCount", "ExtractIsUseInterval", "ExtractInterval",
                           "ExtractBaseTime", "ExtractBaseDateTime", "ExtractBaseDateTimeIsDateOnly"}));
    clsIniFile::ClearCache();
    clsGraphChild back;
    ASSERT_TRUE(s.LoadGraphDefault(back, 1));
    EXPECT_TRUE(back.IsUseAltitude());
    EXPECT_TRUE(back.Extract().IsUseInterval());
    EXPECT_EQ(back.Extract().Interval(), 120);

    writeGraphIni("WL0001", QStringLiteral("[GRAPH_TYPE1]\r\nYScaleD=deep\r\n"));
    // A scale value that is not a number makes the whole load fail and leaves a message in the
    // debug log. The graph object is reused here, so only the return value and the log are
    // checked, not its fields.
    EXPECT_FALSE(s.LoadGraphDefault(back, 1));
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorWL.LoadGraphDefault()Err = "))) << lastDebug().toStdString();
}
