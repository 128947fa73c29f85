#pragma once

// The choice of new monitored values: one row per measuring point and data
// type of every sensor (data type outer, point inner). Pairs that are
// monitored already are drawn in light grey and are not to be added again.
// It changes nothing itself; the monitored values window reads the
// selected rows after OK. Rows are numbered from 1.

#include "core/widgets/clsModalDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsSensor;

class frmAlarmValue_SelectSensor : public clsModalDialog
{
    Q_OBJECT
public:
    // The grey of a pair monitored already (RGB 194, 194, 194).
    static QColor ExistsColor();

    explicit frmAlarmValue_SelectSensor(QWidget *parent = nullptr);

    qint32 RowCount() const;
    bool IsSelected(qint32 row) const;
    // The row's sensor from gSensors (nullptr when not registered).
    clsSensor *GetSensor(qint32 row) const;
    qint32 GetSensorNum(qint32 row) const;
    qint32 GetDataType(qint32 row) const;
    bool GetIsExists(qint32 row) const;

private:
    void myInitCandidateColumns();
    void myRefreshCandidateList();
    QTreeWidgetItem *myRow(qint32 row) const;

    QLabel *Label1;
    QTreeWidget *cLView;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
