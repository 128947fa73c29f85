/*
 * Walks the global sensor list and changes the sensors' alarm values through one shared helper,
 * which takes the change as a callable and saves the sensors it altered. The level reset also
 * changes the overall status held by gAlarm, in memory only; the flag reset does not touch gAlarm.
 */
#include "mainwindow/modAlarmResets.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "model/clsCsvLine.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

namespace {

// The date-time of the sensor's newest row (the zero date-time without data).
QDateTime myNewestTime(const clsSensor &s)
{
    clsCsvLine line(s.GetLastLine(true));
    return line.DateTime();
}

template <typename Change>
QStringList myEachSensor(bool bIsSpeedReset, Change change)
{
    QStringList failed;
    for (clsSensor *s : gSensors) {
        bool changed = false;
        if (clsAlarmValues *values = s->AlarmValues()) {
            for (qint32 i = 1; i <= values->Count(); ++i) {
                // The change is called first and or-ed after; the other way round, a true flag
                // would skip the call for the values that follow. Items are counted from 1.
                if (clsAlarmValue *v = values->Item(i))
                    changed = change(*v) || changed;
            }
        }
        if (bIsSpeedReset) {
            s->setBaseTime(myNewestTime(*s));
            changed = true;
        }
        // One save, after both changes: the new base time is kept too.
        if (changed && !s->SaveSensorParameter())
            failed << s->DataDir() + QStringLiteral("sensor.ini");
    }
    return failed;
}

} // namespace

QStringList gLowerAlarmLevels(qint32 lngLevel, bool bIsSpeedReset)
{
    clsAlarmStatus &st = gAlarm.AlarmStatus();
    // With lngLevel 1 an overall level of 3 becomes 1, while a level of 0 stays 0.
    if (lngLevel < st.ZentaiLevel())
        st.setZentaiLevel(lngLevel);
    const QStringList failed = myEachSensor(bIsSpeedReset, [lngLevel](clsAlarmValue &v) {
        if (v.Level() <= lngLevel)
            return false;
        v.setLevel(lngLevel);
        return true;
    });
    // Both latches are cleared even when a sensor could not be saved.
    st.setIsZentaiAlarmON(false);
    st.setIsKobetuAlarmON(false);
    return failed;
}

QStringList gResetBadStatus(bool bIsSpeedReset)
{
    return myEachSensor(bIsSpeedReset, [](clsAlarmValue &v) {
        if (!v.IsBadStatus())
            return false;
        v.setIsBadStatus(false);
        return true;
    });
}
