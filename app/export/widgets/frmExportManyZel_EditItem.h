#pragma once

// The editor of one output file of a ZEL export: the editor of the CSV
// export with names always read without the display options, each type's
// ZEL sensor type in the list, the ZEL picker, and ".zel" names. Adding
// stores the picker's code of each row; editing changes the code of a
// generic sensor's type only.

#include "export/widgets/frmExportManyCsv_EditItem.h"

class frmExportManyZel_EditItem : public frmExportManyCsv_EditItem
{
    Q_OBJECT
public:
    explicit frmExportManyZel_EditItem(QWidget *parent = nullptr);

    void InitDialog(const clsExportItem *item);

protected:
    QString myExtension() const override { return QStringLiteral("zel"); }
    std::unique_ptr<frmExportManyCsv_SelectSensor> myNewPicker() override;
    void myAfterAdd(frmExportManyCsv_SelectSensor &picker, qint32 row, clsExportType &type) override;
    void myAfterEdit(frmExportManyCsv_SelectSensor &picker, clsExportChild &child, clsExportType &type) override;
};
