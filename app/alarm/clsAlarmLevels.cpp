#include "alarm/clsAlarmLevels.h"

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
