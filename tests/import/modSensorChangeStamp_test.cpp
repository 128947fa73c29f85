/*
 * Tests when gSensorChangeStamp() moves and when it has to stay. A sensor with a value in each
 * part under test is built by makeSensor(); a test notes its stamp, acts on the sensor and
 * compares the stamp again. The first test covers reads and a table of single changes, the second
 * saves and setters that may find nothing to change. The second also needs a data folder of its
 * own, because SaveSensorParameter() compares against a file there.
 */
#include "import/modSensorChangeStamp.h"

#include "TestDataDir.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A two-point tilt meter with a link, a monitored value and a latest row.
std::unique_ptr<clsSensor_Keisya> makeSensor()
{
    // The values set here are the ones the change table has to differ from: serial 12 becomes 34,
    // channel 3 becomes 4, the limit 10 becomes 20 and the point count 2 becomes 3. An entry that
    // repeated a value from here could not show a change.
    auto s = std::make_unique<clsSensor_Keisya>();
    s->setName(QStringLiteral("孔1"));
    s->SetSensorCount(2);
    clsLinkTm *tm = s->LinkTms()->Add();
    tm->setLinkSerialNum(QStringLiteral("12"));
    tm->LinkChs().Add(1)->setLinkChNum(3);
    s->AlarmValues()->Add(1, 1)->setUpper(1, 10);
    QString line = QStringLiteral("2024/05/06 07:08");
    // One value for each column after the date, each equal to its column number, so the row begins
    // "2024/05/06 07:08,1,2".
    for (int c = 1; c <= s->Cols(); ++c)
        line += QStringLiteral(",%1").arg(c);
    s->SetLastLine(line);
    return s;
}

} // namespace

// Reading a sensor, however deep, leaves its stamp alone; every kind of
// change, to the sensor or to anything it owns, gives a new one.
TEST(SensorChangeStamp, StaysWhileReadAndMovesOnEveryKindOfChange)
{
    auto s = makeSensor();
    // Taken after makeSensor() is done, since its own setters may move the stamp too.
    const quint64 first = gSensorChangeStamp(*s);
    (void)s->GetLastLine(true);
    (void)s->SensorPartName(1);
    (void)s->Unit(2);
    (void)s->FormatValue(QStringLiteral("1.5"));
    (void)s->AlarmValues()->ItemEx(1, 1)->UpperByText(1);
    EXPECT_EQ(gSensorChangeStamp(*s), first);

    using Change = std::function<void(clsSensor_Keisya &)>;
    // Each entry makes one change through the object that owns the value, so a part that does not
    // pass its change up to the sensor fails under its own name.
    const std::vector<std::pair<const char *, Change>> changes = {
        {"name", [](clsSensor_Keisya &k) { k.setName(QStringLiteral("孔2")); }},
        {"folder", [](clsSensor_Keisya &k) { k.setFolderID(QStringLiteral("DIR0002")); }},
        {"colour", [](clsSensor_Keisya &k) { k.setNameColor(255); }},
        {"decimals", [](clsSensor_Keisya &k) { k.setFigureNum(4); }},
        {"display option", [](clsSensor_Keisya &k) { k.setIsUseRuiseki(true); }},
        {"option backup", [](clsSensor_Keisya &k) { k.SensorOptionBackup(); }},
        {"new latest row", [](clsSensor_Keisya &k) { k.SetLastLine(QString()); }},
        {"latest row in place", [](clsSensor_Keisya &k) { k.LastLine().setItem(1, QStringLiteral("9")); }},
        {"point count", [](clsSensor_Keisya &k) { k.SetSensorCount(3); }},
        {"point depth", [](clsSensor_Keisya &k) { k.Parts()->Item(2)->setDepth(7.5); }},
        {"start value", [](clsSensor_Keisya &k) { k.Parts()->Item(1)->setStartJitu(2); }},
        {"move speed", [](clsSensor_Keisya &k) { k.MoveSpeed1()->setValue(5); }},
        {"limit", [](clsSensor_Keisya &k) { k.AlarmValues()->ItemEx(1, 1)->setUpper(1, 20); }},
        {"alarm level", [](clsSensor_Keisya &k) { k.AlarmValues()->ItemEx(1, 1)->setLevel(2); }},
        {"bad reading", [](clsSensor_Keisya &k) { k.AlarmValues()->ItemEx(1, 1)->setIsBadStatus(true); }},
        {"value added", [](clsSensor_Keisya &k) { k.AlarmValues()->Add(2, 1); }},
        {"value removed", [](clsSensor_Keisya &k) { k.AlarmValues()->RemoveEx(1, 1); }},
        {"logger serial", [](clsSensor_Keisya &k) { k.LinkTms()->Item(1)->setLinkSerialNum(QStringLiteral("34")); }},
        {"channel", [](clsSensor_Keisya &k) { k.LinkTms()->Item(1)->LinkChs().Item(1)->setLinkChNum(4); }},
        {"mapping removed", [](clsSensor_Keisya &k) { k.LinkTms()->Item(1)->LinkChs().RemoveFromSensNum(1); }},
        {"link removed", [](clsSensor_Keisya &k) { k.LinkTms()->Remove(1); }},
    };
    for (const auto &[what, change] : changes) {
        // A new sensor for each entry, so that no change builds on an earlier one: "value
        // removed", for example, takes away the alarm value that the limit and level entries need.
        auto k = makeSensor();
        const quint64 before = gSensorChangeStamp(*k);
        change(*k);
        // The stamp has to grow, not merely differ, so a later state can't be given an earlier
        // number again.
        EXPECT_GT(gSensorChangeStamp(*k), before) << what;
    }
}

