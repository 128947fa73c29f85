/*
 * Keeps the alert levels numbered 1 to n without gaps and moves them to and from numbered INI
 * sections. Add derives number and default name from the count, so loading and copying both start
 * from an emptied list and build on it.
 */
#include "alarm/clsAlarmLevels.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/clsNumberedList.h"
#include "core/modIniValue.h"

namespace {

// [AlarmLevelList] and [AlarmLevel<i>] with the level's Name.
const clsNumberedList &myList()
{
    static const clsNumberedList list(QStringLiteral("AlarmLevelList"), QStringLiteral("AlarmLevel"));
    return list;
}

} // namespace

void clsAlarmLevels::LoadList(clsIniFile &objIniFile)
{
    Clear();
    qint32 count = myList().ReadCount(objIniFile, QString::number(MinCount), gIniTextToLong);
    // The list is already empty when a count such as 11 throws; the old levels are not restored.
    if (count > MaxCount)
        throw KvError(KvMsg::Overflow());
    if (count < MinCount)
        count = MinCount;
    for (qint32 i = 1; i <= count; ++i) {
        clsAlarmLevel *level = Add();
        myList().SelectEntry(objIniFile, i);
        // Add has just set the default name, which serves here as the fallback.
        level->setName(objIniFile.ReadStr(QStringLiteral("Name"), level->Name()));
    }
}

bool clsAlarmLevels::SaveList(clsIniFile &objIniFile) const
{
    bool ok = myList().WriteCount(objIniFile, Count());
    for (const clsAlarmLevel *level : *this) {
        myList().SelectEntry(objIniFile, level->Index());
        ok = objIniFile.WriteStr(QStringLiteral("Name"), level->Name()) && ok;
    }
    return ok;
}

clsAlarmLevel *clsAlarmLevels::Add()
{
    auto level = std::make_unique<clsAlarmLevel>();
    const qint32 index = Count() + 1;
    level->setIndex(index);
    level->setName(clsAlarmLevel::DefaultName(index));
    return m_items.Append(std::move(level));
}

void clsAlarmLevels::Remove()
{
    if (m_items.Count() > 0)
        m_items.RemoveAt(m_items.Count());
}

void clsAlarmLevels::CopyToMe(const clsAlarmLevels &objOther)
{
    // Without this check, Clear would empty the source before its names were copied.
    if (&objOther == this)
        return;
    Clear();
    for (const clsAlarmLevel *level : objOther)
        Add()->setName(level->Name());
}
