#pragma once

// The rows of one output file while an export builds it: one row per
// date-time text, in ascending order of that text, each with the item's
// value cells. A cell is set only while it is empty, so the first value
// given for a cell stays (the merge of rows of the same date-time). Cells
// are set in place and each row is joined once, when it is read as text.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class clsExportRows
{
public:
    explicit clsExportRows(qint32 cols) : m_cols(cols) {}

    qint32 Cols() const { return m_cols; }
    qint32 Count() const { return qint32(m_rows.size()); }
    // The cells (0-based) of the row of that date-time text, a new row of
    // empty cells when there is none yet.
    std::vector<QString> &Row(const QString &dateTimeText);
    // Sets cell `col` (1-based) of the row unless it already holds a value.
    static void SetCell(std::vector<QString> &cells, qint32 col, const QString &value);

    using Map = std::map<QString, std::vector<QString>>;
    const Map &Rows() const { return m_rows; }
    // Each row as "date-time,cell1,…,cellN".
    QStringList RowTexts() const;

private:
    qint32 m_cols;
    Map m_rows;
};
