/*
 * Checks the behaviour that the tilt and pipe strain sensors share, from the factory's defaults to
 * copying settings between two sensors. The copy tests fill a source with values unlike the
 * defaults, copy it into a sensor of the same type, and compare what arrived with what had to stay
 * behind. Types must be registered before the factory can create them, so the tests that use it
 * begin with that call. The alarm levels live in the global gAlarm, and the test that needs them
 * sets them up and clears them again.
 */
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/clsAlarm.h"
#include "core/KvError.h"
#include "core/modDateText.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

TEST(SensorFrame, FactoryCreatesBothTypesWithTheirDefaults)
{
    gRegisterTiltPipeStrainTypes();
    // The figure count drives both the format and the printed value: 1 figure gives "0.0" and
    // turns "2" into "2.0", while 0 figures gives "0" and leaves "2" alone.
    const struct { qint32 type; qint32 figures; const char *format; qint32 color; const char *name; } cases[] = {
        {2, 1, "0.0", 0, "孔内傾斜計"},
        {1, 0, "0", 128, "パイプ歪計"},
    };
    for (const auto &c : cases) {
        std::unique_ptr<clsSensor> s = gCreateSensor(c.type);
        ASSERT_TRUE(s) << c.type;
        EXPECT_EQ(s->SensorType(), c.type);
        EXPECT_EQ(s->SensorTypeName(), QString::fromUtf8(c.name));
        EXPECT_EQ(s->Parts()->Count(), 1);
        EXPECT_EQ(s->Parts()->Item(1)->Depth(), 1);
        EXPECT_EQ(s->Parts()->Item(1)->Coefficient(), 1);
        // A point takes three columns, so the single default point gives 3. A second point makes
        // it 6, as the next test shows.
        EXPECT_EQ(s->Cols(), 3);
        EXPECT_EQ(s->FigureNum(), c.figures);
        EXPECT_EQ(s->FormatValue(QStringLiteral("2")), c.figures ? QStringLiteral("2.0") : QStringLiteral("2"));
        // NumberFormat is reached through clsSensorFrame, so the base reference is cast down. A
        // sensor of another family would make the cast throw instead of returning null.
        EXPECT_EQ(dynamic_cast<clsSensorFrame &>(*s).NumberFormat(), QString::fromUtf8(c.format));
        EXPECT_EQ(s->NameColor(), c.color);
        EXPECT_TRUE(s->IsWebOutput());
        EXPECT_TRUE(s->IsUseStartValue());
        EXPECT_FALSE(s->IsUseRuiseki());
        EXPECT_FALSE(s->IsUseAltitude());
        EXPECT_FALSE(s->IsAutoImport());
        EXPECT_EQ(s->BaseTime(), gZeroDate());
        // 255 has the low eight bits set, so a new sensor starts with all eight permissions
        // granted. The same holds for the data types, which count from 1 to 3.
        EXPECT_EQ(s->WebPermissionNum(), 255);
        for (qint32 t = 1; t <= 3; ++t)
            EXPECT_EQ(s->WebDataTypePermissionNum(t), 255);
        EXPECT_EQ(s->MoveSpeed1()->Unit(), QStringLiteral("d"));
        EXPECT_EQ(s->MoveSpeed2()->Unit(), QStringLiteral("m"));
        EXPECT_EQ(s->MoveSpeed2()->Value(), 1);
        EXPECT_EQ(s->LinkTms()->Count(), 0);
        EXPECT_EQ(s->AlarmValues()->Count(), 0);
        EXPECT_EQ(s->AlarmValues()->Parent(), s.get());
        // With no measurement yet, the last line is the zero date followed by one empty field for
        // each of the three columns.
        EXPECT_EQ(s->GetLastLine(false), QStringLiteral("1899/12/30 00:00,,,"));
        EXPECT_EQ(gCreateSensorOfSameType(*s)->SensorType(), c.type);
    }
}

