#pragma once

// The picker of sensors and data types: every data type of every sensor of
// the register, one row each (folder, sensor, type, data type; the row
// tagged with the SensorID and drawn in the sensor's name colour), and one
// interval filter. Add mode: several rows may be selected. Edit mode: the
// one row of an existing entry, selected in a locked list; only the filter
// changes. It writes nothing itself: the caller reads the selected rows
// and WriteExtractSetting after OK.

#include "core/widgets/clsModalDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class clsExportChild;
class clsExportType;
class clsExtractData;
class clsIntervalBox;

class frmExportManyCsv_SelectSensor : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmExportManyCsv_SelectSensor(QWidget *parent = nullptr);

    // Add mode when child or type is null, else edit mode for them. Names
    // are read with the display options off unless the export applies them.
    void InitDialog(const clsExportChild *child, const clsExportType *type, bool isUseSensorOption);
    QString GetSensorID(qint32 row) const;
    qint32 GetDataType(qint32 row) const;
    // True when the 1-based row is selected.
    bool IsRowSelected(qint32 row) const;
    qint32 RowCount() const;
    void ReadExtractSetting(const clsExtractData &x);
    void WriteExtractSetting(clsExtractData &x) const;
    clsIntervalBox *IntervalBox() const { return fraInterval; }

protected:
    // At the end of InitDialog, with the entry of edit mode (null in add mode).
    virtual void myAfterInit(const clsExportChild *editedChild, const clsExportType *editedType);
    QTreeWidget *ListView() const { return cLView; }
    // Where a derived picker puts its own controls (above the buttons).
    void myInsertWidget(QWidget *w);

private:
    void mySetSensorList();

    QTreeWidget *cLView;
    clsIntervalBox *fraInterval;
    QLabel *lblMemo;
    QPushButton *cmdOK;
    bool m_isUseSensorOption = true;
};
