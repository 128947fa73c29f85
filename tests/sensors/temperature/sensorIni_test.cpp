/*
 * Saves the two temperature sensors to sensor.ini, loads them into new objects, and compares both
 * the file text and the resulting state. A test either builds a sensor and saves it or writes the
 * ini text by hand. SaveSensorParameter and LoadSensorParameter return false on failure and leave
 * a debug line with the cause. For the borehole thermometer the point count decides how many
 * sections and last-line cells are used.
 */
#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include "SensorDirTest.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The two IDs are also the folder names under which the tests find sensor.ini.
class TemperatureIniTest : public SensorDirTest
{
protected:
    TemperatureIniTest() : SensorDirTest({QStringLiteral("TP0001"), QStringLiteral("T20001")}) {}
};

// Sections for alarms and links that end the saved text of a sensor that has neither.
const char *const kOwnedTail = "[AlarmValuesSetting]\r\nAlarmValueCount=0\r\n[LinkSetting]\r\nLinkTmCount=0\r\n";

} // namespace

// Each point of a borehole thermometer writes its own section, in the
// order of the points, after the point count; the last line has a cell
// for each point.
TEST_F(TemperatureIniTest, BoreholePointsWriteTheirSectionsInOrder)
{
    auto t2 = make<clsSensor_Temp2>("T20001");
    t2->SetSensorCount(2);
    // Point 1 keeps its defaults, coefficient 1, depth 1 and zero 0, so both plain and changed
    // values appear in the expected text.
    t2->Parts()->Item(2)->setDepth(2.5);
    t2->Parts()->Item(2)->setCoefficient(0.01);
    t2->Parts()->Item(2)->setZero(-7);
    ASSERT_TRUE(t2->SaveSensorParameter());
    EXPECT_EQ(iniText("T20001"),
              QStringLiteral("[SensorSetting]\r\nName=\r\nMemo=\r\nNameColor=0\r\nIsAutoImport=0\r\nLastTabIndex=0\r\n"
                             "IsWebOutput=1\r\nWebPermission=255\r\nWebDataTypePermission_1=255\r\nSensorCount=2\r\n"
                             "[SensorNum1]\r\nCoefficient=1\r\nSensorDepth=1\r\nZeroOffset=0\r\n"
                             "[SensorNum2]\r\nCoefficient=0.01\r\nSensorDepth=2.5\r\nZeroOffset=-7\r\n"
                             "[LastLine]\r\nLastLineDateTime=1899/12/30 00:00\r\nCol_1=\r\nCol_2=\r\n")
                  + QString::fromUtf8(kOwnedTail));
}

