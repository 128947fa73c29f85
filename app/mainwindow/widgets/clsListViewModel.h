#pragma once

// The rows of the main window's right-pane list, as a plain table model:
// each row holds its key, its tag (the SensorID), the key of its image, its
// text colour and the texts of its cells with an optional tag and bold flag
// per cell. The model never sorts. Roles: Qt::UserRole the row's key
// (column 0), Qt::UserRole + 1 the row's tag, Qt::UserRole + 2 the cell's
// tag, Qt::UserRole + 3 the image key (column 0).

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class clsImageList;
class clsListRowCache;

class clsListViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int RoleKey = Qt::UserRole;
    static constexpr int RoleTag = Qt::UserRole + 1;
    static constexpr int RoleCellTag = Qt::UserRole + 2;
    static constexpr int RoleImage = Qt::UserRole + 3;

    struct Column
    {
        QString title;
        Qt::Alignment align = Qt::AlignLeft;
    };
    struct Row
    {
        QString key;
        QString tag;
        QString image;
        qint32 color = 0;        // COLORREF
        QStringList texts;       // one per column
        QStringList cellTags;    // empty, or one per column
        quint32 boldMask = 0;    // bit c: column c bold
        quint32 plainMask = 0;   // bit c: column c keeps the normal colour
        quint64 stamp = 0;       // what the filler made the row from (0: never made)
    };

    explicit clsListViewModel(const clsImageList *images, QObject *parent = nullptr);
    ~clsListViewModel() override;

    // What the row filler keeps between its passes over these rows.
    clsListRowCache &RowCache() { return *m_rowCache; }

    // The mode the list was last built in ("" before the first build).
    QString Tag() const { return m_tag; }

    // Replaces columns and rows at once.
    void Reset(const QString &tag, std::vector<Column> columns, std::vector<Row> rows);
    // Lets the caller rewrite the rows in place; then tells the view which
    // rows changed (first to last; nothing when first > last).
    std::vector<Row> &Rows() { return m_rows; }
    const std::vector<Row> &Rows() const { return m_rows; }
    const std::vector<Column> &Columns() const { return m_columns; }
    void RowsChanged(int first, int last);
    // What the rows were made from besides each row's own stamp (kept for
    // the filler; empty after a Reset).
    const QList<qint64> &MadeFrom() const { return m_madeFrom; }
    void setMadeFrom(const QList<qint64> &v) { m_madeFrom = v; }
    // The row of a key, or -1.
    int FindKey(const QString &key) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const clsImageList *m_images;
    QString m_tag;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    QList<qint64> m_madeFrom;
    std::unique_ptr<clsListRowCache> m_rowCache;
};
