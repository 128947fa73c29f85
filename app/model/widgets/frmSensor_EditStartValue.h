#pragma once

// The user picks one stored data row of a sensor by its date-time; the
// caller uses it for the start values of all points. The caller fills the
// one-column list cFGrid itself (setRowCount, an item per row in column 0,
// in file order) and, unless IsCancel, reads the chosen row from its
// currentRow() (from 0). A filled list always has a current row: the first
// one unless the user picked another.

#include "core/widgets/clsModalDialog.h"

class QLabel;
class QPushButton;
class QTableWidget;

class frmSensor_EditStartValue : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmSensor_EditStartValue(QWidget *parent = nullptr);

    QTableWidget *cFGrid;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Label1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
