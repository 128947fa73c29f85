#include "alarm/clsAlarmLevels.h"

clsAlarmLevel *clsAlarmLevels::Add()
{
    auto level = std::make_unique<clsAlarmLevel>();
    const qint32 index = Count() + 1;
    level->setIndex(index);
    level->setName(clsAlarmLevel::DefaultName(index));
    m_items.push_back(std::move(level));
    return m_items.back().get();
}

void clsAlarmLevels::Remove()
{
    if (!m_items.empty())
        m_items.pop_back();
}

clsAlarmLevel *clsAlarmLevels::Item(qint32 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items[position - 1].get();
}
