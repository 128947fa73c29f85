#pragma once

// The TALVEN export: one text file per output item in the layout of the
// item's TALVEN kind (depth profiles, single values, ground tilt in seconds
// of arc, hourly and daily rain), without header rows. The rain kinds read
// their date range one hour or one day later and label each row with the
// hour or day before, so that the labels lie within the user's range.

#include "export/clsExportEngine.h"

#include <QStringList>

class clsExport_Talv : public clsExportEngine
{
protected:
    qint32 myExportItem(clsExportItem &item) override;
    QString myClassName() const override { return QStringLiteral("clsExport_Talv"); }

private:
    [[nodiscard]] bool mySaveToFile(const clsExportRows &rows, const clsExportItem &item) const;
    // The lines of the file; throws KvError when the item cannot be written
    // (an unknown kind, a tilt kind whose sensor is no ground tilt meter).
    QStringList myLines(const clsExportRows &rows, const clsExportItem &item) const;
};
