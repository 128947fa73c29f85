/*
 * Opens two modal dialogs through gShowModal, which takes one function to set the dialog up and
 * one to read its result. The folder dialog gets its input from the shared gDlgArgs, the
 * extraction dialog directly through its interval box.
 */
#include "model/widgets/modFrmShowModel.h"

#include "core/clsDlgArgs.h"
#include "core/widgets/modFrmShowModal.h"
#include "model/clsExtractData.h"
#include "model/widgets/clsIntervalBox.h"
#include "model/widgets/frmExtract.h"
#include "model/widgets/frmFolder.h"

bool gShowFolder(QWidget *owner, const QString &strFolderID, const QString &strList)
{
    // The setup function below is empty, so both arguments must be in gDlgArgs before the launch.
    gDlgArgs.Arg1 = strFolderID;
    gDlgArgs.Arg2 = strList;
    return gShowModal<frmFolder>(
        owner, [](frmFolder &) {}, [](frmFolder &d) { return d.IsCancel(); }, true);
}

bool gShowExtract(QWidget *owner, clsExtractData &objExtract)
{
    const auto init = [&](frmExtract &d) { d.IntervalBox()->ReadExtractSetting(objExtract); };
    const auto read = [&](frmExtract &d) {
        if (d.IsCancel())
            return true;
        d.IntervalBox()->WriteExtractSetting(objExtract);
        return false;
    };
    return gShowModal<frmExtract>(owner, init, read, true);
}
