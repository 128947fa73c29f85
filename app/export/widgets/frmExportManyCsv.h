#pragma once

// The export of many sensors' data types to CSV text files, on the export
// dialog frame.

#include "export/widgets/clsExportDialogFrame.h"

class frmExportManyCsv : public clsExportDialogFrame
{
    Q_OBJECT
public:
    explicit frmExportManyCsv(QWidget *parent = nullptr);
};
