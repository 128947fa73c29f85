/*
 * Saves and loads sensor.ini for the soil moisture meter and the generic sensor, and copies
 * settings between sensors in memory. The usual pattern is to fill one object, save it, clear the
 * ini cache and load a second object with the same ID. Other tests write the ini text by hand to
 * show what missing, empty and malformed keys do. A load applies keys in a fixed order and stops
 * at the first bad one, and failures leave a line in the debug log that names the type. The copy
 * test also uses the global sensor register and alarm levels, which it resets at its end.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"

#include "SensorDirTest.h"
#include "QStringPrint.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The base class is given the names of the two sensor folders. The tests for failed saves use
// other IDs on purpose, as those have no folder.
class SoilGenericIniTest : public SensorDirTest
{
protected:
    SoilGenericIniTest() : SensorDirTest({QStringLiteral("SM0001"), QStringLiteral("AY0001")}) {}
};

} // namespace

TEST_F(SoilGenericIniTest, RoundTripOfEverySetting)
{
    auto sm = make<clsSensor_SoilMoist>("SM0001");
    sm->setName(QStringLiteral("土壌-1"));
    sm->setFigureNum(3);
    sm->setIsAutoImport(true);
    sm->setLastTabIndex(1);
    sm->Parts()->Item(1)->setParam1(0.95);
    sm->Parts()->Item(1)->setParam2(7.25);
    sm->setBaseTime(*gMakeDateTime(2024, 5, 6));   // not stored
    // The permissions are bits of one number that starts at 255. Switching off bit 2 subtracts 4,
    // which gives the 251 read back below; for the generic sensor, switching off bit 0 gives 254.
    sm->setWebDataTypePermission(1, 2, false);
    sm->LastLine().setLine(QStringLiteral("2024/05/06 07:10,35.562"));
    sm->AlarmValues()->Add(1, 1)->setUpper(1, 40);
    sm->LinkTms()->Add()->setLinkSerialNum(QStringLiteral("111111"));
    ASSERT_TRUE(sm->SaveSensorParameter());
    EXPECT_FALSE(iniText("SM0001").contains(QStringLiteral("BaseTime")));
    // The start-value option is a setting of the generic sensor alone, so the soil meter must not
    // write the key.
    EXPECT_FALSE(iniText("SM0001").contains(QStringLiteral("IsUseStartValue")));

    auto ay = make<clsSensor_Any>("AY0001");
    // Both texts imitate ini syntax. If their line breaks reached the file unchanged, a load could
    // take Name=x or Coefficient=9 as real keys.
    ay->SetSensorTypeName(QStringLiteral("水位\r\n[SensorSetting]\r\nName=x"));
    ay->SetUnit(QStringLiteral("m\r\nCoefficient=9"));
    ay->setFigureNum(0);
    ay->setIsUseStartValue(false);
    ay->Parts()->Item(1)->setCoefficient(0.0125);
    ay->Parts()->Item(1)->setParam1(-1.5);
    ay->Parts()->Item(1)->setStartJitu(3.25);
    ay->setWebPermission(0, false);
    ay->LastLine().setLine(QStringLiteral("2024/05/06 07:10,OVER_F"));
    ASSERT_TRUE(ay->SaveSensorParameter());
    // Texts keep their line breaks as "~%", so no value starts a key or section.
    EXPECT_TRUE(iniText("AY0001").contains(
        QStringLiteral("\r\nSensorTypeName=水位~%[SensorSetting]~%Name=x\r\nUnit=m~%Coefficient=9\r\n")))
        << iniText("AY0001").toStdString();
    // The full key list also proves that the imitated keys above created no entries of their own.
    // There is no Param1 key for this type: the value is stored under Offset.
    EXPECT_EQ(m_dir.keysOf(QStringLiteral("AY0001/sensor.ini"), QStringLiteral("SensorSetting")),
              QStringList({"Name", "Memo", "NameColor", "FigureNum", "SensorTypeName", "Unit", "IsUseStartValue",
                           "IsAutoImport", "LastTabIndex", "Coefficient", "Offset", "StartJitu", "IsWebOutput",
                           "WebPermission", "WebDataTypePermission_1"}));

    // Makes the second objects read the saved files and not cached contents.
    clsIniFile::ClearCache();
    auto sm2 = make<clsSensor_SoilMoist>("SM0001");
    ASSERT_TRUE(sm2->LoadSensorParameter());
    EXPECT_EQ(sm2->Name(), QStringLiteral("土壌-1"));
    // The format follows from the number of decimals: FigureNum 3 gives "0.000", and the generic
    // sensor's 0 gives "0" without a point.
    EXPECT_EQ(sm2->NumberFormat(), QStringLiteral("0.000"));
    EXPECT_TRUE(sm2->IsAutoImport());
    EXPECT_EQ(sm2->LastTabIndex(), 1);
    EXPECT_EQ(sm2->Parts()->Item(1)->Param1(), 0.95);
    EXPECT_EQ(sm2->Parts()->Item(1)->Param2(), 7.25);
    // A base time was set on the first object, but it is not part of the file, so the new object
    // keeps the zero date.
    EXPECT_EQ(sm2->BaseTime(), gZeroDate());
    EXPECT_EQ(sm2->WebDataTypePermissionNum(1), 251);
    EXPECT_EQ(sm2->GetLastLine(false), QStringLiteral("2024/05/06 07:10,35.562"));
    EXPECT_EQ(sm2->AlarmValues()->ItemEx(1, 1)->Upper(1), 40);
    ASSERT_EQ(sm2->LinkTms()->Count(), 1);

    auto ay2 = make<clsSensor_Any>("AY0001");
    ASSERT_TRUE(ay2->LoadSensorParameter());
    EXPECT_EQ(ay2->SensorTypeName(), ay->SensorTypeName());
    EXPECT_EQ(ay2->Unit(1), ay->Unit(1));
    EXPECT_EQ(ay2->NameWithType(), ay->NameWithType());
    // The header shows the unit with its line break restored, so the text comes back exactly as it
    // was set.
    EXPECT_EQ(ay2->HeaderName(1, 1, false), QStringLiteral("測定値\r\n(m\r\nCoefficient=9)"));
    EXPECT_EQ(ay2->NumberFormat(), QStringLiteral("0"));
    EXPECT_FALSE(ay2->IsUseStartValue());
    EXPECT_EQ(ay2->Parts()->Item(1)->Coefficient(), 0.0125);
    EXPECT_EQ(ay2->Parts()->Item(1)->Param1(), -1.5);
    EXPECT_EQ(ay2->Parts()->Item(1)->StartJitu(), 3.25);
    EXPECT_EQ(ay2->WebPermissionNum(), 254);
    EXPECT_EQ(ay2->GetLastLine(false), QStringLiteral("2024/05/06 07:10,OVER_F"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(SoilGenericIniTest, MissingAndEmptyKeys)
{
    // Missing type name and unit keep the current texts; the start-value
    // option of a missing key is on; keys of other types are not read.
    writeIni("AY0001", QStringLiteral("[SensorSetting]\r\nName=a\r\nBaseTime=2024/01/01 00:00\r\nIsUseRuiseki=1\r\n"));
    auto ay = make<clsSensor_Any>("AY0001");
    // The object is given values that differ from a new one's, so the checks can tell a kept value
    // from a default: the texts and the coefficient 2 stay, while the start-value option goes from
    // false back to true.
    ay->SetSensorTypeName(QStringLiteral("傾斜"));
    ay->SetUnit(QStringLiteral("度"));
    ay->setIsUseStartValue(false);
    ay->Parts()->Item(1)->setCoefficient(2);
    ASSERT_TRUE(ay->LoadSensorParameter());
    EXPECT_EQ(ay->SensorTypeName(), QStringLiteral("傾斜"));
    EXPECT_EQ(ay->Unit(1), QStringLiteral("度"));
    EXPECT_TRUE(ay->IsUseStartValue());
    EXPECT_EQ(ay->Parts()->Item(1)->Coefficient(), 2);
    EXPECT_EQ(ay->BaseTime(), gZeroDate());
    EXPECT_FALSE(ay->IsUseRuiseki());

    // Present and empty: empty texts.
    writeIni("AY0001", QStringLiteral("[SensorSetting]\r\nSensorTypeName=\r\nUnit=\r\n"));
    ASSERT_TRUE(ay->LoadSensorParameter());
    EXPECT_EQ(ay->SensorTypeName(), QString());
    EXPECT_EQ(ay->Unit(1), QString());
    // The name a from the first load is gone as well. A missing Name key gives an empty name,
    // unlike a missing type name or unit, which keeps the current text.
    EXPECT_EQ(ay->NameWithType(), QStringLiteral("（）"));

    // The colour's default is fixed; FigureNum, a0 and a1 keep the current.
    writeIni("SM0001", QStringLiteral("[SensorSetting]\r\nParam2=8.4\r\n"));
    auto sm = make<clsSensor_SoilMoist>("SM0001");
    // Colour 5 has to be replaced by the fixed default, while the 2 decimals and the 1.25 have to
    // survive. Param2 is the one key in the file, so its 8.4 replaces the 3.
    sm->setNameColor(5);
    sm->setFigureNum(2);
    sm->Parts()->Item(1)->setParam1(1.25);
    sm->Parts()->Item(1)->setParam2(3);
    ASSERT_TRUE(sm->LoadSensorParameter());
    EXPECT_EQ(sm->NameColor(), 16744448);
    EXPECT_EQ(sm->FigureNum(), 2);
    EXPECT_EQ(sm->Parts()->Item(1)->Param1(), 1.25);
    EXPECT_EQ(sm->Parts()->Item(1)->Param2(), 8.4);
}

TEST_F(SoilGenericIniTest, BadValuesStopTheLoadWithTheTypesLine)
{
    // The bad values cover an empty number, plain letters, a decimal comma and a number that is
    // well formed but too large. An empty value is an error for these keys, whereas a missing key
    // is not.
    const struct { const char *id, *text; } cases[] = {
        {"SM0001", "[SensorSetting]\r\nFigureNum=\r\n"},
        {"SM0001", "[SensorSetting]\r\nParam1=abc\r\n"},
        {"SM0001", "[SensorSetting]\r\nWebDataTypePermission_1=x\r\n"},
        {"AY0001", "[SensorSetting]\r\nIsUseStartValue=\r\n"},
        {"AY0001", "[SensorSetting]\r\nOffset=1,5\r\n"},
        {"AY0001", "[SensorSetting]\r\nLastTabIndex=40000\r\n"},
    };
    for (const auto &c : cases) {
        // A valid alarm section follows each bad key. If the load went on after the error, the
        // sensor would end up with one alarm value; a count of 0 shows that it stopped first.
        writeIni(c.id, QString::fromUtf8(c.text) + QStringLiteral("[AlarmValuesSetting]\r\nAlarmValueCount=1\r\n"
                                                                  "[AlarmValue1]\r\nSensorNum=1\r\nDataType=1\r\n"));
        // Cleared for each case so that a line left by the previous one cannot satisfy the check
        // of the log.
        gLogDebug.Clear();
        std::unique_ptr<clsSensorSinglePoint> s;
        if (c.id[0] == 'S')
            s = make<clsSensor_SoilMoist>(c.id);
        else
            s = make<clsSensor_Any>(c.id);
        EXPECT_FALSE(s->LoadSensorParameter()) << c.text;
        EXPECT_EQ(s->AlarmValues()->Count(), 0) << c.text;
        // The log prefix carries the two letters that begin the ID, for example
        // clsSensorSM.LoadSensorParameter()Err = for SM0001.
        const QString prefix = QStringLiteral("clsSensor") + QString::fromUtf8(c.id).left(2)
                               + QStringLiteral(".LoadSensorParameter()Err = ");
        EXPECT_TRUE(lastDebug().contains(prefix)) << lastDebug().toStdString();
    }

    // The keys before the bad one stay applied, the later ones are not read.
    writeIni("AY0001", QStringLiteral("[SensorSetting]\r\nFigureNum=4\r\nSensorTypeName=t\r\nUnit=u\r\n"
                                      "IsUseStartValue=\r\nIsAutoImport=1\r\nCoefficient=3\r\n"));
    auto ay = make<clsSensor_Any>("AY0001");
    EXPECT_FALSE(ay->LoadSensorParameter());
    EXPECT_EQ(ay->FigureNum(), 4);
    EXPECT_EQ(ay->SensorTypeName(), QStringLiteral("t"));
    EXPECT_EQ(ay->Unit(1), QStringLiteral("u"));
    // IsAutoImport and Coefficient come after the bad key, so they keep the initial values false
    // and 1 and not the 1 and 3 from the file.
    EXPECT_FALSE(ay->IsAutoImport());
    EXPECT_EQ(ay->Parts()->Item(1)->Coefficient(), 1);
}

TEST_F(SoilGenericIniTest, SavesReportAFileThatCouldNotBeWritten)
{
    // The folder is not made by the save; without it nothing can be written.
    auto sm = make<clsSensor_SoilMoist>("SM0099");
    EXPECT_FALSE(sm->SaveSensorParameter());
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorSM.SaveSensorParameter()Err = ")))
        << lastDebug().toStdString();
    auto ay = make<clsSensor_Any>("AY0099");
    EXPECT_FALSE(ay->SaveSensorParameter());
    EXPECT_TRUE(lastDebug().contains(QStringLiteral("clsSensorAY.SaveSensorParameter()Err = ")))
        << lastDebug().toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.file("AY0099/sensor.ini")));

    // A disk that fills part-way leaves the old file whole.
    auto ok = make<clsSensor_Any>("AY0001");
    // A complete file has to exist first, so that there is something for the failed save to leave
    // intact.
    ASSERT_TRUE(ok->SaveSensorParameter());
    const QByteArray before = m_dir.read(QStringLiteral("AY0001/sensor.ini"));
    // The 4000 characters make the new file far longer than the old size plus 100 bytes, so the
    // write must run into the limit part-way.
    ok->SetSensorTypeName(QString(4000, QLatin1Char('x')));
    EXPECT_FALSE(gRunWithFileSizeLimit(before.size() + 100, [&] { return ok->SaveSensorParameter(); }));
    EXPECT_EQ(m_dir.read(QStringLiteral("AY0001/sensor.ini")), before);
}

TEST_F(SoilGenericIniTest, SettingsCopiesCarryTheSettingsOnly)
{
    // gCreateSensorOfSameType finds the class through the global register, so the types have to be
    // registered before it is called.
    gRegisterSoilMoistureGenericTypes();
    // The alarm levels are global and may hold entries from elsewhere. Clearing them first makes
    // sure that there are exactly three.
    gAlarm.AlarmLevels().Clear();
    gAlarm.AlarmLevels().Add();
    gAlarm.AlarmLevels().Add();
    gAlarm.AlarmLevels().Add();

    clsSensor_Any src;
    src.setSensorID(QStringLiteral("AY0001"));
    src.setName(QStringLiteral("n"));
    src.setMemo(QStringLiteral("m"));
    src.setNameColor(7);
    src.setFigureNum(3);
    src.SetSensorTypeName(QStringLiteral("歪計"));
    src.SetUnit(QStringLiteral("με"));
    src.setIsUseStartValue(false);
    src.setIsAutoImport(true);
    src.setLastTabIndex(4);
    src.setBaseTime(*gMakeDateTime(2024, 2, 3));
    src.Parts()->Item(1)->setCoefficient(2);
    src.Parts()->Item(1)->setParam1(3);
    src.Parts()->Item(1)->setStartJitu(4);
    // The generic sensor does not use Param2. The 99 is set only to show that the copy leaves it
    // behind; the target must still have 0.
    src.Parts()->Item(1)->setParam2(99);
    src.setWebPermission(0, false);
    src.LastLine().setLine(QStringLiteral("2024/01/01 00:00,1.000"));
    clsAlarmValue *v = src.AlarmValues()->Add(1, 1);
    // The alarm value is given its three levels before the upper limit of level 2 is set.
    v->SyncToAlarmLevels(3);
    v->setUpper(2, 9);
    src.LinkTms()->Add()->setLinkSerialNum(QStringLiteral("654321"));

    std::unique_ptr<clsSensor> made = gCreateSensorOfSameType(src);
    auto *dst = dynamic_cast<clsSensor_Any *>(made.get());
    ASSERT_NE(dst, nullptr);
    ASSERT_TRUE(gCopySensorSettings(src, *dst));
    EXPECT_EQ(dst->Name(), QStringLiteral("n"));
    EXPECT_EQ(dst->Memo(), QStringLiteral("m"));
    EXPECT_EQ(dst->NameColor(), 7);
    EXPECT_EQ(dst->NumberFormat(), QStringLiteral("0.000"));
    EXPECT_EQ(dst->SensorTypeName(), QStringLiteral("歪計"));
    EXPECT_EQ(dst->Unit(1), QStringLiteral("με"));
    EXPECT_FALSE(dst->IsUseStartValue());
    // The base time is carried over in a copy between objects although it is never written to
    // sensor.ini.
    EXPECT_EQ(dst->BaseTime(), src.BaseTime());
    EXPECT_EQ(dst->Parts()->Item(1)->Coefficient(), 2);
    EXPECT_EQ(dst->Parts()->Item(1)->Param1(), 3);
    EXPECT_EQ(dst->Parts()->Item(1)->StartJitu(), 4);
    EXPECT_EQ(dst->AlarmValues()->ItemEx(1, 1)->Upper(2), 9);
    EXPECT_EQ(dst->LinkTms()->Item(1)->LinkSerialNum(), QStringLiteral("654321"));
    // Never copied: identity, the import and web flags, the last line, and
    // point members the type does not use.
    EXPECT_EQ(dst->SensorID(), QString());
    EXPECT_FALSE(dst->IsAutoImport());
    EXPECT_EQ(dst->LastTabIndex(), 0);
    EXPECT_EQ(dst->WebPermissionNum(), 255);
    EXPECT_EQ(dst->Parts()->Item(1)->Param2(), 0);
    // This is the last line of a sensor without data: the zero date followed by an empty value.
    EXPECT_EQ(dst->GetLastLine(false), QStringLiteral("1899/12/30 00:00,"));

    clsSensor_SoilMoist sm;
    sm.setName(QStringLiteral("s"));
    sm.setFigureNum(2);
    sm.setIsUseStartValue(false);   // not a setting of this type
    sm.setBaseTime(*gMakeDateTime(2024, 3, 1));
    sm.Parts()->Item(1)->setParam1(1.2);
    sm.Parts()->Item(1)->setParam2(7.5);
    // The soil meter works with Param1 and Param2 only, so this coefficient must not be copied and
    // the target keeps 1.
    sm.Parts()->Item(1)->setCoefficient(5);
    made = gCreateSensorOfSameType(sm);
    auto *smDst = dynamic_cast<clsSensor_SoilMoist *>(made.get());
    ASSERT_NE(smDst, nullptr);
    ASSERT_TRUE(gCopySensorSettings(sm, *smDst));
    EXPECT_EQ(smDst->Name(), QStringLiteral("s"));
    EXPECT_EQ(smDst->NumberFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(smDst->BaseTime(), sm.BaseTime());
    EXPECT_EQ(smDst->Parts()->Item(1)->Param1(), 1.2);
    EXPECT_EQ(smDst->Parts()->Item(1)->Param2(), 7.5);
    EXPECT_EQ(smDst->Parts()->Item(1)->Coefficient(), 1);
    EXPECT_TRUE(smDst->IsUseStartValue());

    // Each copy wants two sensors of its own class.
    EXPECT_THROW(gCopySensorSettings(src, *smDst), KvError);
    EXPECT_THROW(gCopyAnySettings(sm, *dst), KvError);
    // The source of the refused copy is named n, so the s shows that the target's name was not
    // touched before the exception.
    EXPECT_EQ(smDst->Name(), QStringLiteral("s"));

    // The alarm levels and the register outlive this test, so both are reset to keep later tests
    // in the same process from finding them filled.
    gAlarm.AlarmLevels().Clear();
    gUnregisterSensorType(11);
    gUnregisterSensorType(99);
}
