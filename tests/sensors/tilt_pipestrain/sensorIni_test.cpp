/*
 * Checks how the KS and PH sensors read and write their sensor.ini: defaults, key order, rounding,
 * rejected values, and the saves that skip writing an unchanged file. Most tests follow one path:
 * write a settings text or set members, load or save through the sensor, then compare members,
 * file text or the last line of gLogDebug. The settings cache sits between the sensors and the
 * disk, so tests clear it where the next step has to meet the real file. The members of a sensor,
 * such as its points, links and move speeds, are saved and loaded together with it.
 */
#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include "SensorDirTest.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

// Hands the base fixture the two sensor ids whose folders the tests work in. KS0099, used further
// down, is left out on purpose there so that its folder is missing.
class SensorIniTest : public SensorDirTest
{
protected:
    SensorIniTest() : SensorDirTest({QStringLiteral("KS0001"), QStringLiteral("PH0001")}) {}
};

} // namespace

// A sensor without a settings file is a normal case: the load succeeds, logs nothing and leaves
// one point with usable values.
TEST_F(SensorIniTest, MissingFileGivesTheDefaults)
{
    auto s = make<clsSensor_Keisya>("KS0001");
    ASSERT_TRUE(s->LoadSensorParameter());
    EXPECT_EQ(s->Parts()->Count(), 1);
    EXPECT_EQ(s->Parts()->Item(1)->Coefficient(), 1);
    EXPECT_EQ(s->Parts()->Item(1)->Depth(), 1);
    EXPECT_EQ(s->FigureNum(), 1);
    EXPECT_EQ(s->NameColor(), 0);
    // False comes from loading with the key absent. A sensor that was never loaded writes
    // IsUseStartValue=1, as the round trip below shows, so the two starting states differ.
    EXPECT_FALSE(s->IsUseStartValue());
    EXPECT_TRUE(s->IsWebOutput());
    // The permissions are bit masks, and 255 has all eight low bits set, so nothing is denied by
    // default.
    EXPECT_EQ(s->WebPermissionNum(), 255);
    EXPECT_EQ(s->WebDataTypePermissionNum(3), 255);
    EXPECT_EQ(s->BaseTime(), gZeroDate());
    EXPECT_EQ(s->MoveSpeed1()->Unit(), QStringLiteral("d"));
    EXPECT_EQ(s->MoveSpeed2()->Unit(), QStringLiteral("m"));
    EXPECT_EQ(s->AlarmValues()->Count(), 0);
    EXPECT_EQ(s->LinkTms()->Count(), 0);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(SensorIniTest, TiltSensorRoundTripInKeyOrder)
{
    auto s = make<clsSensor_Keisya>("KS0001");
    // The name carries line breaks and a section header. Written as they are, they would open a
    // second [SensorSetting]; the file has to hold each break as ~% on the one Name line.
    s->setName(QStringLiteral("B-1\r\n[SensorSetting]\r\nName=x"));
    s->setMemo(QStringLiteral("一行目\r\n二行目"));
    s->setNameColor(255);
    s->setFigureNum(2);
    s->setIsUseRuiseki(true);
    s->setIsAutoImport(true);
    s->setLastTabIndex(3);
    s->setBaseTime(*gMakeDateTime(2024, 5, 6, 7, 8));
    // Clears bit 1 of the mask, 255 - 2 = 253. The next call clears bit 0 for data type 3, 255 - 1
    // = 254, and leaves types 1 and 2 at 255.
    s->setWebPermission(1, false);
    s->setWebDataTypePermission(3, 0, false);
    // Has to come before Item(2) is used, since a new sensor has one point.
    s->SetSensorCount(2);
    clsSensorPart *p = s->Parts()->Item(2);
    p->setCoefficient(0.0125);
    p->setDepth(101.5);
    p->setZero(-120);
    p->setStartJitu(-3.25);
    p->setParam1(0.5);
    p->setDepthMode(2);
    // Two points with three data types make six cells. The empty ones in the middle must survive,
    // so that OVER_F stays in cell 6.
    s->LastLine().setLine(QStringLiteral("2024/05/06 07:10,1.00,2.00,,,,OVER_F"));
    s->AlarmValues()->Add(2, 1)->setUpper(1, 12.5);
    s->MoveSpeed1()->setUnit(QStringLiteral("h"));
    s->MoveSpeed1()->setValue(12);
    clsLinkTm *tm = s->LinkTms()->Add();
    tm->setLinkSerialNum(QStringLiteral("12"));
    tm->LinkChs().Add(2)->setLinkChNum(7);
    ASSERT_TRUE(s->SaveSensorParameter());

    const QString text = iniText("KS0001");
    // Key names differ from member names for this type: StartValue holds Zero() and Span holds
    // Param1(), while StartJitu has a key of its own. Point 1 was left alone and shows the
    // defaults. The text is compared as a prefix; the order of the sections that follow is checked
    // by position.
    const QString head = QStringLiteral(
        "[SensorSetting]\r\nName=B-1~%[SensorSetting]~%Name=x\r\nMemo=一行目~%二行目\r\nNameColor=255\r\n"
        "FigureNum=2\r\nIsUseStartValue=1\r\nIsUseRuiseki=1\r\nIsAutoImport=1\r\nLastTabIndex=3\r\n"
        "BaseTime=2024/05/06 07:08\r\nIsWebOutput=1\r\nWebPermission=253\r\nWebDataTypePermission_1=255\r\n"
        "WebDataTypePermission_2=255\r\nWebDataTypePermission_3=254\r\nSensorCount=2\r\n"
        "[SensorNum1]\r\nCoefficient=1\r\nSensorDepth=1\r\nStartValue=0\r\nStartJitu=0\r\nSpan=0\r\nDepthMode=0\r\n"
        "[SensorNum2]\r\nCoefficient=0.0125\r\nSensorDepth=101.5\r\nStartValue=-120\r\nStartJitu=-3.25\r\n"
        "Span=0.5\r\nDepthMode=2\r\n"
        "[LastLine]\r\nLastLineDateTime=2024/05/06 07:10\r\nCol_1=1.00\r\nCol_2=2.00\r\nCol_3=\r\nCol_4=\r\n"
        "Col_5=\r\nCol_6=OVER_F\r\n[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n[AlarmValue1]\r\n");
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("[MoveSpeed1]")), text.indexOf(QStringLiteral("[MoveSpeed2]")));
    EXPECT_LT(text.indexOf(QStringLiteral("[MoveSpeed2]")), text.indexOf(QStringLiteral("[LinkSetting]")));

    // Makes the second sensor read the file from disk, not the text cached by the save.
    clsIniFile::ClearCache();
    auto back = make<clsSensor_Keisya>("KS0001");
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->Name(), s->Name());
    EXPECT_EQ(back->Memo(), s->Memo());
    EXPECT_EQ(back->NameColor(), 255);
    // Not a key of the file: the format follows from FigureNum=2.
    EXPECT_EQ(back->NumberFormat(), QStringLiteral("0.00"));
    EXPECT_TRUE(back->IsUseRuiseki());
    EXPECT_TRUE(back->IsAutoImport());
    EXPECT_EQ(back->LastTabIndex(), 3);
    EXPECT_EQ(back->BaseTime(), s->BaseTime());
    EXPECT_EQ(back->WebPermissionNum(), 253);
    EXPECT_EQ(back->WebDataTypePermissionNum(3), 254);
    ASSERT_EQ(back->Parts()->Count(), 2);
    const clsSensorPart *q = back->Parts()->Item(2);
    EXPECT_EQ(q->Coefficient(), 0.0125);
    EXPECT_EQ(q->Depth(), 101.5);
    EXPECT_EQ(q->Zero(), -120);
    EXPECT_EQ(q->StartJitu(), -3.25);
    EXPECT_EQ(q->Param1(), 0.5);
    EXPECT_EQ(q->DepthMode(), 2);
    EXPECT_EQ(back->GetLastLine(false), QStringLiteral("2024/05/06 07:10,1.00,2.00,,,,OVER_F"));
    EXPECT_EQ(back->AlarmValues()->ItemEx(2, 1)->Upper(1), 12.5);
    // The name is put together from the unit h and the value 12, so it checks both keys at once.
    EXPECT_EQ(back->MoveSpeed1()->GetName(), QStringLiteral("12時間変位"));
    ASSERT_EQ(back->LinkTms()->Count(), 1);
    // Looks the channel up by its point number, 2, although it is the first one in the list.
    EXPECT_EQ(back->LinkTms()->Item(1)->LinkChs().ItemFromSensNum(2)->LinkChNum(), 7);

    // Loading twice does not double the links.
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->LinkTms()->Count(), 1);
}

