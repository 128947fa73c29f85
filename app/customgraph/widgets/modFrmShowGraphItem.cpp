/*
 * Stores both IDs in the shared gDlgArgs before calling gShowModal, since the empty setup callback
 * passes nothing to the dialog, and returns its DlgReturn.
 */
#include "customgraph/widgets/modFrmShowGraphItem.h"

#include "core/clsDlgArgs.h"
#include "core/widgets/modFrmShowModal.h"
#include "customgraph/widgets/frmGraphItem.h"

qint32 gShowGraphItem(QWidget *owner, const QString &strFolderID, const QString &strGraphItemID)
{
    gDlgArgs.Arg1 = strFolderID;
    gDlgArgs.Arg2 = strGraphItemID;
    return gShowModal<frmGraphItem>(
        owner, [](frmGraphItem &) {}, [](frmGraphItem &d) { return d.DlgReturn(); }, qint32(0));
}
