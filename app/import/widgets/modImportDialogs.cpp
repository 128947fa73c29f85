#include "import/widgets/modImportDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "import/widgets/frmAutoDetail.h"
#include "import/widgets/frmAutoOption.h"
#include "import/widgets/frmImportCsvJitu.h"
#include "import/widgets/frmImportCsvNama.h"

void gBindImportDialogs()
{
    gSetAutoOptionFactory([](QWidget *owner) -> clsModalDialog * { return new frmAutoOption(owner); });
    gSetAutoDetailFactory([](QWidget *owner) -> clsModalDialog * { return new frmAutoDetail(owner); });
    gSetImportRawCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmImportCsvNama(owner); });
    gSetImportActualCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmImportCsvJitu(owner); });
}
