#pragma once

// The rows of the data grid: one sensor's time series as a table model.
//
// Grid numbering: row 0 is the header row and column 0 the date column;
// data rows are 1..DataRows and value columns 1..DataCols. The view shows
// grid row r as model row r - 1 with the date-time text as its row header,
// and grid column k (k >= 1) as model column k - 1 under the header text
// of cell (0, k).
//
// Each row is held once, as the text it was loaded with (the bytes of its
// line in "j_data.csv", cells separated by their commas, kept in the one
// buffer of the loaded file). The shown form, with the sensor's display
// options applied (CalcValue), is computed when a row is read and kept for
// the few hundred rows read last; it is computed with the display options
// that were in force at the load, whatever the sensor's flags are when the
// row is painted. A row whose shown text is changed through the grid keeps
// that text as one more string; its stored text stays, so that a save
// writes every cell that was not changed exactly as it was stored.
//
// Empty state: no data rows, and one blank placeholder row 1 that is not
// data (Rows = 2). Cells written through the grid never hold ",", CR or LF
// (they would shift or split the row in the file): those characters are
// dropped from every text written.
//
// The sensor given to a load must outlive the rows loaded from it: its
// owner empties the grid (DataRows = 0 or a new load) before it goes.

#include "model/clsCsvLine.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class clsCsvLines;
class clsSensor;

class clsDataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit clsDataGridModel(QObject *parent = nullptr);
    ~clsDataGridModel() override;

    // ---- Table model --------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // ---- Grid -----------------------------------------------------------------------
    // Rows and columns with the header row and the date column.
    qint32 Rows() const { return qint32(m_rows.size()) + 1; }
    qint32 Cols() const { return qint32(m_header.size()); }
    // 0 in the empty state. Setting n > 0 keeps the first n rows and adds
    // blank ones; setting 0 empties the grid (a blank placeholder row).
    // A negative count throws KvError.
    qint32 DataRows() const { return m_empty ? 0 : qint32(m_rows.size()); }
    void setDataRows(qint32 n);
    // Setting keeps the header texts and point numbers of the columns that
    // stay; new columns have none. A negative count throws KvError.
    qint32 DataCols() const { return Cols() - 1; }
    void setDataCols(qint32 n);
    // The measuring point shown in column k (0 for the date column).
    qint32 ColData(qint32 col) const;
    void setColData(qint32 col, qint32 value);

    // Any cell: row 0 the header texts (cell (0, 0) the corner), column 0
    // the date-time texts. A cell outside the grid throws KvError.
    QString TextMatrix(qint32 row, qint32 col) const;
    void setTextMatrix(qint32 row, qint32 col, const QString &text);
    QString DateTimeText(qint32 row) const { return TextMatrix(row, 0); }
    // A row as data-row text: the date-time and each value cell joined with
    // ","; "" for row 0. Set: piece k of the text goes into cell k; pieces
    // beyond the last column are dropped, cells without a piece keep theirs.
    QString CsvLine(qint32 row) const;
    void setCsvLine(qint32 row, const QString &text);
    // Cells firstCol, firstCol + 1, ... of a row (1..Rows - 1) become the
    // texts; texts beyond the last column are dropped.
    void setCells(qint32 row, qint32 firstCol, const QStringList &texts);
    // True when every value cell of the row is empty in its shown form.
    bool IsValueCellsEmpty(qint32 row) const;

    // The text without ",", CR and LF, as every cell written is kept.
    static QString SafeCellText(const QString &text);

    // ---- Loads and save -----------------------------------------------------------
    // No data rows; DataCols = the sensor's Cols with the header texts
    // (HeaderName(p, t, bDisableOption)) and point numbers, data type by
    // data type and point by point.
    void SetUpColumns(const clsSensor &objSensor, bool bDisableOption);
    // The lines of a data file's text become the rows (empty lines are
    // skipped), shown through the sensor's display options. ProcStart with
    // the number of pieces, ProcStatus with every tenth piece's index.
    void LoadFileText(clsSensor &objSensor, const QByteArray &fileText);
    // Every row of the buffer becomes a row, shown through the display
    // options unless bIsDisableOption. ProcStart with the row count,
    // ProcStatus with every tenth row number.
    void LoadBuffer(clsSensor &objSensor, const clsCsvLines &objCsvBuf, bool bIsDisableOption);
    // The text of the data file for the rows (CR LF after each). A row
    // nobody changed is written as stored; in a changed row only the cells
    // whose shown text differs from what was loaded go back through the
    // sensor's ReCalcValue (with the options of the load), the others are
    // written as stored. A row added through the grid goes through
    // ReCalcValue whole. ProcStart with DataRows, ProcStatus with every
    // tenth row. A failure of the sensor throws (KvError).
    QByteArray FileText(clsSensor &objSensor);

    // Removes data rows first..last (1-based); removing every row empties
    // the grid instead.
    void RemoveRows(qint32 first, qint32 last);
    // Removes the rows of first..last whose value cells are all empty,
    // examining them from the last up; ProcStart with the number of rows,
    // ProcStatus after every tenth row examined. When that would remove
    // every data row the grid is emptied instead.
    void RemoveEmptyRows(qint32 first, qint32 last);

Q_SIGNALS:
    void ProcStart(qint32 lngDataCount);
    void ProcStatus(qint32 lngPos);

private:
    struct Row
    {
        qsizetype off = 0;               // stored text: m_stored.mid(off, len)
        qsizetype len = 0;
        std::unique_ptr<QString> shown;  // the shown text once a cell was changed
    };
    struct CacheSlot
    {
        qint32 row = -1;
        quint64 generation = 0;
        clsCsvLine line;
    };

    void myCheckCell(qint32 row, qint32 col) const;
    QByteArray myStored(const Row &row) const;
    // The shown form of model row r (exactly DataCols value cells).
    const clsCsvLine &myShownRow(qint32 r) const;
    // The shown form computed from a stored text.
    void myShownFromStored(const QByteArray &stored, clsCsvLine &line, clsSensor *sensor) const;
    void myForgetShownRows() { ++m_generation; }
    void myResetRows(bool empty);
    void myLoadStart(clsSensor &objSensor, bool applyOptions);
    // The rows of a load and the text they point into (nothing when none).
    void myTakeRows(const QByteArray &stored, std::vector<Row> rows);
    // The file line of a changed row: stored cells where the shown text is
    // the loaded one, the recalculated shown text elsewhere.
    void myAppendChangedRow(clsSensor &objSensor, const Row &row, QByteArray &out) const;

    std::vector<Row> m_rows;       // at least one: the placeholder row while m_empty
    bool m_empty = true;
    QByteArray m_stored;           // the loaded file text (or buffer rows)
    QStringList m_header;          // cells (0, 0) .. (0, DataCols)
    std::vector<qint32> m_colData; // per column 0..DataCols

    clsSensor *m_sensor = nullptr; // the sensor of the load
    bool m_applyOptions = false;   // rows are shown through CalcValue
    std::array<bool, 3> m_options{};  // start value, accumulation, altitude at the load
    mutable bool m_calcFailLogged = false;

    mutable std::vector<CacheSlot> m_cache;
    mutable quint64 m_generation = 1;
};
