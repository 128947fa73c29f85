#include "import/widgets/modImportDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "import/widgets/frmAutoDetail.h"
#include "import/widgets/frmAutoOption.h"
#include "import/widgets/frmImportCsvJitu.h"
#include "import/widgets/frmImportCsvNama.h"

void gBindImportDialogs(std::function<SensorListWidths()> sensorListWidths)
{
    gSetAutoOptionFactory([widths = std::move(sensorListWidths)](QWidget *owner) -> clsModalDialog * {
        return new frmAutoOption(owner, widths ? widths() : SensorListWidths());
    });
    gSetAutoDetailFactory([](QWidget *owner) -> clsModalDialog * { return new frmAutoDetail(owner); });
    gSetImportRawCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmImportCsvNama(owner); });
    gSetImportActualCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmImportCsvJitu(owner); });
}
