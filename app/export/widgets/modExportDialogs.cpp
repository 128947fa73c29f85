#include "export/widgets/modExportDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "export/widgets/frmExportManyCsv.h"

void gBindExportDialogs()
{
    gSetExportManyCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmExportManyCsv(owner); });
}
