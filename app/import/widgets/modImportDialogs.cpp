#include "import/widgets/modImportDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "import/widgets/frmAutoDetail.h"
#include "import/widgets/frmAutoOption.h"

void gBindImportDialogs()
{
    gSetAutoOptionFactory([](QWidget *owner) -> clsModalDialog * { return new frmAutoOption(owner); });
    gSetAutoDetailFactory([](QWidget *owner) -> clsModalDialog * { return new frmAutoDetail(owner); });
}
