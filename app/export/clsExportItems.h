#pragma once

// The output files of an export in output order, numbered 1..n.

#include "core/clsOwnedList.h"
#include "export/clsExportItem.h"

#include <memory>

class clsSensor;
class clsTextReader;
class clsTextWriter;

class clsExportItems
{
public:
    // The item list of a profile at the reader's or writer's position. An
    // item left without sensors is dropped. They trap their errors: False
    // after the debug line.
    bool LoadList(clsTextReader &reader);
    [[nodiscard]] bool SaveList(clsTextWriter &writer) const;

    clsExportItem *AddObject(std::unique_ptr<clsExportItem> item);
    // A new item of one sensor and one data type, named
    // "Name（SensorTypeName_DataTypeName）" (the characters file names cannot
    // hold made "_") with the extension; gives the data-type entry.
    clsExportType *AddSingle(clsSensor *sensor, qint32 dataType, const QString &extension);
    void Remove(qint32 position);
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsExportItem *Item(qint32 position) const { return m_items.At(position); }
    void SortUp(qint32 position);
    void SortDown(qint32 position);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    clsOwnedList<clsExportItem> m_items;
};