TEST(SensorFrame, NamesFiguresAndOwnedObjects)
{
    clsSensor_Keisya s;
    EXPECT_EQ(s.NameWithType(), QStringLiteral("（孔内傾斜計）"));
    s.setName(QStringLiteral("B-1"));
    EXPECT_EQ(s.NameWithType(), QStringLiteral("（孔内傾斜計）B-1"));

    s.setFigureNum(3);
    EXPECT_EQ(s.NumberFormat(), QStringLiteral("0.000"));
    s.setFigureNum(0);
    EXPECT_EQ(s.NumberFormat(), QStringLiteral("0"));
    // The setter throws but has already taken the value, so FigureNum reads -1 afterwards.
    // NumberFormat treats it like 0 figures and doesn't fail.
    EXPECT_THROW(s.setFigureNum(-1), KvError);
    EXPECT_EQ(s.FigureNum(), -1);
    EXPECT_EQ(s.NumberFormat(), QStringLiteral("0"));

    // Repeated calls must return the same collection, because callers add points through the
    // returned pointer.
    EXPECT_EQ(s.Parts(), s.Parts());
    s.Parts()->Add();
    EXPECT_EQ(s.Parts()->Count(), 2);
    EXPECT_EQ(s.Cols(), 6);
}

TEST(SensorFrame, WebPermissionsAndOptionBackup)
{
    clsSensor_PipeHizumi s;
    // The permission number is the bit. Clearing bit 3 takes 8 from 255 and leaves 247, and
    // clearing bit 0 further down leaves 254.
    s.setWebPermission(3, false);
    EXPECT_EQ(s.WebPermissionNum(), 247);
    EXPECT_FALSE(s.WebPermission(3));
    EXPECT_TRUE(s.WebPermission(7));
    s.setWebPermission(3, true);
    EXPECT_EQ(s.WebPermissionNum(), 255);
    s.setWebDataTypePermission(2, 0, false);
    EXPECT_EQ(s.WebDataTypePermissionNum(2), 254);
    // Data types run from 1 to 3, so 4 and 0 are both refused, on reading and on writing alike.
    EXPECT_THROW(s.WebDataTypePermissionNum(4), KvError);
    EXPECT_THROW(s.setWebDataTypePermission(0, 1, true), KvError);

    // IsUseStartValue is already true by default, so two of the three flags are on before the
    // backup. The backup saves the flags and also switches them off, and the restore brings back
    // the saved mix, not the defaults.
    s.setIsUseRuiseki(true);
    s.SensorOptionBackup();
    EXPECT_FALSE(s.IsUseStartValue());
    EXPECT_FALSE(s.IsUseRuiseki());
    EXPECT_FALSE(s.IsUseAltitude());
    s.SensorOptionRestore();
    EXPECT_TRUE(s.IsUseStartValue());
    EXPECT_TRUE(s.IsUseRuiseki());
    EXPECT_FALSE(s.IsUseAltitude());
}

