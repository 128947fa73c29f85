#pragma once

// Edit mode of the main window's data grid and the Edit menu: the in-place
// cell editor, emptying cells, the clipboard, deleting rows, blanking error
// cells and recalculating the derived columns of the selected rows; on
// leaving, the grid is saved to the sensor's data file or discarded.
//
// The sensor is the one of the selected tree node. While edit mode is on
// only the Edit menu, the edit-mode button and the grid are usable (the
// window's enabling); every long operation runs in active mode.

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QTableView;
class clsDataGrid;
class clsSensor;
class frmMain;

class clsGridEditMode : public QObject
{
    Q_OBJECT

public:
    clsGridEditMode(frmMain &owner, clsDataGrid &grid, QTableView *cFGrid);
    ~clsGridEditMode() override;

    // What reloads the sensor page after the edits were discarded; without
    // one the grid is reloaded from the sensor's data file.
    void setRefreshView(std::function<void(clsSensor &)> refresh) { m_refresh = std::move(refresh); }

    bool IsEditChanged() const { return mblnEditChanged; }

    // The Edit menu.
    void mnuEditModeChange_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelLine_Click();
    void mnuEditDelEmptyLine_Click();
    void mnuEditErrCellToNull_Click();
    void mnuEditReCalc_Click();

    // The grid's events.
    void cFGrid_EnterCell();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The edit operations run only in edit mode and outside an operation.
    bool myIsEditing() const;
    clsSensor *mySensor() const;
    void myEditModeStart();
    void myEditModeEnd();
    bool myEditSetLastLine();
    [[nodiscard]] bool myEditDataSave();
    void myCellEditStart();
    void myCellEditEnd();
    void myCellEditCommit();
    void myCellClear();
    void myMarks(bool bIsEdit);
    void myRemoveRows(bool bEmptyOnly);

    frmMain &m_owner;
    clsDataGrid &m_grid;
    QTableView *cFGrid;
    QLineEdit *txtEdit = nullptr;
    bool mblnEditChanged = false;
    bool mblnPopupMenu = false;
    bool mblnEnding = false;
    std::function<void(clsSensor &)> m_refresh;
};
