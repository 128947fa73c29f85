#pragma once

// The ordered list of alert levels; level 1 is the normal state. Stored in
// "alarm_status.ini": "AlarmLevelList" (ListCount) and one section
// "AlarmLevel<n>" (Name) per level.

#include "alarm/clsAlarmLevel.h"
#include "core/clsOwnedList.h"

class clsIniFile;

class clsAlarmLevels
{
public:
    // The fewest levels a list loads with, and the most it may hold.
    static constexpr qint32 MinCount = 2;
    static constexpr qint32 MaxCount = 10;

    clsAlarmLevels() = default;
    clsAlarmLevels(const clsAlarmLevels &) = delete;
    clsAlarmLevels &operator=(const clsAlarmLevels &) = delete;

    // Clears the list and reads it: ListCount (default 2, below 2 counts
    // as 2), then each level's Name (missing: its default name). A count
    // that is no number or above MaxCount throws KvError. Sections of
    // levels beyond the count are not read.
    void LoadList(clsIniFile &objIniFile);
    // Writes ListCount and one section per level under its Index; False
    // when a key could not be written. Stale sections stay.
    [[nodiscard]] bool SaveList(clsIniFile &objIniFile) const;

    // Appends a level numbered Count with its default name.
    clsAlarmLevel *Add();
    void Remove();                                   // the last level; none: no effect
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsAlarmLevel *Item(qint32 position) const { return m_items.At(position); }   // nullptr when missing
    // Becomes a copy of the other list: its names, numbered 1 to n again.
    void CopyToMe(const clsAlarmLevels &objOther);

    using const_iterator = clsOwnedList<clsAlarmLevel>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    clsOwnedList<clsAlarmLevel> m_items;
};