// A settings save that finds the file holding every value already leaves
// the stamp alone, so lists made from the sensor stay; one that writes
// (here after an outside edit of the file) moves it. A link's import flag
// and read point set to what they hold are no change either.
TEST(SensorChangeStamp, ASaveOrSetterThatChangesNothingKeepsTheStamp)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    // The cache is shared by the whole process; clearing it makes the first save work from the new
    // folder and not from content kept by an earlier test.
    clsIniFile::ClearCache();
    QDir(dir.path()).mkdir(QStringLiteral("KS0001"));
    auto s = makeSensor();
    s->setSensorID(QStringLiteral("KS0001"));
    ASSERT_TRUE(s->SaveSensorParameter());   // writes the file
    ASSERT_TRUE(s->SaveSensorParameter());   // writes nothing, recorded
    const QByteArray saved = dir.read(QStringLiteral("KS0001/sensor.ini"));

    // The baseline comes after two saves, so any movement of the stamp they cause is not counted
    // against the third.
    const quint64 kept = gSensorChangeStamp(*s);
    ASSERT_TRUE(s->SaveSensorParameter());
    EXPECT_EQ(gSensorChangeStamp(*s), kept);

    clsLinkTm *tm = s->LinkTms()->Item(1);
    // Both setters get back exactly what their getters return, so the stamp must still equal the
    // baseline after the two calls.
    tm->setIsImportEnabled(tm->IsImportEnabled());
    tm->setLinkFileReadPoint(clsLinkTm::ReadPoint(tm->LinkFileReadPoint()));
    EXPECT_EQ(gSensorChangeStamp(*s), kept);
    tm->setIsImportEnabled(!tm->IsImportEnabled());
    EXPECT_GT(gSensorChangeStamp(*s), kept);
    tm->setIsImportEnabled(!tm->IsImportEnabled());
    // Taken after the flag is back at its first value, so the read point is the only difference
    // between this stamp and the next check.
    const quint64 flagged = gSensorChangeStamp(*s);
    clsLinkTm::ReadPoint p;
    p.offset = 10;
    tm->setLinkFileReadPoint(p);
    EXPECT_GT(gSensorChangeStamp(*s), flagged);

    const quint64 before = gSensorChangeStamp(*s);
    // The copy is edited because replace() works in place and the saved bytes are needed again
    // below. The sensor still holds the old name, so file and sensor now disagree and the next
    // save has to write.
    dir.write(QStringLiteral("KS0001/sensor.ini"), QByteArray(saved).replace("Name=", "Name=x"));
    ASSERT_TRUE(s->SaveSensorParameter());
    EXPECT_GT(gSensorChangeStamp(*s), before);
    // The save puts back the very bytes of the first one. The read point is still at offset 10
    // here, so this also expects that offset to leave no trace in sensor.ini.
    EXPECT_EQ(dir.read(QStringLiteral("KS0001/sensor.ini")), saved);
    // The data folder and the cache are global; both are reset before the test's own folder goes
    // away with dir.
    gSetDataDir(QString());
    clsIniFile::ClearCache();
}
