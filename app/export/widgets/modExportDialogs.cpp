/*
 * Registers one factory for each of three export dialogs, returning them as clsModalDialog; a
 * launcher can use these factories once gBindExportDialogs has run.
 */
#include "export/widgets/modExportDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "export/widgets/frmExportManyCsv.h"
#include "export/widgets/frmExportManyTalv.h"
#include "export/widgets/frmExportManyZel.h"

void gBindExportDialogs()
{
    gSetExportManyCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmExportManyCsv(owner); });
    gSetExportManyZelFactory([](QWidget *owner) -> clsModalDialog * { return new frmExportManyZel(owner); });
    gSetExportManyTalvFactory([](QWidget *owner) -> clsModalDialog * { return new frmExportManyTalv(owner); });
}
