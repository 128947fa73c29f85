#pragma once

// The ordered list of alert levels; level 1 is the normal state.

#include "alarm/clsAlarmLevel.h"

#include <memory>
#include <vector>

class clsAlarmLevels
{
public:
    clsAlarmLevels() = default;
    clsAlarmLevels(const clsAlarmLevels &) = delete;
    clsAlarmLevels &operator=(const clsAlarmLevels &) = delete;

    // Appends a level numbered Count with its default name.
    clsAlarmLevel *Add();
    void Remove();                                   // the last level; none: no effect
    void Clear() { m_items.clear(); }
    qint32 Count() const { return qint32(m_items.size()); }
    clsAlarmLevel *Item(qint32 position) const;      // nullptr when missing

private:
    std::vector<std::unique_ptr<clsAlarmLevel>> m_items;
};
