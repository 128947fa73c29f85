#pragma once

// The CSV export: one file per output item, the columns of all its sensors
// side by side, one row per date-time that any of them contributes, in
// ascending order. Header rows (name, type name, data-type name, unit, and
// the point names when a sensor has several points) come first when asked
// for; a header text holding "," is quoted so that it stays over its column.

#include "export/clsExportEngine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class clsExportRows;

class clsExport_Csv : public clsExportEngine
{
protected:
    qint32 myExportItem(clsExportItem &item) override;
    QString myClassName() const override { return QStringLiteral("clsExport_Csv"); }

private:
    QStringList myAddHeaderLines(const clsExportItem &item) const;
    [[nodiscard]] bool mySaveToFile(const QString &path, const QStringList &header, const clsExportRows &rows) const;
    static QString myFormat24(const QDateTime &when, const QString &format);
};
