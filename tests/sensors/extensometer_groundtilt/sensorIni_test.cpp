/*
 * Takes the settings of both single-point sensors through sensor.ini and through the in-memory
 * copy from one sensor to another. A round trip sets members, saves, compares the text of the
 * file, clears the ini cache and loads into a second sensor. Loading applies the keys one after
 * another onto the object, so the values it held before, the type's defaults and the place of an
 * unreadable key decide what it ends up with. The last test also fills the global alarm levels and
 * type register, and empties them again at its end.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"
#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"

#include "SensorDirTest.h"
#include "QStringPrint.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class SinglePointIniTest : public SensorDirTest
{
protected:
    SinglePointIniTest() : SensorDirTest({QStringLiteral("SS0001"), QStringLiteral("JK0001")}) {}
};

} // namespace

TEST_F(SinglePointIniTest, RoundTripOfEverySetting)
{
    auto s = make<clsSensor_JibanKeisya>("JK0001");
    // Both texts hold lines that look like ini content. Written raw, the memo would bring in
    // Coefficient=999 ahead of the real 0.0125.
    s->setName(QStringLiteral("地盤-1\r\n[SensorSetting]\r\nName=x"));
    s->setMemo(QStringLiteral("一行目\r\nCoefficient=999"));
    s->setNameColor(255);
    s->setFigureNum(3);
    // 7 is no known unit code; it is stored as it is and gives an empty unit text after the load.
    s->SetUnit(7);
    s->setIsUseStartValue(false);
    s->setIsAutoImport(true);
    s->setLastTabIndex(2);
    s->setBaseTime(*gMakeDateTime(2024, 5, 6, 7, 8));
    clsSensorPart *p = s->Parts()->Item(1);
    p->setCoefficient(0.0125);
    // Param1 is the offset of this type and goes under the key Offset.
    p->setParam1(-1.5);
    p->setStartJitu(3.25);
    // Each permission is one bit of 255: clearing bit 1 leaves 253, and clearing bit 0 of data
    // type 2 leaves 254.
    s->setWebPermission(1, false);
    s->setWebDataTypePermission(2, 0, false);
    // The empty last cell must survive as well, as an empty Col_3.
    s->LastLine().setLine(QStringLiteral("2024/05/06 07:10,1.000,OVER_F,"));
    s->AlarmValues()->Add(1, 2)->setUpper(1, 12.5);
    s->MoveSpeed1()->setValue(6);
    s->MoveSpeed2()->setUnit(QStringLiteral("m"));
    clsLinkTm *tm = s->LinkTms()->Add();
    tm->setLinkSerialNum(QStringLiteral("123456"));
    tm->LinkChs().Add(1)->setLinkChNum(4);
    ASSERT_TRUE(s->SaveSensorParameter());

    // Texts keep their line breaks as "~%", so no value can start a key.
    const QString text = iniText("JK0001");
    // Only the text up to [AlarmValue1] is compared word for word; the sections after it are
    // checked for their order.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "[SensorSetting]\r\nName=地盤-1~%[SensorSetting]~%Name=x\r\nMemo=一行目~%Coefficient=999\r\nNameColor=255\r\n"
        "FigureNum=3\r\nUnit=7\r\nIsUseStartValue=0\r\nIsAutoImport=1\r\nLastTabIndex=2\r\nBaseTime=2024/05/06 07:08\r\n"
        "Coefficient=0.0125\r\nOffset=-1.5\r\nStartJitu=3.25\r\nIsWebOutput=1\r\nWebPermission=253\r\n"
        "WebDataTypePermission_1=255\r\nWebDataTypePermission_2=254\r\nWebDataTypePermission_3=255\r\n"
        "[LastLine]\r\nLastLineDateTime=2024/05/06 07:10\r\nCol_1=1.000\r\nCol_2=OVER_F\r\nCol_3=\r\n"
        "[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n[AlarmValue1]\r\n")))
        << text.toStdString();
    // indexOf gives -1 for a missing section, so each of these three checks also fails when its
    // later section is absent.
    EXPECT_LT(text.indexOf(QStringLiteral("[AlarmValue1]")), text.indexOf(QStringLiteral("[MoveSpeed1]")));
    EXPECT_LT(text.indexOf(QStringLiteral("[MoveSpeed1]")), text.indexOf(QStringLiteral("[MoveSpeed2]")));
    EXPECT_LT(text.indexOf(QStringLiteral("[MoveSpeed2]")), text.indexOf(QStringLiteral("[LinkSetting]")));

    clsIniFile::ClearCache();
    // A second object, so that nothing can come from s itself.
    auto back = make<clsSensor_JibanKeisya>("JK0001");
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->Name(), s->Name());
    EXPECT_EQ(back->Memo(), s->Memo());
    EXPECT_EQ(back->NameColor(), 255);
    // No key holds the format; it follows from FigureNum 3.
    EXPECT_EQ(back->NumberFormat(), QStringLiteral("0.000"));
    EXPECT_EQ(back->GetUnit(), 7);
    EXPECT_EQ(back->Unit(1), QString());
    EXPECT_FALSE(back->IsUseStartValue());
    EXPECT_TRUE(back->IsAutoImport());
    EXPECT_EQ(back->LastTabIndex(), 2);
    EXPECT_EQ(back->BaseTime(), s->BaseTime());
    EXPECT_EQ(back->Parts()->Item(1)->Coefficient(), 0.0125);
    EXPECT_EQ(back->Parts()->Item(1)->Param1(), -1.5);
    EXPECT_EQ(back->Parts()->Item(1)->StartJitu(), 3.25);
    EXPECT_EQ(back->WebPermissionNum(), 253);
    EXPECT_EQ(back->WebDataTypePermissionNum(2), 254);
    EXPECT_EQ(back->GetLastLine(false), QStringLiteral("2024/05/06 07:10,1.000,OVER_F,"));
    EXPECT_EQ(back->AlarmValues()->ItemEx(1, 2)->Upper(1), 12.5);
    EXPECT_EQ(back->MoveSpeed1()->GetName(), QStringLiteral("6時間変位"));
    EXPECT_EQ(back->MoveSpeed2()->GetName(), QStringLiteral("月変位"));
    ASSERT_EQ(back->LinkTms()->Count(), 1);
    EXPECT_EQ(back->LinkTms()->Item(1)->LinkChs().ItemFromSensNum(1)->LinkChNum(), 4);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(SinglePointIniTest, MissingKeysGiveTheTableDefaults)
{
    // No file: the construction values stay, except the start-value option
    // whose missing key reads as off.
    auto none = make<clsSensor_Sinsyuku>("SS0001");
    // A missing file counts as success.
    ASSERT_TRUE(none->LoadSensorParameter());
    EXPECT_FALSE(none->IsUseStartValue());
    EXPECT_EQ(none->Parts()->Item(1)->Coefficient(), 0.1);
    EXPECT_EQ(none->FigureNum(), 2);
    EXPECT_EQ(none->NameColor(), 32768);

    // The colour's default is fixed, not the current colour; the others keep
    // what the object holds.
    writeIni("SS0001", QStringLiteral("[SensorSetting]\r\nName=only\r\n"));
    auto s = make<clsSensor_Sinsyuku>("SS0001");
    // Values unlike the defaults tell a reset from a value left alone: the colour goes back to
    // 32768 while FigureNum 4 and StartJitu 8 stay.
    s->setNameColor(5);
    s->setFigureNum(4);
    s->Parts()->Item(1)->setStartJitu(8);
    s->setBaseTime(*gMakeDateTime(2024, 1, 1));
    ASSERT_TRUE(s->LoadSensorParameter());
    EXPECT_EQ(s->Name(), QStringLiteral("only"));
    EXPECT_EQ(s->NameColor(), 32768);
    EXPECT_EQ(s->FigureNum(), 4);
    EXPECT_EQ(s->Parts()->Item(1)->StartJitu(), 8);
    // A missing BaseTime key sets the zero date rather than keeping 2024/01/01.
    EXPECT_EQ(s->BaseTime(), gZeroDate());

    writeIni("JK0001", QStringLiteral("[SensorSetting]\r\nNameColor=12\r\n"));
    auto j = make<clsSensor_JibanKeisya>("JK0001");
    j->SetUnit(2);
    ASSERT_TRUE(j->LoadSensorParameter());
    EXPECT_EQ(j->GetUnit(), 2);
    EXPECT_EQ(j->NameColor(), 12);
    // The same object is loaded again. The lower-case key is found, and the colour falls from 12
    // to this type's fixed default 0, since its key is gone.
    writeIni("JK0001", QStringLiteral("[SensorSetting]\r\nunit=2\r\n"));
    ASSERT_TRUE(j->LoadSensorParameter());
    EXPECT_EQ(j->Unit(1), QStringLiteral("秒"));
    EXPECT_EQ(j->NameColor(), 0);
}

TEST_F(SinglePointIniTest, BadValuesStopTheLoadWithTheTypesLine)
{
    // One unreadable value for each case. An empty number counts as unreadable too, unlike a
    // missing key. 4294967296 is 2 to the 32nd; cut to 32 bits it would become 0, a valid unit
    // code, so it has to be refused.
    const struct { const char *id, *text; } cases[] = {
        {"SS0001", "[SensorSetting]\r\nFigureNum=\r\n"},
        {"SS0001", "[SensorSetting]\r\nBaseTime=soon\r\n"},
        {"SS0001", "[SensorSetting]\r\nOffset=x\r\n"},
        {"SS0001", "[SensorSetting]\r\nWebDataTypePermission_3=all\r\n"},
        {"SS0001", "[MoveSpeed1]\r\nValue=x\r\n"},
        {"JK0001", "[SensorSetting]\r\nUnit=abc\r\n"},
        {"JK0001", "[SensorSetting]\r\nUnit=\r\n"},
        {"JK0001", "[SensorSetting]\r\nUnit=4294967296\r\n"},
    };
    for (const auto &c : cases) {
        writeIni(c.id, QString::fromUtf8(c.text));
        // Emptied so that an earlier case cannot supply the message.
        gLogDebug.Clear();
        std::unique_ptr<clsSensorSinglePoint> s;
        // The first letter of the id picks the class; its first two letters go into the expected
        // prefix, SS giving clsSensorSS.LoadSensorParameter()Err.
        if (c.id[0] == 'S')
            s = make<clsSensor_Sinsyuku>(c.id);
        else
            s = make<clsSensor_JibanKeisya>(c.id);
        EXPECT_FALSE(s->LoadSensorParameter()) << c.text;
        const QString prefix = QStringLiteral("clsSensor") + QString::fromUtf8(c.id).left(2)
                               + QStringLiteral(".LoadSensorParameter()Err = ");
        EXPECT_TRUE(lastDebug().contains(prefix)) << lastDebug().toStdString();
    }

    // The keys before the bad one stay applied, the later ones are not read.
    writeIni("SS0001", QStringLiteral("[SensorSetting]\r\nName=kept\r\nMemo=m\r\nNameColor=12\r\nFigureNum=\r\n"
                                      "IsAutoImport=1\r\n"));
    // FigureNum is read after NameColor and before IsAutoImport, which is why 12 is kept and the
    // flag stays off. There is no rollback.
    auto s = make<clsSensor_Sinsyuku>("SS0001");
    EXPECT_FALSE(s->LoadSensorParameter());
    EXPECT_EQ(s->Name(), QStringLiteral("kept"));
    EXPECT_EQ(s->Memo(), QStringLiteral("m"));
    EXPECT_EQ(s->NameColor(), 12);
    EXPECT_FALSE(s->IsAutoImport());

    // The ground tilt meter reads its Unit between FigureNum and IsAutoImport.
    writeIni("JK0001", QStringLiteral("[SensorSetting]\r\nFigureNum=3\r\nUnit=abc\r\nIsAutoImport=1\r\n"));
    auto j = make<clsSensor_JibanKeisya>("JK0001");
    EXPECT_FALSE(j->LoadSensorParameter());
    EXPECT_EQ(j->FigureNum(), 3);
    EXPECT_EQ(j->GetUnit(), 0);
    EXPECT_FALSE(j->IsAutoImport());
}

TEST_F(SinglePointIniTest, SaveReportsAFileThatCouldNotBeWritten)
{
    // The failure comes back as false and a log line, not as an exception, and no file is left
    // behind.
    auto s = make<clsSensor_Sinsyuku>("SS0099");   // its folder does not exist
    EXPECT_FALSE(s->SaveSensorParameter());
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorSS.SaveSensorParameter()Err = ")))
        << lastDebug().toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.file("SS0099/sensor.ini")));
}

TEST_F(SinglePointIniTest, SettingsCopiesCarryTheSettingsOnly)
{
    // The register and gAlarm outlive the test, hence the clean-up at its end.
    gRegisterExtensometerGroundTiltTypes();
    gAlarm.AlarmLevels().Clear();
    gAlarm.AlarmLevels().Add();
    gAlarm.AlarmLevels().Add();
    gAlarm.AlarmLevels().Add();

    clsSensor_JibanKeisya src;
    src.setSensorID(QStringLiteral("JK0001"));
    src.setName(QStringLiteral("n"));
    src.setMemo(QStringLiteral("m"));
    src.setNameColor(7);
    src.setFigureNum(3);
    src.SetUnit(2);
    src.setIsUseStartValue(false);
    src.setIsAutoImport(true);
    src.setLastTabIndex(4);
    src.setBaseTime(*gMakeDateTime(2024, 2, 3));
    src.Parts()->Item(1)->setCoefficient(2);
    src.Parts()->Item(1)->setParam1(3);
    src.Parts()->Item(1)->setStartJitu(4);
    // Zero is a member this type does not use; 99 here makes an unwanted copy visible.
    src.Parts()->Item(1)->setZero(99);
    src.setWebPermission(0, false);
    src.LastLine().setLine(QStringLiteral("2024/01/01 00:00,1.0,,"));
    clsAlarmValue *v = src.AlarmValues()->Add(1, 3);
    v->SyncToAlarmLevels(3);
    v->setUpper(2, 9);
    src.MoveSpeed1()->setValue(12);
    src.MoveSpeed2()->setUnit(QStringLiteral("m"));
    src.LinkTms()->Add()->setLinkSerialNum(QStringLiteral("654321"));

    // made owns the new sensor and dst only points to it, so dst must not be used longer than
    // made. The cast proves that the same class was created.
    std::unique_ptr<clsSensor> made = gCreateSensorOfSameType(src);
    auto *dst = dynamic_cast<clsSensor_JibanKeisya *>(made.get());
    ASSERT_NE(dst, nullptr);
    ASSERT_TRUE(gCopySensorSettings(src, *dst));
    EXPECT_EQ(dst->Name(), QStringLiteral("n"));
    EXPECT_EQ(dst->Memo(), QStringLiteral("m"));
    EXPECT_EQ(dst->NameColor(), 7);
    EXPECT_EQ(dst->NumberFormat(), QStringLiteral("0.000"));
    EXPECT_EQ(dst->GetUnit(), 2);
    EXPECT_FALSE(dst->IsUseStartValue());
    EXPECT_EQ(dst->BaseTime(), src.BaseTime());
    EXPECT_EQ(dst->Parts()->Item(1)->Coefficient(), 2);
    EXPECT_EQ(dst->Parts()->Item(1)->Param1(), 3);
    EXPECT_EQ(dst->Parts()->Item(1)->StartJitu(), 4);
    EXPECT_EQ(dst->AlarmValues()->ItemEx(1, 3)->Upper(2), 9);
    EXPECT_EQ(dst->MoveSpeed1()->Value(), 12);
    EXPECT_EQ(dst->MoveSpeed2()->Unit(), QStringLiteral("m"));
    EXPECT_EQ(dst->LinkTms()->Item(1)->LinkSerialNum(), QStringLiteral("654321"));
    // Never copied: identity, the import and web flags, the last line, and
    // point members the type does not use.
    EXPECT_EQ(dst->SensorID(), QString());
    EXPECT_FALSE(dst->IsAutoImport());
    EXPECT_EQ(dst->LastTabIndex(), 0);
    // The source holds 254 after clearing bit 0, so 255 shows that the copy left the permissions
    // alone.
    EXPECT_EQ(dst->WebPermissionNum(), 255);
    EXPECT_EQ(dst->Parts()->Item(1)->Zero(), 0);
    EXPECT_EQ(dst->GetLastLine(false), QStringLiteral("1899/12/30 00:00,,,"));

    // The extensometer's copy wants two extensometers exactly.
    clsSensor_Sinsyuku ss;
    // ss has an empty name. That dst is still called n afterwards shows that the types are checked
    // before the name is written.
    EXPECT_THROW(gCopySinsyukuSettings(ss, *dst), KvError);
    EXPECT_THROW(gCopySinsyukuSettings(*dst, ss), KvError);
    EXPECT_EQ(dst->Name(), QStringLiteral("n"));
    clsSensor_Sinsyuku ss2;
    ss.setName(QStringLiteral("e"));
    ss.Parts()->Item(1)->setParam1(1.5);
    ASSERT_TRUE(gCopySensorSettings(ss, ss2));
    EXPECT_EQ(ss2.Name(), QStringLiteral("e"));
    EXPECT_EQ(ss2.Parts()->Item(1)->Param1(), 1.5);

    gAlarm.AlarmLevels().Clear();
    gUnregisterSensorType(4);
    gUnregisterSensorType(10);
}
