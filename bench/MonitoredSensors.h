#pragma once

// The site of the alarm-event benchmarks: monitoring on in mode 1 with
// `levels` alert levels, and `sensors` borehole tilt meters in DIR0001,
// each with one monitored value (channel 1, data type 1) over those levels.
// The sensor types must be registered first.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QString>

inline void gAddMonitoredSensors(int sensors, int levels)
{
    gAlarm.setAlarmMode(1);
    gAlarm.setIsUseAlarm(true);
    for (int i = 0; i < levels; ++i)
        gAlarm.AlarmLevels().Add();
    for (int i = 0; i < sensors; ++i) {
        clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
        s->AlarmValues()->Add(1, 1)->SyncToAlarmLevels(levels);
    }
}
