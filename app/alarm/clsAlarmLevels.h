#pragma once

// The ordered list of alert levels; level 1 is the normal state.

#include "alarm/clsAlarmLevel.h"
#include "core/clsOwnedList.h"

class clsAlarmLevels
{
public:
    clsAlarmLevels() = default;
    clsAlarmLevels(const clsAlarmLevels &) = delete;
    clsAlarmLevels &operator=(const clsAlarmLevels &) = delete;

    // Appends a level numbered Count with its default name.
    clsAlarmLevel *Add();
    void Remove();                                   // the last level; none: no effect
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsAlarmLevel *Item(qint32 position) const { return m_items.At(position); }   // nullptr when missing

private:
    clsOwnedList<clsAlarmLevel> m_items;
};
