#pragma once

// The exported data types of one sensor of an output file, one entry per
// data type, kept in ascending DataType order and numbered 1..n.

#include "core/clsOwnedList.h"
#include "export/clsExportType.h"

#include <QDateTime>

class clsTextReader;
class clsTextWriter;

class clsExportTypes
{
public:
    // The data types of one child in a profile, at the reader's or
    // writer's position. They trap their errors: False after the debug line.
    bool LoadList(clsTextReader &reader);
    [[nodiscard]] bool SaveList(clsTextWriter &writer) const;

    // The entry of that data type: the existing one, or a new one with the
    // defaults inserted at its place.
    clsExportType *Add(qint32 dataType);
    void Remove(qint32 dataType);
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsExportType *Item(qint32 position) const { return m_items.At(position); }
    clsExportType *ItemEx(qint32 dataType) const;
    // True when the filter of at least one entry accepts the date-time.
    bool CheckExtract(const QDateTime &when) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    clsOwnedList<clsExportType> m_items;
};
