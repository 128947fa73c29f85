/*
 * Plugs the ZEL picker and editor into the export frame. The frame obtains both through the
 * overrides here, and the sensor code chosen in the picker is copied into the type that was added.
 */
#include "export/widgets/frmExportManyZel.h"

#include "export/clsExportItem.h"
#include "export/clsExportType.h"
#include "export/clsExport_Zel.h"
#include "export/widgets/frmExportManyZel_EditItem.h"
#include "export/widgets/frmExportManyZel_SelectSensor.h"

frmExportManyZel::frmExportManyZel(QWidget *parent)
    : clsExportDialogFrame(parent,
                           Frame{1, QStringLiteral("ZELファイル形式でエクスポート"), 1070200, QStringLiteral("zel"), false, false,
                                 ListKind::Zel, true, false},
                           std::make_unique<clsExport_Zel>())
{
    setObjectName(QStringLiteral("frmExportManyZel"));
    myLoad();
}

std::unique_ptr<frmExportManyCsv_SelectSensor> frmExportManyZel::myNewPicker()
{
    return std::make_unique<frmExportManyZel_SelectSensor>(this);
}

std::unique_ptr<clsExportItem> frmExportManyZel::myRunNewEditor()
{
    frmExportManyZel_EditItem editor(this);
    editor.InitDialog(nullptr);
    editor.exec();
    return editor.IsCancel() ? nullptr : editor.TakeItem();
}

bool frmExportManyZel::myRunEditor(clsExportItem &item)
{
    frmExportManyZel_EditItem editor(this);
    editor.InitDialog(&item);
    editor.exec();
    if (editor.IsCancel())
        return false;
    // The editor receives the item as const, so an accepted edit has to be carried over to the
    // caller's item here. After a cancel that item is unchanged.
    editor.GetItem()->Copy(item);
    return true;
}

void frmExportManyZel::myAfterAddSingle(frmExportManyCsv_SelectSensor &picker, qint32 row, clsExportType &type)
{
    // The cast relies on myNewPicker making this class; changing the picker there means changing
    // this line too.
    type.setZelSensorNum(static_cast<frmExportManyZel_SelectSensor &>(picker).GetZelSensorNum(row));
}
