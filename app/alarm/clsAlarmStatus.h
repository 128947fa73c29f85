#pragma once

// The alarm state of the whole site: the overall alert level (1 = normal),
// the flag that makes the alarm info bar flash and the two alarm-present
// latches, kept in section "警報設定" of "alarm_status.ini". The watch copy
// (the overall level as it stood when the pass under way began) lives only
// in memory. The questions about the monitored values look through every
// sensor of gSensors.

#include <QtGlobal>

class clsIniFile;

class clsAlarmStatus
{
public:
    // The initial state: level 1, watch copy 1, no flashing, both latches off.
    void Init();
    // Read and write the four keys through the caller's file (its section
    // is set here). ZentaiLevel, ZentaiAlarmON and KobetuAlarmON fall back
    // on their old keys Level, LevelChangeMsg and KobetuAlarmMsg when
    // missing or empty; the old keys are never written. A value that does
    // not convert throws KvError; an overall level below 1 is read as 1.
    // Loading leaves the watch copy as it is.
    void LoadParameter(clsIniFile &objIniFile);
    [[nodiscard]] bool SaveParameter(clsIniFile &objIniFile) const;

    qint32 ZentaiLevel() const { return m_zentaiLevel; }
    void setZentaiLevel(qint32 v) { m_zentaiLevel = v; }
    // Takes the overall level as it stands at the start of a pass.
    void ZentaiLevelWatchStart() { m_watchLevel = m_zentaiLevel; }
    bool IsZentaiLevelChange() const { return m_zentaiLevel != m_watchLevel; }
    bool IsFlash() const { return m_isFlash; }
    void setIsFlash(bool v) { m_isFlash = v; }
    bool IsZentaiAlarmON() const { return m_isZentaiAlarmON; }
    void setIsZentaiAlarmON(bool v) { m_isZentaiAlarmON = v; }
    bool IsKobetuAlarmON() const { return m_isKobetuAlarmON; }
    void setIsKobetuAlarmON(bool v) { m_isKobetuAlarmON = v; }

    // Some monitored value of some sensor stands at that level or higher.
    bool IsAlarmLevelExists(qint32 lngLevel) const;
    // Some monitored value of some sensor is flagged abnormal.
    bool IsBadStatusExists() const;

private:
    qint32 m_zentaiLevel = 1;
    qint32 m_watchLevel = 1;
    bool m_isFlash = false;
    bool m_isZentaiAlarmON = false;
    bool m_isKobetuAlarmON = false;
};
