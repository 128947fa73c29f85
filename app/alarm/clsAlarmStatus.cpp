/*
 * Stores the overall level, the flash flag and the two latches in the INI section that clsAlarm
 * uses for its own keys. The questions about monitored values search gSensors afresh on each call
 * and do not use the stored overall level, so the two can differ.
 */
#include "alarm/clsAlarmStatus.h"

#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modNumberText.h"
#include "model/clsSensors.h"

namespace {

const QString kSection = QStringLiteral("警報設定");

} // namespace

// Assigning a new object resets the members to their initialisers in the header, the watch copy
// included.
void clsAlarmStatus::Init()
{
    *this = clsAlarmStatus();
}

void clsAlarmStatus::LoadParameter(clsIniFile &objIniFile)
{
    // Needed because clsAlarm loads the level list first, which leaves the file on a level's
    // section.
    objIniFile.setSection(kSection);
    const QString zero = QStringLiteral("0");
    m_zentaiLevel = gIniTextToLong(objIniFile.ReadStrFromOldKey(QStringLiteral("Level"), QStringLiteral("ZentaiLevel"),
                                                                 QStringLiteral("1")));
    // A stored 0 or -3 becomes 1. There is no upper check against the number of levels.
    if (m_zentaiLevel < 1)
        m_zentaiLevel = 1;
    m_isZentaiAlarmON = gIniTextToFlag(
        objIniFile.ReadStrFromOldKey(QStringLiteral("LevelChangeMsg"), QStringLiteral("ZentaiAlarmON"), zero));
    m_isKobetuAlarmON = gIniTextToFlag(
        objIniFile.ReadStrFromOldKey(QStringLiteral("KobetuAlarmMsg"), QStringLiteral("KobetuAlarmON"), zero));
    m_isFlash = gReadIniValue(objIniFile, u"IsFlash", gIniTextToFlag, zero);
}

bool clsAlarmStatus::SaveParameter(clsIniFile &objIniFile) const
{
    objIniFile.setSection(kSection);
    bool ok = objIniFile.WriteStr(QStringLiteral("ZentaiLevel"), QString::number(m_zentaiLevel));
    ok = objIniFile.WriteStr(QStringLiteral("ZentaiAlarmON"), gBoolToText(m_isZentaiAlarmON)) && ok;
    ok = objIniFile.WriteStr(QStringLiteral("KobetuAlarmON"), gBoolToText(m_isKobetuAlarmON)) && ok;
    ok = objIniFile.WriteStr(QStringLiteral("IsFlash"), gBoolToText(m_isFlash)) && ok;
    return ok;
}

bool clsAlarmStatus::IsAlarmLevelExists(qint32 lngLevel) const
{
    for (const clsSensor *sensor : gSensors) {
        // A sensor may have no monitored values; it is then skipped.
        const clsAlarmValues *values = sensor->AlarmValues();
        if (values && values->FindAlarmLevel(lngLevel))
            return true;
    }
    return false;
}

bool clsAlarmStatus::IsBadStatusExists() const
{
    for (const clsSensor *sensor : gSensors) {
        const clsAlarmValues *values = sensor->AlarmValues();
        if (values && values->FindBadStatus())
            return true;
    }
    return false;
}
