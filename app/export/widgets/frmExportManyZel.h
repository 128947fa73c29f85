#pragma once

// The export of many sensors to ZEL files: the export frame on the ZEL
// profiles, without the header and date-time options and the display
// option choice (ZEL values never carry display options), with the ZEL
// sensor type of each data type in the list, the ZEL editor and picker.
// The profile's CSV-only settings are kept as read and written back.

#include "export/widgets/clsExportDialogFrame.h"

class clsExport_Zel;

class frmExportManyZel : public clsExportDialogFrame
{
    Q_OBJECT
public:
    explicit frmExportManyZel(QWidget *parent = nullptr);

protected:
    std::unique_ptr<frmExportManyCsv_SelectSensor> myNewPicker() override;
    std::unique_ptr<clsExportItem> myRunNewEditor() override;
    bool myRunEditor(clsExportItem &item) override;
    void myAfterAddSingle(frmExportManyCsv_SelectSensor &picker, qint32 row, clsExportType &type) override;
};