TEST(SensorFrame, SettingsCopyRebuildsPointsAndCopiesOwnedObjects)
{
    gRegisterTiltPipeStrainTypes();
    // The levels are global, so anything an earlier test left is cleared before exactly four are
    // added.
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 4; ++i)
        gAlarm.AlarmLevels().Add();

    clsSensor_Keisya src;
    src.setSensorID(QStringLiteral("KS0007"));
    src.setName(QStringLiteral("B-2"));
    src.setIsUseRuiseki(true);
    src.setIsUseStartValue(false);
    src.setBaseTime(*gMakeDateTime(2024, 2, 1, 9, 0));
    src.setIsAutoImport(true);
    src.setWebPermission(0, false);
    src.SetSensorCount(12);
    // Index counts from 1, which gives each point its own values: point 1 gets depth 0.5 and zero
    // -5, point 12 gets depth 6 and zero 6. A copy that mixed up the points would show.
    for (clsSensorPart *p : *src.Parts()) {
        p->setDepth(p->Index() * 0.5);
        p->setDepthMode(1);
        p->setCoefficient(0.01 * p->Index());
        p->setZero(p->Index() - 6);
        p->setStartJitu(p->Index() + 0.5);
        p->setParam1(0.5);
        // Param2 is set only to prove that the copy leaves it out; the target must still read 0.
        p->setParam2(9);
    }
    // The first link takes channels 1 to 3 and the second 4 to 6, and both point to link channels
    // 11 to 13. The serial number is padded to six digits when stored, so "101" reads back as
    // "000101".
    for (int l = 0; l < 2; ++l) {
        clsLinkTm *tm = src.LinkTms()->Add();
        tm->setLinkSerialNum(QString::number(100 + l));
        tm->setLastImportDateTime(*gMakeDateTime(2024, 2, 3, 4, 5));
        for (int c = 1; c <= 3; ++c)
            tm->LinkChs().Add(l * 3 + c)->setLinkChNum(c + 10);
    }
    // The alarm value is added under the pair 2 and 1, and the same pair must find it again in the
    // copy.
    clsAlarmValue *v = src.AlarmValues()->Add(2, 1);
    v->SyncToAlarmLevels(4);
    v->setUpper(3, 30);
    v->setLevel(2);
    v->setIsBadStatus(true);
    src.MoveSpeed1()->setUnit(QStringLiteral("h"));
    src.MoveSpeed2()->setValue(6);

    std::unique_ptr<clsSensor> dst = gCreateSensorOfSameType(src);
    ASSERT_TRUE(gCopySensorSettings(src, *dst));
    EXPECT_EQ(dst->Name(), QStringLiteral("B-2"));
    EXPECT_TRUE(dst->IsUseRuiseki());
    EXPECT_FALSE(dst->IsUseStartValue());
    EXPECT_EQ(dst->BaseTime(), src.BaseTime());
    // The ID, the automatic import and the web permissions belong to the sensor and aren't
    // settings. The source has bit 0 cleared, yet the target keeps its full 255.
    EXPECT_EQ(dst->SensorID(), QString());
    EXPECT_FALSE(dst->IsAutoImport());
    EXPECT_EQ(dst->WebPermissionNum(), 255);
    // The target began with one point, so the copy has to rebuild the list to twelve before the
    // values can be compared.
    ASSERT_EQ(dst->Parts()->Count(), 12);
    for (qint32 i = 1; i <= 12; ++i) {
        const clsSensorPart *a = src.Parts()->Item(i);
        const clsSensorPart *b = dst->Parts()->Item(i);
        EXPECT_EQ(b->Depth(), a->Depth());
        EXPECT_EQ(b->DepthMode(), 1);
        EXPECT_EQ(b->Coefficient(), a->Coefficient());
        EXPECT_EQ(b->Zero(), a->Zero());
        EXPECT_EQ(b->StartJitu(), a->StartJitu());
        EXPECT_EQ(b->Param1(), 0.5);
        EXPECT_EQ(b->Param2(), 0);
    }
    ASSERT_EQ(dst->LinkTms()->Count(), 2);
    EXPECT_EQ(dst->LinkTms()->Item(2)->LinkSerialNum(), QStringLiteral("000101"));
    EXPECT_EQ(dst->LinkTms()->Item(2)->LinkChs().Count(), 3);
    EXPECT_EQ(dst->LinkTms()->Item(2)->LinkChs().Item(3)->LinkChNum(), 13);
    EXPECT_EQ(dst->LinkTms()->Item(1)->LastImportDateTime(), *gMakeDateTime(2024, 2, 3, 4, 5));
    const clsAlarmValue *w = dst->AlarmValues()->ItemEx(2, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->StepCount(), 3);
    EXPECT_EQ(w->Upper(3), 30);
    EXPECT_EQ(w->Level(), 2);
    EXPECT_TRUE(w->IsBadStatus());
    EXPECT_EQ(dst->MoveSpeed1()->Unit(), QStringLiteral("h"));
    EXPECT_EQ(dst->MoveSpeed2()->Value(), 6);

    // Sensors of different types can't be copied into each other. This is reported by an
    // exception, not by a false result.
    clsSensor_PipeHizumi other;
    EXPECT_THROW(gCopySensorSettings(src, other), KvError);
    gAlarm.AlarmLevels().Clear();
}

