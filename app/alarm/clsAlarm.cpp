/*
 * Collects the hits of one alarm pass, derives the site state from them and keeps that state in an
 * INI file. AlarmProcAdd gathers the hits, AlarmProcAnalyze evaluates them and AlarmProcAfter
 * empties the list, so questions about the hits belong before that last step. The levels and the
 * status read and write themselves through the one file object opened here.
 */
#include "alarm/clsAlarm.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"

namespace {

const QString kSection = QStringLiteral("警報設定");

} // namespace

QString clsAlarm::FilePath()
{
    return gPathJoin(gGetDataDir(), QStringLiteral("alarm_status.ini"));
}

bool clsAlarm::LoadParameter()
{
    try {
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);   // every key from one checked copy of the file
        ini.setSection(kSection);
        // Chooses the default mode: a file with IsUseAlarm but no AlarmMode loads as mode 2, one
        // with neither as mode 0.
        const bool hasUseAlarm = !ini.ReadStr(QStringLiteral("IsUseAlarm"), QString()).isEmpty();
        m_alarmMode = gIniTextToLong(
            ini.ReadStr(QStringLiteral("AlarmMode"), hasUseAlarm ? QStringLiteral("2") : QStringLiteral("0")));
        m_isUseAlarm = gReadIniValue(ini, u"IsUseAlarm", gIniTextToFlag, u"0");
        m_levels.LoadList(ini);
        m_status.LoadParameter(ini);
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsAlarm.LoadParameter() Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsAlarm::SaveParameter()
{
    try {
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);   // the file is written once, at the end
        ini.setSection(kSection);
        bool ok = ini.WriteStr(QStringLiteral("AlarmMode"), QString::number(m_alarmMode));
        // The write stands left of &&, so it still runs after an earlier key has failed.
        ok = ini.WriteStr(QStringLiteral("IsUseAlarm"), gBoolToText(m_isUseAlarm)) && ok;
        ok = m_levels.SaveList(ini) && ok;
        ok = m_status.SaveParameter(ini) && ok;
        ok = batch.result() && ok;
        if (!ok)
            throw KvError(QStringLiteral("警報設定を書き込めませんでした。"));
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsAlarm.SaveParameter() Err = ") + gErrorDescription(e));
        return false;
    }
}

void clsAlarm::AlarmProcAdd(const clsCsvLine &objCsvLine, const clsAlarmValue &objAlarmValue,
                            qint32 lngAlarmType, const QString &strUL)
{
    m_items.Add(objCsvLine, objAlarmValue, lngAlarmType, strUL);
}

void clsAlarm::AlarmProcAnalyze()
{
    // Taken before the early return, so that a pass without hits does not still report the rise of
    // an earlier one.
    m_status.ZentaiLevelWatchStart();
    if (m_items.Count() == 0)
        return;
    if (m_alarmMode == 2) {
        for (const clsAlarmItem *item : m_items) {
            // Crossing step n means level n + 1, as level 1 is normal. With the overall level at
            // 2, hits at steps 1 and 3 give 2 (no rise) and then 4. The level is never lowered
            // here.
            if (item->AlarmType() == 0 && item->Level() + 1 > m_status.ZentaiLevel())
                m_status.setZentaiLevel(item->Level() + 1);
        }
    }
    m_status.setIsFlash(true);
    // Needs the level raised above, because the answer compares it with the watch copy. A latch
    // already on is left alone.
    if (!m_status.IsZentaiAlarmON())
        m_status.setIsZentaiAlarmON(IsZentaiAlarmOccur());
    if (!m_status.IsKobetuAlarmON())
        m_status.setIsKobetuAlarmON(IsKobetuAlarmOccur());
}

bool clsAlarm::AlarmProcAfter()
{
    m_items.Clear();
    return SaveParameter();
}

bool clsAlarm::IsKobetuAlarmOccur() const
{
    if (!m_items.FindAlarmType(0))
        return false;
    return m_alarmMode != 2 || !m_status.IsZentaiLevelChange();
}
