#pragma once

// What an export engine reports while it runs, as synchronous calls on the
// caller's thread. ExportStatus comes at every 100th row of a sensor; a
// handler that leaves `cancel` non-zero ends the run (result 2).

#include <QtGlobal>

class clsExportChild;
class clsExportItem;

class clsExportEvents
{
public:
    virtual ~clsExportEvents() = default;
    // Before a sensor's data file is read for an item.
    virtual void FileReadStart(clsExportItem &item, clsExportChild &child) = 0;
    // After it was read: `count` rows within the date range.
    virtual void ExportStart(clsExportItem &item, clsExportChild &child, qint32 count) = 0;
    virtual void ExportStatus(clsExportItem &item, clsExportChild &child, qint32 count, qint32 index,
                              qint16 &cancel) = 0;
};