TEST(SensorFrame, PipeStrainCopyCarriesDepthCoefficientAndStartOnly)
{
    gRegisterTiltPipeStrainTypes();
    clsSensor_PipeHizumi src;
    src.setName(QStringLiteral("P-1"));
    src.SetSensorCount(3);
    for (clsSensorPart *p : *src.Parts()) {
        p->setDepth(p->Index() * 2.0);
        p->setCoefficient(0.5 * p->Index());
        p->setStartJitu(-p->Index());
        // Zero, Param1 and DepthMode get values here so that their loss can be seen: the copied
        // points must read 0 for all three.
        p->setZero(7);
        p->setParam1(3);
        p->setDepthMode(2);
    }
    src.MoveSpeed1()->setValue(3);
    clsSensor_PipeHizumi dst;
    // The source has this flag off, so it would be switched off here if the copy carried it.
    dst.setIsUseAltitude(true);
    ASSERT_TRUE(gCopySensorSettings(src, dst));
    EXPECT_EQ(dst.Name(), QStringLiteral("P-1"));
    ASSERT_EQ(dst.Parts()->Count(), 3);
    for (qint32 i = 1; i <= 3; ++i) {
        const clsSensorPart *b = dst.Parts()->Item(i);
        EXPECT_EQ(b->Depth(), i * 2.0);
        EXPECT_EQ(b->Coefficient(), 0.5 * i);
        EXPECT_EQ(b->StartJitu(), -i);
        EXPECT_EQ(b->Zero(), 0);
        EXPECT_EQ(b->Param1(), 0);
        EXPECT_EQ(b->DepthMode(), 0);
    }
    EXPECT_EQ(dst.MoveSpeed1()->Value(), 3);
    EXPECT_TRUE(dst.IsUseAltitude());   // not a setting of this type's copy
}

// The edit-on-copy round trip: a working copy is edited and copied back;
// the real sensor takes the settings and keeps everything that makes it
// this sensor.
TEST(SensorFrame, CopyBackKeepsTheRealSensorsIdentity)
{
    gRegisterTiltPipeStrainTypes();
    clsSensor_Keisya real;
    // Everything from here to the web permissions differs from a new sensor's defaults. Were the
    // copy back to overwrite one of them with the working copy's value, the checks at the end
    // would fail.
    real.setIndex(4);
    real.setSensorID(QStringLiteral("KS0042"));
    real.setFolderID(QStringLiteral("DIR0003"));
    real.setTag(QStringLiteral("tree"));
    real.setIsAutoImport(true);
    real.setLastTabIndex(2);
    real.setIsWebOutput(false);
    real.setWebPermission(1, false);
    real.setWebDataTypePermission(2, 3, false);
    real.setName(QStringLiteral("A-1"));
    real.SetSensorCount(2);
    // Two points of three columns need the six values after the time. The line is read back once
    // so that later checks compare with the stored form.
    real.SetLastLine(QStringLiteral("2024/05/01 10:00,1,2,3,4,5,6"));
    const QString lastLine = real.GetLastLine();

    std::unique_ptr<clsSensor> work = gCreateSensorOfSameType(real);
    ASSERT_TRUE(work);
    ASSERT_TRUE(gCopySensorSettings(real, *work));
    // The working copy gets the settings but starts with an empty ID and folder, index 0 and web
    // output on, like any new sensor.
    EXPECT_EQ(work->SensorID(), QString());
    EXPECT_EQ(work->FolderID(), QString());
    EXPECT_EQ(work->Index(), 0);
    EXPECT_TRUE(work->IsWebOutput());
    EXPECT_NE(work->GetLastLine(), lastLine);

    work->setName(QStringLiteral("A-2"));
    work->setMemo(QStringLiteral("moved 2 m"));
    // These two are changed on the working copy to show that even a deliberate edit of them
    // doesn't reach the real sensor.
    work->setIsAutoImport(false);
    work->setLastTabIndex(0);
    ASSERT_TRUE(gCopySensorSettings(*work, real));
    EXPECT_EQ(real.Name(), QStringLiteral("A-2"));
    EXPECT_EQ(real.Memo(), QStringLiteral("moved 2 m"));
    EXPECT_EQ(real.Index(), 4);
    EXPECT_EQ(real.SensorID(), QStringLiteral("KS0042"));
    EXPECT_EQ(real.FolderID(), QStringLiteral("DIR0003"));
    EXPECT_EQ(real.Tag(), QStringLiteral("tree"));
    EXPECT_TRUE(real.IsAutoImport());
    EXPECT_EQ(real.LastTabIndex(), 2);
    EXPECT_FALSE(real.IsWebOutput());
    EXPECT_FALSE(real.WebPermission(1));
    EXPECT_FALSE(real.WebDataTypePermission(2, 3));
    // Permission 3 was cleared for data type 2 alone, so data type 1 must still grant it.
    EXPECT_TRUE(real.WebDataTypePermission(1, 3));
    EXPECT_EQ(real.GetLastLine(), lastLine);
}