TEST_F(TemperatureIniTest, ThermometerRoundTripKeepsOneDecimal)
{
    auto s = make<clsSensor_Temp>("TP0001");
    // The line break and the text after it look like a second Name key. The value must come back
    // whole and must not split into another line of the file.
    s->setName(QStringLiteral("温度\r\nName=x"));
    s->setMemo(QStringLiteral("メモ"));
    s->setNameColor(255);
    s->setIsAutoImport(true);
    s->setLastTabIndex(3);
    s->Parts()->Item(1)->setCoefficient(0.125);
    s->Parts()->Item(1)->setZero(-40);
    // Clears bit 0 of data type 1, which turns the mask 255 into the 254 expected after the load.
    s->setWebDataTypePermission(1, 0, false);
    s->setIsWebOutput(false);
    s->LastLine().setLine(QStringLiteral("2024/05/06 07:10,21.5"));
    s->AlarmValues()->Add(1, 1)->setUpper(1, 30);
    s->LinkTms()->Add()->LinkChs().Add(1)->setLinkChNum(3);
    ASSERT_TRUE(s->SaveSensorParameter());

    // A FigureNum in the file is neither read nor kept by the next save.
    clsIniFile ini(m_dir.file(QStringLiteral("TP0001/sensor.ini")));
    ini.setSection(QStringLiteral("SensorSetting"));
    ASSERT_TRUE(ini.WriteStr(QStringLiteral("FigureNum"), QStringLiteral("3")));
    // The key was written through a separate object; clearing the cache makes the load start from
    // the file.
    clsIniFile::ClearCache();

    auto back = make<clsSensor_Temp>("TP0001");
    // Neither this 4 nor the 3 in the file survives: the load puts FigureNum back to 1.
    back->setFigureNum(4);
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->Name(), s->Name());
    EXPECT_EQ(back->Memo(), QStringLiteral("メモ"));
    EXPECT_EQ(back->NameColor(), 255);
    EXPECT_TRUE(back->IsAutoImport());
    EXPECT_EQ(back->LastTabIndex(), 3);
    EXPECT_EQ(back->FigureNum(), 1);
    EXPECT_EQ(back->FormatValue(QStringLiteral("2")), QStringLiteral("2.0"));
    EXPECT_EQ(back->Parts()->Item(1)->Coefficient(), 0.125);
    EXPECT_EQ(back->Parts()->Item(1)->Zero(), -40);
    EXPECT_FALSE(back->IsWebOutput());
    EXPECT_EQ(back->WebDataTypePermissionNum(1), 254);
    EXPECT_EQ(back->GetLastLine(false), QStringLiteral("2024/05/06 07:10,21.5"));
    EXPECT_EQ(back->AlarmValues()->ItemEx(1, 1)->Upper(1), 30);
    EXPECT_EQ(back->LinkTms()->Item(1)->LinkChs().ItemFromSensNum(1)->LinkChNum(), 3);

    // Start value, options and base time are not stored.
    const QStringList keys = m_dir.keysOf(QStringLiteral("TP0001/sensor.ini"), QStringLiteral("SensorSetting"));
    // The absent keys are tested by name, so a later addition of one of them to the save is
    // noticed here.
    for (const char *k : {"IsUseStartValue", "IsUseRuiseki", "IsUseAltitude", "BaseTime"})
        EXPECT_FALSE(keys.contains(QString::fromUtf8(k))) << k;
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(TemperatureIniTest, MissingSectionGivesDefaultsAndBadNumbersFailWithTheirLine)
{
    // The Name in [Other] belongs to a different section. With no SensorSetting at all, the load
    // succeeds and even resets the web switch, set to false before it, to true.
    writeIni("TP0001", QStringLiteral("[Other]\r\nName=x\r\n"));
    auto s = make<clsSensor_Temp>("TP0001");
    s->setIsWebOutput(false);
    ASSERT_TRUE(s->LoadSensorParameter());
    EXPECT_TRUE(s->IsWebOutput());
    EXPECT_EQ(s->Parts()->Item(1)->Coefficient(), 1);

    // An empty Coefficient stops the load; the keys before it stay applied.
    writeIni("TP0001", QStringLiteral("[SensorSetting]\r\nName=before\r\nCoefficient=\r\nZeroOffset=5\r\n"));
    auto bad = make<clsSensor_Temp>("TP0001");
    EXPECT_FALSE(bad->LoadSensorParameter());
    EXPECT_EQ(bad->Name(), QStringLiteral("before"));
    // ZeroOffset=5 stands after the failing key, so it is not reached and the zero stays 0.
    EXPECT_EQ(bad->Parts()->Item(1)->Zero(), 0);
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorTP.LoadSensorParameter()Err = "))) << lastDebug().toStdString();
}

