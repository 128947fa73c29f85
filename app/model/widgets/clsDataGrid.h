#pragma once

// The data grid: one sensor's time series in a table view that a window
// places and binds with SetControl. The rows live in the grid's own table
// model (clsDataGridModel); the view shows the header row as its column
// header and the date column as its row header, so both stay in view while
// the cells scroll.
//
// Loading applies the sensor's display options to what is shown; saving
// writes "j_data.csv" without them, keeping every cell that nobody changed
// as it was stored, and replaces the file only when the whole text was
// written.
//
// Grid numbering: row 0 is the header row, column 0 the date column; data
// rows 1..DataRows, value columns 1..DataCols. Column widths are in twips;
// width 0 hides a column. The current cell is (Row, Col) and the selection
// runs from there to the other corner (RowSel, ColSel).
//
// Long operations announce themselves with ProcStart (number of steps) and
// report every tenth step with ProcStatus, synchronously.
//
// The row members (DataRows, CsvLine, setCsvLine) work on the model and
// are what the sensor types' row recalculation and the grid row search use.

#include "model/clsDataGridModel.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QTableView;
class QWidget;
class clsCsvLines;
class clsSensor;

class clsDataGrid : public QObject
{
    Q_OBJECT
public:
    explicit clsDataGrid(QObject *parent = nullptr);
    ~clsDataGrid() override;

    // Kept for the windows that set them; no member of the grid reads them.
    QString DateTimeDelimiter = QStringLiteral(" ");
    bool DateTimeIsUseSec = false;
    bool DateTimeIs24 = false;

    QTableView *GetControl() const;
    // Binds the view, gives it the grid's model and resets the grid: no data
    // rows, one value column, blank cells, header row 800 high, date column
    // 1500 wide, current cell (1, 1).
    void SetControl(QTableView *grid);

    // Fills the grid from the sensor's data file with its display options.
    // True also when the file does not exist (empty grid with headers);
    // False after a failure, with the debug lines.
    bool LoadFromSensorDataFile(clsSensor &objSensor);
    // Fills the grid from a data file in memory; bIsDisableOption shows the
    // rows as they are, with the headers of the stored values.
    void LoadFromBuffer(clsSensor &objSensor, const clsCsvLines &objCsvBuf, bool bIsDisableOption);
    // Shows every value column (lngDataType 0, width 1100) or those of one
    // data type (width 900); the current column keeps its point.
    void SetViewData(const clsSensor &objSensor, qint32 lngDataType);
    // Rewrites the sensor's data file from the grid without the display
    // options. False after a failure, with the debug lines; the old file is
    // then whole.
    [[nodiscard]] bool SaveToSensorDataFile(clsSensor &objSensor);
    // Shows the view and lets it draw, or hides it and stops its drawing.
    void setView(bool on);

    qint32 DataRows() const { return m_model->DataRows(); }
    void setDataRows(qint32 n) { m_model->setDataRows(n); }
    qint32 DataCols() const { return m_model->DataCols(); }
    // Also gives every value column width 900, centred headers and
    // right-aligned values.
    void setDataCols(qint32 n);
    QString DateTimeText(qint32 lngRow) const { return m_model->DateTimeText(lngRow); }
    QString CsvLine(qint32 lngRow) const { return m_model->CsvLine(lngRow); }
    void setCsvLine(qint32 lngRow, const QString &text) { m_model->setCsvLine(lngRow, text); }

    // The main window's status-bar text.
    QString GetStatus() const;

    // The selection's first and last row and column.
    qint32 RowSelStart() const;
    qint32 RowSelEnd() const;
    qint32 ColSelStart() const;
    qint32 ColSelEnd() const;

    // Deletes the selected rows / those of them whose value cells are all
    // empty. The last data row is never deleted: the grid is emptied.
    void RemoveSelectedRow();
    void RemoveSelectedEmptyRow();
    void ScrollFirstRow();
    void ScrollLastRow();
    // Clipboard: TAB between cells, CR LF between rows.
    void CutSelectedCell();
    void CopySelectedCell();
    // Pastes from the current cell on; each cell is the sensor's
    // FormatValue of the pasted text. Lines may end in CR LF or LF.
    void PasteFromClipBoard(const clsSensor &objSensor);
    // Blanks the selected cells that hold exactly "#ERR" or "OVER_F".
    void EditErrCellToNull();
    // From the current row on, the first gap to the next row longer than
    // lngSpanLimit minutes: that row becomes the top and current row
    // (True); without one the last row does (False). A date-time text that
    // is no date throws KvError.
    bool FindSpanLimit(qint32 lngSpanLimit);

    // ---- The grid control --------------------------------------------------------
    qint32 Rows() const { return m_model->Rows(); }
    qint32 Cols() const { return m_model->Cols(); }
    // One cell; the main window's cell editor writes through the setter.
    QString TextMatrix(qint32 row, qint32 col) const { return m_model->TextMatrix(row, col); }
    void setTextMatrix(qint32 row, qint32 col, const QString &text);
    qint32 ColData(qint32 col) const { return m_model->ColData(col); }
    void setColData(qint32 col, qint32 value) { m_model->setColData(col, value); }
    qint32 ColWidth(qint32 col) const;
    void setColWidth(qint32 col, qint32 twips);
    // Setting Row or Col moves the current cell and collapses the selection
    // to it; setting RowSel or ColSel moves the selection's other corner.
    qint32 Row() const;
    void setRow(qint32 row);
    qint32 Col() const;
    void setCol(qint32 col);
    qint32 RowSel() const;
    void setRowSel(qint32 row);
    qint32 ColSel() const;
    void setColSel(qint32 col);
    qint32 TopRow() const;
    void setTopRow(qint32 row);
    qint32 LeftCol() const;
    void setLeftCol(qint32 col);

    clsDataGridModel &Model() { return *m_model; }

Q_SIGNALS:
    void ProcStart(clsDataGrid *objDataGrid, qint32 lngDataCount);
    void ProcStatus(clsDataGrid *objDataGrid, qint32 lngPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The grid's own headers in place of the table's (clsDataGridHeader).
    static void myUseOwnHeaders(QTableView &grid);
    void myResetColumnWidths();
    void mySetCurrent(qint32 row, qint32 col);
    // The selection as grid rows and columns (the current cell when none).
    struct Selection
    {
        qint32 top, bottom, left, right;
    };
    Selection mySelection() const;
    void mySelect(qint32 row, qint32 col, qint32 rowSel, qint32 colSel);
    int myPixels(qint32 twips) const;
    // On screen every cell shows its whole text: the date column fits a
    // date-time in the row header's font, a value column its header and the
    // texts of the rows measured at the last load (myFitColumns); neither
    // gets narrower than its set width.
    int myDatePixels(qint32 twips) const;
    int myValuePixels(qint32 col, qint32 twips) const;
    void myFitColumns();
    // A drag on the row header's right edge sets the date column's width.
    bool myDateEdgeDrag(QWidget *area, QEvent *event);
    // Cells of the selection, row by row.
    QString mySelectedText() const;

    clsDataGridModel *m_model;
    QPointer<QTableView> m_view;
    std::vector<qint32> m_colWidth;   // twips, columns 0..DataCols
    qint32 m_headerHeight = 800;
    std::vector<int> m_fitPixels;     // per column: what its texts need, from the last load
    // the widths of the texts myFitColumns measured, in this font at this
    // resolution of the screen
    QHash<QString, int> m_widths;
    QFont m_widthsFont;
    QSizeF m_widthsDpi;
    std::optional<int> m_dateDrag;   // while dragging: press x - header width
};
