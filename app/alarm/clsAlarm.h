#pragma once

// The alarm model: the management mode, the monitoring switch, the alert
// levels, the site state and the hits of the pass under way. Settings and
// state are kept in "alarm_status.ini" in the data folder.

#include "alarm/clsAlarmItems.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmStatus.h"

#include <QString>

class clsAlarm
{
public:
    clsAlarm() = default;
    clsAlarm(const clsAlarm &) = delete;
    clsAlarm &operator=(const clsAlarm &) = delete;

    // Read and write "alarm_status.ini" (mode, switch, levels, state), each
    // in one batch of the file. They trap their errors with the debug line
    // "clsAlarm.LoadParameter() Err = " / "clsAlarm.SaveParameter() Err = "
    // and the description, and return False; what was read before a failed
    // load stays set. A missing file reads as the defaults: mode 0,
    // monitoring off, two levels, the normal state.
    bool LoadParameter();
    [[nodiscard]] bool SaveParameter();
    // The data folder followed by "alarm_status.ini".
    static QString FilePath();

    // 0 simple, 1 stepped per monitored value, 2 one overall level.
    qint32 AlarmMode() const { return m_alarmMode; }
    void setAlarmMode(qint32 v) { m_alarmMode = v; }
    bool IsUseAlarm() const { return m_isUseAlarm; }
    void setIsUseAlarm(bool v) { m_isUseAlarm = v; }
    clsAlarmLevels &AlarmLevels() { return m_levels; }
    const clsAlarmLevels &AlarmLevels() const { return m_levels; }
    clsAlarmStatus &AlarmStatus() { return m_status; }
    const clsAlarmStatus &AlarmStatus() const { return m_status; }
    clsAlarmItems &AlarmItems() { return m_items; }
    const clsAlarmItems &AlarmItems() const { return m_items; }

    // Records one hit (the returned item is not kept by the caller).
    void AlarmProcAdd(const clsCsvLine &objCsvLine, const clsAlarmValue &objAlarmValue,
                      qint32 lngAlarmType, const QString &strUL);
    // Evaluates the hits of the pass: takes the watch copy; with hits, the
    // overall level rises in mode 2 to the highest level reached, the
    // indication is set and the latches switch on where they were off.
    void AlarmProcAnalyze();
    // Clears the hits and saves the file; False when it was not written.
    [[nodiscard]] bool AlarmProcAfter();

    // The pass has a hit / raised the overall level / has an individual
    // alarm (a crossed limit that, in mode 2, did not raise the overall
    // level) / has an abnormal value.
    bool IsAlarmOccur() const { return m_items.Count() > 0; }
    bool IsZentaiAlarmOccur() const { return m_status.IsZentaiLevelChange(); }
    bool IsKobetuAlarmOccur() const;
    bool IsBadStatusOccur() const { return m_items.FindAlarmType(1); }

private:
    qint32 m_alarmMode = 0;
    bool m_isUseAlarm = false;
    clsAlarmLevels m_levels;
    clsAlarmStatus m_status;
    clsAlarmItems m_items;
};
