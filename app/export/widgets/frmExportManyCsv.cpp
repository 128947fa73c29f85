/*
 * Sets up the shared export dialog frame for CSV, handing it a new clsExport_Csv, and loads once
 * the object name is set.
 */
#include "export/widgets/frmExportManyCsv.h"

#include "export/clsExport_Csv.h"

frmExportManyCsv::frmExportManyCsv(QWidget *parent)
    : clsExportDialogFrame(parent,
                           Frame{0, QStringLiteral("CSVテキストファイル形式でエクスポート"), 1070100, QStringLiteral("csv"),
                                 true, true},
                           std::make_unique<clsExport_Csv>())
{
    setObjectName(QStringLiteral("frmExportManyCsv"));
    myLoad();
}
