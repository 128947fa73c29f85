/*
 * Collects export cells under date-time keys: a caller gets its row from Row, fills it through
 * SetCell, and reads the result through RowTexts or Rows.
 */
#include "export/clsExportRows.h"

std::vector<QString> &clsExportRows::Row(const QString &dateTimeText)
{
    auto it = m_rows.find(dateTimeText);
    if (it == m_rows.end())
        it = m_rows.emplace(dateTimeText, std::vector<QString>(size_t(qMax(m_cols, 0)))).first;
    return it->second;
}

void clsExportRows::SetCell(std::vector<QString> &cells, qint32 col, const QString &value)
{
    // Columns run from 1 to cells.size(); a number outside that range is ignored.
    if (col < 1 || size_t(col) > cells.size())
        return;
    QString &cell = cells[size_t(col - 1)];
    // An empty value leaves the cell open, so a later one can still fill it.
    if (cell.isEmpty())
        cell = value;
}

QStringList clsExportRows::RowTexts() const
{
    QStringList out;
    out.reserve(qsizetype(m_rows.size()));
    for (const auto &[key, cells] : m_rows) {
        QString line = key;
        for (const QString &c : cells) {
            line += QLatin1Char(',');
            line += c;
        }
        out.append(line);
    }
    return out;
}
