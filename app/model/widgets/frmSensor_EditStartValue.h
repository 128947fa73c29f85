#pragma once

// The user picks one stored data row of a sensor by its date-time; the
// caller uses it for the start values of all points. The caller hands the
// rows' date-time texts in file order (setDateTimes) and, unless IsCancel,
// reads the chosen row from SelectedRow() (from 0). The list cFGrid is a
// view over one string list, never an item per row, so a data file of
// 65000 rows opens as fast as it loads. A filled list always has a current
// row: the first one unless the user picked another.

#include "core/widgets/clsModalDialog.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QStringListModel;
class QTableView;

class frmSensor_EditStartValue : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmSensor_EditStartValue(QWidget *parent = nullptr);

    void setDateTimes(const QStringList &texts);
    qint32 RowCount() const;
    // The current row (from 0), -1 when the list is empty.
    qint32 SelectedRow() const;
    void setSelectedRow(qint32 row);

    QTableView *cFGrid;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringListModel *m_rows;
    QLabel *Label1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