TEST_F(SensorIniTest, PipeStrainKeysAndWholeStartValues)
{
    // The key sensorcount is in lower case on purpose: keys are matched without regard to case.
    // Were it missed, the sensor would keep one point.
    writeIni("PH0001", QStringLiteral("[SensorSetting]\r\nFigureNum=3\r\nsensorcount=3\r\n"
                                      "[SensorNum1]\r\nStartValue=12.5\r\n[SensorNum2]\r\nStartValue=13.5\r\n"
                                      "[SensorNum3]\r\nStartValue=-2.5\r\nCoefficient=0.25\r\n"));
    auto s = make<clsSensor_PipeHizumi>("PH0001");
    ASSERT_TRUE(s->LoadSensorParameter());
    EXPECT_EQ(s->FigureNum(), 0);
    EXPECT_EQ(s->NameColor(), 128);
    ASSERT_EQ(s->Parts()->Count(), 3);
    // For this type StartValue fills StartJitu(), as a whole number with halves going to the even
    // side: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2.
    EXPECT_EQ(s->Parts()->Item(1)->StartJitu(), 12);
    EXPECT_EQ(s->Parts()->Item(2)->StartJitu(), 14);
    EXPECT_EQ(s->Parts()->Item(3)->StartJitu(), -2);
    EXPECT_EQ(s->Parts()->Item(3)->Coefficient(), 0.25);

    ASSERT_TRUE(s->SaveSensorParameter());
    const QString text = iniText("PH0001");
    // The file now holds the rounded 14 in place of 13.5. The closing bracket of the pattern shows
    // that the section ends after SensorDepth, with no further keys.
    EXPECT_TRUE(text.contains(QStringLiteral("[SensorNum2]\r\nStartValue=14\r\nCoefficient=1\r\nSensorDepth=1\r\n[")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Span=")));
    EXPECT_FALSE(text.contains(QStringLiteral("StartJitu=")));
    // The hand-written FigureNum stays in the file, but is never read.
    EXPECT_TRUE(text.contains(QStringLiteral("FigureNum=3")));
}

// A save sets keys but does not delete the sections of points that are gone, so a reader must go
// by SensorCount and not by the sections it finds.
TEST_F(SensorIniTest, ShrinkingKeepsOldSectionsButReadsOnlyTheCount)
{
    auto s = make<clsSensor_Keisya>("KS0001");
    s->SetSensorCount(5);
    s->Parts()->Item(5)->setDepth(5);
    ASSERT_TRUE(s->SaveSensorParameter());
    s->SetSensorCount(3);
    ASSERT_TRUE(s->SaveSensorParameter());
    const QString text = iniText("KS0001");
    EXPECT_TRUE(text.contains(QStringLiteral("[SensorNum5]")));
    // Column 15 is left from the first save, 5 points x 3 data types; after the second load Cols()
    // is 3 x 3 = 9.
    EXPECT_TRUE(text.contains(QStringLiteral("Col_15=")));
    EXPECT_TRUE(text.contains(QStringLiteral("SensorCount=3")));
    auto back = make<clsSensor_Keisya>("KS0001");
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->Parts()->Count(), 3);
    EXPECT_EQ(back->Cols(), 9);
}

TEST_F(SensorIniTest, FlagsAndTextsAsRead)
{
    writeIni("KS0001", QStringLiteral("[SensorSetting]\r\nIsUseStartValue=2\r\nIsUseRuiseki=-1\r\nIsAutoImport=True\r\n"
                                      "LastTabIndex=2.5\r\n[LastLine]\r\nLastLineDateTime=not a date\r\nCol_2=abc\r\n"));
    auto s = make<clsSensor_Keisya>("KS0001");
    ASSERT_TRUE(s->LoadSensorParameter());
    // A flag is true for a number other than zero, here 2 and -1, and for the word True.
    EXPECT_TRUE(s->IsUseStartValue());
    EXPECT_TRUE(s->IsUseRuiseki());
    EXPECT_TRUE(s->IsAutoImport());
    EXPECT_EQ(s->LastTabIndex(), 2);
    ASSERT_TRUE(s->SaveSensorParameter());
    // The last line is kept as text and not parsed on load, so an unreadable date goes back to the
    // file unchanged and does not fail the load.
    EXPECT_TRUE(iniText("KS0001").contains(QStringLiteral("LastLineDateTime=not a date\r\nCol_2=abc\r\n")));
}

TEST_F(SensorIniTest, BadValuesFailTheLoadWithTheTypesLine)
{
    // Each entry is a whole settings file with one bad value. NameColor= and Span= show that a key
    // that is present but empty fails, whereas an absent key gives its default. The entries also
    // reach into a point, a move speed and a link, so a failure in a nested part has to fail the
    // whole sensor.
    const struct { const char *id; const char *text; } cases[] = {
        {"KS0001", "[SensorSetting]\r\nIsUseRuiseki=yes\r\n"},
        {"KS0001", "[SensorSetting]\r\nNameColor=\r\n"},
        {"KS0001", "[SensorSetting]\r\nLastTabIndex=40000\r\n"},
        {"KS0001", "[SensorSetting]\r\nFigureNum=-1\r\n"},
        {"KS0001", "[SensorSetting]\r\nBaseTime=soon\r\n"},
        {"KS0001", "[SensorSetting]\r\nSensorCount=2\r\n[SensorNum2]\r\nSpan=\r\n"},
        {"KS0001", "[MoveSpeed2]\r\nValue=x\r\n"},
        {"KS0001", "[LinkSetting]\r\nLinkTmCount=1\r\n[LinkTm1]\r\nLinkChCount=z\r\n"},
        {"PH0001", "[SensorSetting]\r\nWebPermission=all\r\n"},
        {"PH0001", "[SensorSetting]\r\nSensorCount=1\r\n[SensorNum1]\r\nStartValue=1e30\r\n"},
        // counts no dialog can make: the load fails before it makes points
        // or number formats of that size
        {"KS0001", "[SensorSetting]\r\nSensorCount=2147483647\r\n"},
        {"PH0001", "[SensorSetting]\r\nSensorCount=100000000\r\n"},
        {"KS0001", "[SensorSetting]\r\nFigureNum=2147483647\r\n"},
        {"KS0001", "[SensorSetting]\r\nFigureNum=16\r\n"},
    };
    for (const auto &c : cases) {
        writeIni(c.id, QString::fromUtf8(c.text));
        gLogDebug.Clear();
        // The common base type lets one loop drive both sensor types; the first letter of the id
        // picks the class.
        std::unique_ptr<clsSensorFrame> s;
        if (c.id[0] == 'K')
            s = make<clsSensor_Keisya>(c.id);
        else
            s = make<clsSensor_PipeHizumi>(c.id);
        EXPECT_FALSE(s->LoadSensorParameter()) << c.text;
        // The first two letters of the id name the type in the log: KS0001 gives
        // clsSensorKS.LoadSensorParameter()Err = .
        const QString prefix = QStringLiteral("clsSensor") + QString::fromUtf8(c.id).left(2)
                               + QStringLiteral(".LoadSensorParameter()Err = ");
        EXPECT_TRUE(lastDebug().contains(prefix)) << lastDebug().toStdString();
    }

    // The keys before the bad one stay applied.
    writeIni("KS0001", QStringLiteral("[SensorSetting]\r\nName=kept\r\nNameColor=12\r\nFigureNum=x\r\nIsAutoImport=1\r\n"));
    auto s = make<clsSensor_Keisya>("KS0001");
    EXPECT_FALSE(s->LoadSensorParameter());
    EXPECT_EQ(s->Name(), QStringLiteral("kept"));
    EXPECT_EQ(s->NameColor(), 12);
    // IsAutoImport=1 stands after the bad FigureNum and is not reached. A failed load is not
    // rolled back, so a caller is left with a partly filled sensor.
    EXPECT_FALSE(s->IsAutoImport());
}

TEST_F(SensorIniTest, AFileThatIsThereButCannotBeReadFailsTheLoad)
{
    // A folder with the name of the settings file makes a path that exists but cannot be read as a
    // file. This must not be taken for a missing file, which would load as defaults.
    ASSERT_TRUE(QDir(m_dir.file("KS0001")).mkdir("sensor.ini"));
    auto s = make<clsSensor_Keisya>("KS0001");
    s->setName("before");
    EXPECT_FALSE(s->LoadSensorParameter());
    EXPECT_TRUE(lastDebug().contains("clsSensorKS.LoadSensorParameter()Err = ")) << lastDebug().toStdString();
    // The failure comes before a key is applied, so the name set earlier stays.
    EXPECT_EQ(s->Name(), "before");

    // The largest counts that are allowed still load.
    writeIni("PH0001", "[SensorSetting]\r\nSensorCount=100\r\n");
    auto p = make<clsSensor_PipeHizumi>("PH0001");
    ASSERT_TRUE(p->LoadSensorParameter());
    EXPECT_EQ(p->Parts()->Count(), 100);
}

TEST_F(SensorIniTest, SaveReportsWhatCouldNotBeWritten)
{
    auto s = make<clsSensor_Keisya>("KS0099");   // its folder does not exist
    EXPECT_FALSE(s->SaveSensorParameter());
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorKS.SaveSensorParameter()Err = ")))
        << lastDebug().toStdString();
    // The save does not create the missing folder; it fails, logs and leaves nothing behind.
    EXPECT_FALSE(QFile::exists(m_dir.file("KS0099/sensor.ini")));
}

// A save that finds its file as the last save left it, after that save
// changed nothing, only compares its writes; whatever changed a setting
// since (any member of the sensor, its points, links, monitored values,
// move speeds or last line, a write of the file by another object, a change
// of the file outside) still gets the file written, as a full save writes it.
TEST_F(SensorIniTest, EveryChangeAfterAnUnchangedSaveIsStillSaved)
{
    const struct
    {
        const char *what;
        // Applied to a sensor whose last save changed nothing, which is the state in which a
        // missed change would be lost.
        std::function<void(clsSensor_Keisya &)> change;
        // Compared with whole lines of the file, so the text must be the complete line as saved.
        const char *line;   // a line of the file after the save
    } cases[] = {
        {"name", [](clsSensor_Keisya &s) { s.setName(QStringLiteral("B-2")); }, "Name=B-2"},
        {"flag", [](clsSensor_Keisya &s) { s.setIsUseRuiseki(true); }, "IsUseRuiseki=1"},
        {"base time", [](clsSensor_Keisya &s) { s.setBaseTime(*gMakeDateTime(2024, 5, 6, 7, 9)); }, "BaseTime=2024/05/06 07:09"},
        {"base time's day", [](clsSensor_Keisya &s) { s.setBaseTime(*gMakeDateTime(2024, 5, 7, 7, 8)); }, "BaseTime=2024/05/07 07:08"},
        {"web mask", [](clsSensor_Keisya &s) { s.setWebDataTypePermission(2, 0, false); }, "WebDataTypePermission_2=254"},
        {"point", [](clsSensor_Keisya &s) { s.Parts()->Item(1)->setCoefficient(0.5); }, "Coefficient=0.5"},
        {"point, a tiny step", [](clsSensor_Keisya &s) { s.Parts()->Item(1)->setCoefficient(std::nextafter(0.25, 1.0)); },
         "Coefficient=0.25"},   // the same text: written or not, the file holds it
        {"point count", [](clsSensor_Keisya &s) { s.SetSensorCount(2); }, "SensorCount=2"},
        {"last line", [](clsSensor_Keisya &s) { s.LastLine().setLine(QStringLiteral("2024/05/06 07:20,3.00")); },
         "LastLineDateTime=2024/05/06 07:20"},
        {"last line cell", [](clsSensor_Keisya &s) { s.LastLine().setItem(2, QStringLiteral("9.00")); }, "Col_2=9.00"},
        {"monitored value", [](clsSensor_Keisya &s) { s.AlarmValues()->Add(1, 1)->setUpper(1, 3.5); }, "AlarmValueCount=1"},
        {"move speed", [](clsSensor_Keisya &s) { s.MoveSpeed2()->setValue(3); }, "Value=3"},
        {"link import time", [](clsSensor_Keisya &s) {
             s.LinkTms()->Item(1)->setLastImportDateTime(*gMakeDateTime(2024, 6, 1, 0, 10));
         }, "LastImportDateTime=2024/06/01 00:10"},
        {"link file", [](clsSensor_Keisya &s) { s.LinkTms()->Item(1)->setLinkFileName(QStringLiteral("/b.csv")); },
         "LinkFileName=/b.csv"},
        {"link channel", [](clsSensor_Keisya &s) { s.LinkTms()->Item(1)->LinkChs().Item(1)->setLinkChNum(9); },
         "LinkChNum1=9"},
        {"new link", [](clsSensor_Keisya &s) { s.LinkTms()->Add()->setLinkSerialNum(QStringLiteral("7")); },
         "LinkSerialNum=000007"},
        {"another object's write", [](clsSensor_Keisya &s) {
             // Writes the file through a second clsIniFile while the sensor itself does not
             // change. The next save must still notice and put Name=B-1 back. ASSERT_TRUE can
             // stand here because the lambda returns void.
             clsIniFile other(s.SettingsFileName());
             other.setSection(QStringLiteral("SensorSetting"));
             ASSERT_TRUE(other.WriteStr(QStringLiteral("Name"), QStringLiteral("other")));
         }, "Name=B-1"},
        {"a change outside", [this](clsSensor_Keisya &) {
             // Uses the fixture's writeIni, hence the captured this. As in the case before, the
             // sensor still holds B-1 and the save has to restore it.
             writeIni("KS0001", iniText("KS0001").replace(QStringLiteral("Name=B-1"), QStringLiteral("Name=B-9")));
         }, "Name=B-1"},
    };
    // The steps of a case; full: the settings cache forgets the file before
    // the last save, so that it runs as a save without the check does.
    const auto run = [&](const auto &c, bool full) {
        // Cache and file are both removed, so a case starts with nothing left from the one before.
        clsIniFile::ClearCache();
        QFile::remove(m_dir.file("KS0001/sensor.ini"));
        auto s = make<clsSensor_Keisya>("KS0001");
        // These values are the starting point the cases move away from, for example coefficient
        // 0.25 to 0.5 or import time 00:00 to 00:10. The link and its channel must exist, because
        // some cases reach for Item(1) of each.
        s->setName(QStringLiteral("B-1"));
        s->Parts()->Item(1)->setCoefficient(0.25);
        s->setBaseTime(*gMakeDateTime(2024, 5, 6, 7, 8));
        s->LastLine().setLine(QStringLiteral("2024/05/06 07:10,1.00,2.00"));
        clsLinkTm *tm = s->LinkTms()->Add();
        tm->setLinkSerialNum(QStringLiteral("12"));
        tm->setLinkFileName(QStringLiteral("/a.csv"));
        tm->setLastImportDateTime(*gMakeDateTime(2024, 6, 1, 0, 0));
        tm->LinkChs().Add(1)->setLinkChNum(3);
        EXPECT_TRUE(s->SaveSensorParameter()) << c.what;   // writes the new file
        EXPECT_TRUE(s->SaveSensorParameter()) << c.what;   // changes nothing
        // Taken after the second save, so the third one can be shown to leave the file text as it
        // was.
        const QString before = iniText("KS0001");
        EXPECT_TRUE(s->SaveSensorParameter()) << c.what;   // only compares
        EXPECT_EQ(iniText("KS0001"), before) << c.what;
        c.change(*s);
        if (full)
            clsIniFile::ClearCache();
        EXPECT_TRUE(s->SaveSensorParameter()) << c.what;
        return iniText("KS0001");
    };
    for (const auto &c : cases) {
        const QString text = run(c, false);
        // The text is split so that a whole line has to match: a plain search for Value=3 would
        // also be met by Value=30.
        EXPECT_TRUE(text.split(QStringLiteral("\r\n")).contains(QString::fromUtf8(c.line)))
            << c.what << "\n" << text.toStdString();
        // Repeats the case from the start with the cache cleared before the last save. Equal texts
        // show that the shorter route loses nothing, also outside the one line checked above.
        EXPECT_EQ(text, run(c, true)) << c.what;
        EXPECT_EQ(gLogDebug.Count(), 0) << c.what;
    }
}

// A file whose write fails is not taken for unchanged: each later save
// tries again and reports it.
TEST_F(SensorIniTest, AFailedSaveIsTriedAgainByTheNextSave)
{
    auto s = make<clsSensor_Keisya>("KS0001");
    ASSERT_TRUE(s->SaveSensorParameter());
    // The second save changes nothing, which brings the sensor to the state where later saves may
    // only compare.
    ASSERT_TRUE(s->SaveSensorParameter());
    // Without its folder the file cannot be written, so the next saves fail.
    QDir(m_dir.file("KS0001")).removeRecursively();
    clsIniFile::ClearCache();
    s->setName(QStringLiteral("B-3"));
    EXPECT_FALSE(s->SaveSensorParameter());
    // The count is kept because the second failure has to add lines of its own; a save that took
    // the file for unchanged would return true and log nothing.
    const qint32 lines = gLogDebug.Count();
    EXPECT_GT(lines, 0);
    EXPECT_FALSE(s->SaveSensorParameter());
    EXPECT_GT(gLogDebug.Count(), lines);
    ASSERT_TRUE(QDir().mkpath(m_dir.file("KS0001")));
    // No member was set since the failures, so this shows that the new name was still waiting to
    // be written.
    EXPECT_TRUE(s->SaveSensorParameter());
    EXPECT_TRUE(iniText("KS0001").contains(QStringLiteral("Name=B-3")));
}
