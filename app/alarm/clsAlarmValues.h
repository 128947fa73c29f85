#pragma once

// The monitored values of one sensor, kept in data-type order and, within a
// data type, in point order; at most one value per point and data type.
// Stored in the sensor's "sensor.ini" in "AlarmValuesSetting" and
// "AlarmValue<i>".

#include "alarm/clsAlarmValue.h"

#include <memory>
#include <vector>

class clsIniFile;
class clsSensor;

class clsAlarmValues
{
public:
    clsAlarmValues() = default;
    clsAlarmValues(const clsAlarmValues &) = delete;
    clsAlarmValues &operator=(const clsAlarmValues &) = delete;

    // The owning sensor (not owned back).
    void SetParent(clsSensor *objSensor) { m_sensor = objSensor; }
    clsSensor *Parent() const { return m_sensor; }

    // Clears the list and reads it; a key that does not convert (or a pair
    // listed twice) throws KvError. Both leave the file's section moved.
    void LoadAlarmValues(clsIniFile &objIniFile);
    // False when a key could not be written.
    bool SaveAlarmValues(clsIniFile &objIniFile) const;

    // A new value in its sorted place, or nullptr when the pair exists.
    clsAlarmValue *Add(qint32 lngSensorNum, qint32 lngDataType);
    void Remove(qint32 position);                       // missing: no error
    void RemoveEx(qint32 lngSensorNum, qint32 lngDataType);
    void Clear() { m_items.clear(); }
    qint32 Count() const { return qint32(m_items.size()); }
    clsAlarmValue *Item(qint32 position) const;          // nullptr when missing
    clsAlarmValue *ItemEx(qint32 lngSensorNum, qint32 lngDataType) const;
    bool FindAlarmLevel(qint32 lngLevel) const;          // some Level >= lngLevel
    bool FindBadStatus() const;
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount);

    class const_iterator
    {
    public:
        using Inner = std::vector<std::unique_ptr<clsAlarmValue>>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        clsAlarmValue *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    clsSensor *m_sensor = nullptr;
    std::vector<std::unique_ptr<clsAlarmValue>> m_items;
};
