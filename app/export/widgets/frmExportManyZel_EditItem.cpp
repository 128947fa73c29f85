/*
 * Adapts the CSV editor to ZEL by supplying the ZEL picker and copying the sensor code from it
 * into the export type after an add or an edit. Both hooks cast the picker to the ZEL class, so
 * they depend on what myNewPicker creates.
 */
#include "export/widgets/frmExportManyZel_EditItem.h"

#include "export/clsExportChild.h"
#include "export/clsExportType.h"
#include "export/widgets/frmExportManyZel_SelectSensor.h"
#include "model/clsSensor.h"

frmExportManyZel_EditItem::frmExportManyZel_EditItem(QWidget *parent) : frmExportManyCsv_EditItem(parent, true)
{
    setObjectName(QStringLiteral("frmExportManyZel_EditItem"));
}

void frmExportManyZel_EditItem::InitDialog(const clsExportItem *item)
{
    frmExportManyCsv_EditItem::InitDialog(item, false);
}

std::unique_ptr<frmExportManyCsv_SelectSensor> frmExportManyZel_EditItem::myNewPicker()
{
    return std::make_unique<frmExportManyZel_SelectSensor>(this);
}

void frmExportManyZel_EditItem::myAfterAdd(frmExportManyCsv_SelectSensor &picker, qint32 row, clsExportType &type)
{
    type.setZelSensorNum(static_cast<frmExportManyZel_SelectSensor &>(picker).GetZelSensorNum(row));
}

void frmExportManyZel_EditItem::myAfterEdit(frmExportManyCsv_SelectSensor &picker, clsExportChild &child,
                                            clsExportType &type)
{
    // For other sensors the picker does not load the type's code into its combo, so the entry
    // shown there must not be stored.
    if (clsExportType::IsZelSensorNumChosen(child.Sensor()))
        type.setZelSensorNum(static_cast<frmExportManyZel_SelectSensor &>(picker).ZelSensorNum());
}