TEST_F(TemperatureIniTest, BoreholePointCountFromTheFile)
{
    // For each SensorCount text: whether the load succeeds and how many points the sensor then
    // has. 2000000000 fits in 32 bits but is still refused as a count.
    const struct { const char *count; bool ok; qint32 points; } cases[] = {
        {nullptr, true, 1},   // no key: one point
        {"0", true, 0},
        {"3", true, 3},
        {"-4", true, 0},      // a negative count reads as no points
        {"abc", false, 2},    // the points stay as they were
        {"2000000000", false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count ? c.count : "none");
        QString text = QStringLiteral("[SensorSetting]\r\nName=bh\r\n");
        if (c.count)
            text += QStringLiteral("SensorCount=") + QString::fromUtf8(c.count) + QStringLiteral("\r\n");
        // Section 2 is left out, and sections 1 and 3 carry one key each, so missing sections and
        // keys have to fall back to defaults. The last line has three cells, more than some of the
        // counts use.
        text += QStringLiteral("[SensorNum1]\r\nSensorDepth=0.5\r\n[SensorNum3]\r\nZeroOffset=12\r\n"
                               "[LastLine]\r\nLastLineDateTime=2024/01/01 00:00\r\nCol_1=1.0\r\nCol_2=2.0\r\nCol_3=3.0\r\n");
        writeIni("T20001", text);
        auto s = make<clsSensor_Temp2>("T20001");
        // Two points beforehand set the failing cases apart: had the count been reset or applied,
        // it would not be 2 afterwards.
        s->SetSensorCount(2);
        gLogDebug.Clear();
        EXPECT_EQ(s->LoadSensorParameter(), c.ok);
        // The name is read before the count, so it is applied even when the count then fails.
        EXPECT_EQ(s->Name(), QStringLiteral("bh"));
        ASSERT_EQ(s->Parts()->Count(), c.points);
        EXPECT_EQ(s->Cols(), c.points);
        if (!c.ok) {
            EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorT2.LoadSensorParameter()Err = ")))
                << lastDebug().toStdString();
            continue;
        }
        if (c.points >= 1) {
            EXPECT_EQ(s->Parts()->Item(1)->Depth(), 0.5);
        }
        // Section 3 gives the zero 12 but no depth, which becomes the default 1. All three stored
        // cells belong to points now.
        if (c.points == 3) {
            EXPECT_EQ(s->Parts()->Item(3)->Zero(), 12);
            EXPECT_EQ(s->Parts()->Item(3)->Depth(), 1);
            EXPECT_EQ(s->GetLastLine(false), QStringLiteral("2024/01/01 00:00,1.0,2.0,3.0"));
        }
        if (c.points == 0) {
            // Without points the stored cells are ignored and no comma follows the date-time.
            EXPECT_EQ(s->GetLastLine(false), QStringLiteral("2024/01/01 00:00"));
        }
    }
}

TEST_F(TemperatureIniTest, BoreholeSectionsBeyondTheCountStay)
{
    auto s = make<clsSensor_Temp2>("T20001");
    s->SetSensorCount(5);
    for (clsSensorPart *p : *s->Parts())
        p->setDepth(p->Index() * 1.5);
    ASSERT_TRUE(s->SaveSensorParameter());
    // The second save writes three points over a file that holds five sections.
    s->SetSensorCount(3);
    s->Parts()->Item(1)->setCoefficient(0.2);
    ASSERT_TRUE(s->SaveSensorParameter());

    const QString text = iniText("T20001");
    // Section 5 still has its depth from the first save, 5 x 1.5 = 7.5. A later growth of the
    // count could therefore find old values in it.
    EXPECT_TRUE(text.contains(QStringLiteral("[SensorNum5]\r\nCoefficient=1\r\nSensorDepth=7.5\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SensorCount=3\r\n")));

    auto back = make<clsSensor_Temp2>("T20001");
    ASSERT_TRUE(back->LoadSensorParameter());
    // The leftover sections do not add points, because SensorCount=3 rules the load.
    ASSERT_EQ(back->Parts()->Count(), 3);
    EXPECT_EQ(back->Parts()->Item(1)->Coefficient(), 0.2);
    EXPECT_EQ(back->Parts()->Item(3)->Depth(), 4.5);
    EXPECT_EQ(back->FigureNum(), 1);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(TemperatureIniTest, SaveThatCannotWriteReportsFalse)
{
    auto s = make<clsSensor_Temp2>("T20001");
    ASSERT_TRUE(s->SaveSensorParameter());
    // A first, successful save provides the content that the failed one must leave alone.
    const QString before = iniText("T20001");
    s->setName(QString(4000, QLatin1Char('x')));
    // The name alone has 4000 characters, far above the 512 bytes allowed while the lambda runs,
    // so the write cannot complete.
    EXPECT_FALSE(gRunWithFileSizeLimit(512, [&] { return s->SaveSensorParameter(); }));
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorT2.SaveSensorParameter()Err = "))) << lastDebug().toStdString();
    // The old text is still complete, so a failed save neither truncates the file nor leaves part
    // of the new text.
    EXPECT_EQ(iniText("T20001"), before);
}
