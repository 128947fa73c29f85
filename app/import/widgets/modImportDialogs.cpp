/*
 * Registers the functions that create the import dialogs, and opens the detail dialog with its
 * arguments passed through gDlgArgs.
 */
#include "import/widgets/modImportDialogs.h"

#include "core/clsDlgArgs.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modFrmShowModal.h"
#include "import/widgets/frmAutoDetail.h"
#include "import/widgets/frmAutoOption.h"
#include "import/widgets/frmImportCsvJitu.h"
#include "import/widgets/frmImportCsvNama.h"

void gBindImportDialogs(std::function<SensorListWidths()> sensorListWidths)
{
    // The function is kept and called on each opening, so the dialog gets the widths of that
    // moment; an empty function gives default widths.
    gSetAutoOptionFactory([widths = std::move(sensorListWidths)](QWidget *owner) -> clsModalDialog * {
        return new frmAutoOption(owner, widths ? widths() : SensorListWidths());
    });
    gSetImportRawCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmImportCsvNama(owner); });
    gSetImportActualCsvFactory([](QWidget *owner) -> clsModalDialog * { return new frmImportCsvJitu(owner); });
}

bool gShowAutoDetail(QWidget *owner, const QString &strSensorID, const QString &strFolder1,
                     const QString &strFolder2, const QString &strFolder3, const QString &strFolder4)
{
    // gDlgArgs is shared between dialogs, so all five arguments are set right before the dialog is
    // opened.
    gDlgArgs.Arg1 = strSensorID;
    gDlgArgs.Arg2 = strFolder1;
    gDlgArgs.Arg3 = strFolder2;
    gDlgArgs.Arg4 = strFolder3;
    gDlgArgs.Arg5 = strFolder4;
    return gShowModal<frmAutoDetail>(
        owner, [](clsModalDialog &) {}, [](clsModalDialog &d) { return d.IsCancel(); }, true);
}
