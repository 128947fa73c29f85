/*
 * Runs the TALVEN editor for the export frame. A new item is made inside the editor and moved out
 * after OK, while an existing item is handed in by reference and changed in place, so the frame
 * only learns whether the edit was accepted.
 */
#include "export/widgets/frmExportManyTalv.h"

#include "export/clsExportItem.h"
#include "export/clsExport_Talv.h"
#include "export/widgets/frmExportManyTalv_EditItem.h"

frmExportManyTalv::frmExportManyTalv(QWidget *parent)
    : clsExportDialogFrame(parent,
                           Frame{2, QStringLiteral("TALVENファイル形式でエクスポート"), 1070300, QString(), false, true,
                                 ListKind::Talven, false, true},
                           std::make_unique<clsExport_Talv>())
{
    setObjectName(QStringLiteral("frmExportManyTalv"));
    myLoad();
}

std::unique_ptr<clsExportItem> frmExportManyTalv::myRunNewEditor()
{
    frmExportManyTalv_EditItem editor(this);
    editor.InitDialog(nullptr, IsUseSensorOption());
    editor.exec();
    // The item must be moved out here, because the editor and whatever it still owns end with this
    // scope.
    return editor.IsCancel() ? nullptr : editor.TakeItem();
}

bool frmExportManyTalv::myRunEditor(clsExportItem &item)
{
    frmExportManyTalv_EditItem editor(this);
    editor.InitDialog(&item, IsUseSensorOption());
    editor.exec();
    return !editor.IsCancel();
}
