#pragma once

// The hits of the alarm pass under way, in the order they were added.

#include "alarm/clsAlarmItem.h"
#include "core/clsOwnedList.h"

class clsAlarmValue;
class clsCsvLine;

class clsAlarmItems
{
public:
    clsAlarmItems() = default;
    clsAlarmItems(const clsAlarmItems &) = delete;
    clsAlarmItems &operator=(const clsAlarmItems &) = delete;

    // Appends a hit filled from the row and the monitored value; strUL is
    // "U", "L" or "" (abnormal value).
    clsAlarmItem *Add(const clsCsvLine &objCsvLine, const clsAlarmValue &objAlarmValue,
                      qint32 lngAlarmType, const QString &strUL);
    void Remove();                                   // the last hit
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsAlarmItem *Item(qint32 position) const { return m_items.At(position); }   // nullptr when missing
    bool FindAlarmType(qint32 lngAlarmType) const;

    using const_iterator = clsOwnedList<clsAlarmItem>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    clsOwnedList<clsAlarmItem> m_items;
};
