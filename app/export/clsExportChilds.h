#pragma once

// The sensors of one output file in column order, one child per SensorID
// (exact comparison), numbered 1..n.

#include "core/clsOwnedList.h"
#include "export/clsExportChild.h"

class clsSensor;
class clsTextReader;
class clsTextWriter;

class clsExportChilds
{
public:
    // The children of one item in a profile. A SensorID that the register
    // does not hold is read and dropped; one listed twice merges into one
    // child. They trap their errors: False after the debug line.
    bool LoadList(clsTextReader &reader);
    [[nodiscard]] bool SaveList(clsTextWriter &writer) const;

    // The data type of the sensor: added to the sensor's child, which is
    // appended when the sensor has none yet.
    clsExportType *AddEx(clsSensor *sensor, qint32 dataType);
    // Removes the data type from the sensor's child, and the child when it
    // has no data type left; anything not there is ignored.
    void Remove(const clsSensor *sensor, qint32 dataType);
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsExportChild *Item(qint32 position) const { return m_items.At(position); }
    clsExportChild *ItemEx(const clsSensor *sensor) const;
    clsExportChild *ItemEx(const QString &sensorId) const;
    void SortUp(qint32 position);
    void SortDown(qint32 position);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    clsOwnedList<clsExportChild> m_items;
};
