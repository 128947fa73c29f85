#pragma once

// The alarm model: the management mode, the monitoring switch, the alert
// levels and the hits of the pass under way. Reading and writing
// "alarm_status.ini", the analysis of a pass and the site state come with
// the alarm monitoring itself.

#include "alarm/clsAlarmItems.h"
#include "alarm/clsAlarmLevels.h"

class clsAlarm
{
public:
    clsAlarm() = default;
    clsAlarm(const clsAlarm &) = delete;
    clsAlarm &operator=(const clsAlarm &) = delete;

    // 0 simple, 1 stepped per monitored value, 2 one overall level.
    qint32 AlarmMode() const { return m_alarmMode; }
    void setAlarmMode(qint32 v) { m_alarmMode = v; }
    bool IsUseAlarm() const { return m_isUseAlarm; }
    void setIsUseAlarm(bool v) { m_isUseAlarm = v; }
    clsAlarmLevels &AlarmLevels() { return m_levels; }
    const clsAlarmLevels &AlarmLevels() const { return m_levels; }
    clsAlarmItems &AlarmItems() { return m_items; }
    const clsAlarmItems &AlarmItems() const { return m_items; }

    // Records one hit (the returned item is not kept by the caller).
    void AlarmProcAdd(const clsCsvLine &objCsvLine, const clsAlarmValue &objAlarmValue,
                      qint32 lngAlarmType, const QString &strUL);
    bool IsAlarmOccur() const { return m_items.Count() > 0; }
    bool IsBadStatusOccur() const { return m_items.FindAlarmType(1); }

private:
    qint32 m_alarmMode = 0;
    bool m_isUseAlarm = false;
    clsAlarmLevels m_levels;
    clsAlarmItems m_items;
};
