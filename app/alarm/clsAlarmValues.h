#pragma once

// The monitored values of one sensor, kept in data-type order and, within a
// data type, in point order; at most one value per point and data type,
// found by the pair (whose key as text is the point, "-" and the data type,
// "3-1").
// Stored in the sensor's "sensor.ini" in "AlarmValuesSetting" and
// "AlarmValue<i>".

#include "alarm/clsAlarmValue.h"
#include "core/clsOwnedList.h"
#include "model/clsChangeStamp.h"

#include <QString>

#include <utility>
#include <vector>

class clsIniFile;
class clsSensor;

class clsAlarmValues
{
public:
    clsAlarmValues();
    clsAlarmValues(const clsAlarmValues &) = delete;
    clsAlarmValues &operator=(const clsAlarmValues &) = delete;

    // The owning sensor (not owned back).
    void SetParent(clsSensor *objSensor) { m_sensor = objSensor; m_stamp.Touch(); }
    clsSensor *Parent() const { return m_sensor; }

    // Clears the list and reads it, inside one batch of the file; a key that
    // does not convert (or a pair listed twice) throws KvError. Both leave
    // the file's section moved.
    void LoadAlarmValues(clsIniFile &objIniFile);
    // Writes in one batch (the file is written once); False when a key or
    // the file could not be written.
    [[nodiscard]] bool SaveAlarmValues(clsIniFile &objIniFile) const;

    // The key of a pair: SensorNum, "-", DataType in decimal.
    static QString Key(qint32 lngSensorNum, qint32 lngDataType);

    // A new value in its sorted place, or nullptr when the pair exists.
    clsAlarmValue *Add(qint32 lngSensorNum, qint32 lngDataType);
    void Remove(qint32 position);                       // missing: no error
    void RemoveEx(qint32 lngSensorNum, qint32 lngDataType);
    void Clear();
    // Room for n values in all (see clsOwnedList::Reserve).
    void Reserve(qint32 n)
    {
        m_items.Reserve(n);
        m_byKey.reserve(size_t(qBound(0, n, clsOwnedList<clsAlarmValue>::kMaxReserved)));
    }
    qint32 Count() const { return m_items.Count(); }
    clsAlarmValue *Item(qint32 position) const;          // nullptr when missing
    clsAlarmValue *ItemEx(qint32 lngSensorNum, qint32 lngDataType) const;
    bool FindAlarmLevel(qint32 lngLevel) const;          // some Level >= lngLevel
    bool FindBadStatus() const;
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount);
    // Changes when a value is added or removed (each value has its own).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

    using const_iterator = clsOwnedList<clsAlarmValue>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    void myRemoveAt(qint32 position);
    // The pair as one number, for the look-up.
    static quint64 myPairKey(qint32 lngSensorNum, qint32 lngDataType)
    {
        return (quint64(quint32(lngSensorNum)) << 32) | quint32(lngDataType);
    }

    clsSensor *m_sensor = nullptr;
    clsOwnedList<clsAlarmValue> m_items;
    // Pair key -> value, in key order (a sensor's few values are found by
    // halving; a load adds them in key order, each at the end).
    std::vector<std::pair<quint64, clsAlarmValue *>> m_byKey;
    clsChangeStamp m_stamp;
};
