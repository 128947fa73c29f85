/*
 * Builds and clears the global state that the event tests run on, and turns sensors and hits into
 * alarm input. The clock and the wait hook installed in SetUp are taken out again in TearDown,
 * because the hook holds a pointer to the fixture.
 */
#include "EventTest.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modGlobals.h"
#include "events/modEventKinds.h"
#include "events/modEventWait.h"
#include "model/clsCsvLine.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

void EventTest::SetUp()
{
    AlarmTest::SetUp();
    gRegisterTiltPipeStrainTypes();
    gRegisterEventKinds();
    gLogNormal.Clear();
    gEvents.Clear();
    gEvents.setClock([] { return QTime(0, 0, 12, 340); });   // n = 1234
    gSetEventWait([this](qint32 ms, bool yields) {
        waits << (yields ? QStringLiteral("wait %1") : QStringLiteral("sleep %1")).arg(ms);
    });
}

void EventTest::TearDown()
{
    gEvents.Clear();
    gEvents.setClock({});
    gSetEventWait({});
    AlarmTest::TearDown();
}

clsSensor *EventTest::addSensor(const QString &name)
{
    clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
    EXPECT_TRUE(s);
    s->setName(name);
    clsAlarmValue *v = s->AlarmValues()->Add(1, 1);
    // At least two levels are fitted, even while the alarm has fewer set.
    v->SyncToAlarmLevels(qMax(2, gAlarm.AlarmLevels().Count()));
    return s;
}

void EventTest::hit(clsSensor *sensor, qint32 level, qint32 type)
{
    clsAlarmValue *v = sensor->AlarmValues()->Item(1);
    // The level is set on the value itself before the hit is added, so a later hit() at another
    // level changes it again.
    v->setLevel(level);
    gAlarm.AlarmProcAdd(clsCsvLine(QStringLiteral("2024/04/01 00:00,1")), *v, type, type == 0 ? "U" : "");
}

void EventTest::analyze()
{
    gAlarm.AlarmProcAnalyze();
}

void EventTest::writeFile(const QString &name, const QString &text) const
{
    QString t = text;
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    dir.writeCp932(name, t);
    clsIniFile::ClearCache();
}
