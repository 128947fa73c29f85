#pragma once

// The export of many sensors to TALVEN files: the export frame on the
// TALVEN profiles, without add many and the header and date-time options.
// Each output file is one row, or two for a two-way file (X and Y sensor);
// either row acts on the file. The editor changes a file in place.

#include "export/widgets/clsExportDialogFrame.h"

class frmExportManyTalv : public clsExportDialogFrame
{
    Q_OBJECT
public:
    explicit frmExportManyTalv(QWidget *parent = nullptr);

protected:
    std::unique_ptr<clsExportItem> myRunNewEditor() override;
    bool myRunEditor(clsExportItem &item) override;
};
