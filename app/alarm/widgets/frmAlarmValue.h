#pragma once

// The monitored values window: every monitored value of every sensor with
// its state and its limits per limit step; monitored values are added,
// given limits, deleted, lowered by one level and cleared of their
// abnormal state here, optionally restarting their sensors' movement
// speeds. Every change is saved at once to the sensors' files; there is
// only Close.
//
// Rows are numbered from 1. The columns are built once, at load, for the
// alarm mode and level count of that moment: folder, sensor with point,
// type with data type, state, unit, upper and lower limit of each step,
// and the hidden keys SensorID, SensorNum and DataType.

#include "core/widgets/clsModalDialog.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsSensor;

class frmAlarmValue : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmAlarmValue(QWidget *parent = nullptr);

    qint32 RowCount() const;
    // The row with the focus (0: none).
    qint32 FocusedRow() const;
    // The row's sensor from gSensors (nullptr when its ID is not registered).
    clsSensor *GetSensor(qint32 row) const;
    qint32 GetSensorNum(qint32 row) const;
    qint32 GetDataType(qint32 row) const;
    // The state cell, its bold style and the row's image.
    void SetCurLevel(qint32 row, qint32 lngLevel, bool blnIsBadStatus);
    // The limit cell of a step read back: 999999 for a blank cell.
    double GetUpper(qint32 row, qint32 step) const;
    double GetLower(qint32 row, qint32 step) const;
    // Writes the limit cell: a blank for 999999, else the number formatted
    // by the row's sensor.
    void SetUpper(qint32 row, qint32 step, double value);
    void SetLower(qint32 row, qint32 step, double value);
    bool IsSpeedReset() const;
    void setIsSpeedReset(bool v);

    // The column counts of the layout: the limit steps and all columns.
    qint32 StepCount() const { return m_steps; }

public Q_SLOTS:
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdLevelReset_Click();
    void cmdBadStatusReset_Click();
    void cmdClose_Click();
    void cmdCancel_Click() override;

private:
    void myInitValueColumns();
    void myRefreshValueList(bool blnKeepPosition);
    QTreeWidgetItem *myRow(qint32 row) const;
    QList<qint32> mySelectedRows() const;
    // Saves each sensor once and tells the files that did not take it.
    void mySaveSensors(const QList<clsSensor *> &sensors);
    void mySetLimitCell(qint32 row, qint32 column, double value);
    double myLimitCell(qint32 row, qint32 column) const;
    bool myAsk(const QString &question);
    int myKeyColumn() const { return m_columns - 3; }
    QWidget *myOwner();

    qint32 m_steps = 1;
    qint32 m_columns = 0;
    qint32 m_mode = 0;
    QLabel *Label1;
    QLabel *Label2;
    QTreeWidget *cLView;
    QGroupBox *Frame1;
    QPushButton *cmdAdd;
    QPushButton *cmdEdit;
    QPushButton *cmdDel;
    QGroupBox *Frame2;
    QPushButton *cmdLevelReset;
    QPushButton *cmdBadStatusReset;
    QCheckBox *chkIsSpeedReset;
    QPushButton *cmdClose;
};
