#pragma once

// The data grid as the sensors' grid recalculation uses it: rows of text,
// 1-based, read and written whole.

#include <QString>
#include <QStringList>

struct FakeDataGrid
{
    QStringList rows;
    qint32 DataRows() const { return qint32(rows.size()); }
    QString CsvLine(qint32 i) const { return rows.at(i - 1); }
    void setCsvLine(qint32 i, const QString &text) { rows[i - 1] = text; }
};
