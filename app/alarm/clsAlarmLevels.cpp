#include "alarm/clsAlarmLevels.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modIniValue.h"

namespace {

QString mySection(qint32 index)
{
    return QStringLiteral("AlarmLevel") + QString::number(index);
}

} // namespace

void clsAlarmLevels::LoadList(clsIniFile &objIniFile)
{
    Clear();
    objIniFile.setSection(QStringLiteral("AlarmLevelList"));
    qint32 count = gIniTextToLong(objIniFile.ReadStr(QStringLiteral("ListCount"), QString::number(MinCount)));
    if (count > MaxCount)
        throw KvError(KvMsg::Overflow());
    if (count < MinCount)
        count = MinCount;
    for (qint32 i = 1; i <= count; ++i) {
        clsAlarmLevel *level = Add();
        objIniFile.setSection(mySection(i));
        level->setName(objIniFile.ReadStr(QStringLiteral("Name"), level->Name()));
    }
}

bool clsAlarmLevels::SaveList(clsIniFile &objIniFile) const
{
    objIniFile.setSection(QStringLiteral("AlarmLevelList"));
    bool ok = objIniFile.WriteStr(QStringLiteral("ListCount"), QString::number(Count()));
    for (const clsAlarmLevel *level : *this) {
        objIniFile.setSection(mySection(level->Index()));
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
    if (&objOther == this)
        return;
    Clear();
    for (const clsAlarmLevel *level : objOther)
        Add()->setName(level->Name());
}
