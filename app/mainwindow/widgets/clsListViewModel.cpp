/*
 * Serves the rows to the view straight from the vectors it holds. Reset swaps the whole content,
 * while a filler may rewrite cells through Rows() and then call RowsChanged; adding or removing
 * rows that way would leave the view with a wrong count, as only Reset announces it.
 */
#include "mainwindow/widgets/clsListViewModel.h"

#include "mainwindow/widgets/clsImageList.h"
#include "mainwindow/widgets/clsListRowCache.h"

#include <QColor>
#include <QFont>

// The images are not owned: they must outlive the model, and may be null, which leaves the rows
// without icons.
clsListViewModel::clsListViewModel(const clsImageList *images, QObject *parent)
    : QAbstractTableModel(parent), m_images(images), m_rowCache(std::make_unique<clsListRowCache>())
{
}

// Defined here, where clsListRowCache is complete, as the unique_ptr needs that to delete it.
clsListViewModel::~clsListViewModel() = default;

void clsListViewModel::Reset(const QString &tag, std::vector<Column> columns, std::vector<Row> rows)
{
    beginResetModel();
    m_tag = tag;
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_madeFrom.clear();
    endResetModel();
}

void clsListViewModel::RowsChanged(int first, int last)
{
    // Clamped to the existing rows: -1 to 99 with 10 rows reports 0 to 9.
    first = qMax(first, 0);
    last = qMin(last, int(m_rows.size()) - 1);
    if (first <= last && !m_columns.empty())
        Q_EMIT dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

// Searches from the top, so the first row wins if a key occurs twice.
int clsListViewModel::FindKey(const QString &key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return int(i);
    }
    return -1;
}

int clsListViewModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int clsListViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant clsListViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= int(m_columns.size()))
        return {};
    const Row &r = m_rows[size_t(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return c < r.texts.size() ? r.texts.at(c) : QString();
    case Qt::DecorationRole:
        return c == 0 && m_images ? QVariant(m_images->Image(r.image)) : QVariant();
    case Qt::ForegroundRole:
        // Shifting a 32-bit mask by 32 or more is undefined, so columns from 32 on skip it and
        // take the row's colour.
        if (c < 32 && (r.plainMask >> c) & 1U)
            return {};
        // Red is in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
        return QColor(r.color & 0xFF, (r.color >> 8) & 0xFF, (r.color >> 16) & 0xFF);
    case Qt::FontRole:
        if (c < 32 && (r.boldMask >> c) & 1U) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[size_t(c)].align | Qt::AlignVCenter);
    case RoleKey:
        return r.key;
    case RoleTag:
        return r.tag;
    case RoleCellTag:
        return c < r.cellTags.size() ? r.cellTags.at(c) : QString();
    case RoleImage:
        return c == 0 ? r.image : QString();
    default:
        return {};
    }
}

QVariant clsListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[size_t(section)].align | Qt::AlignVCenter);
    return {};
}
