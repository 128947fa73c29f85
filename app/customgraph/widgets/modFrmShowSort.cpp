/*
 * Stores the kind in gDlgArgs.Arg1 before the dialog is made, because frmSort reads it in its
 * constructor.
 */
#include "customgraph/widgets/modFrmShowSort.h"

#include "core/clsDlgArgs.h"
#include "core/widgets/modFrmShowModal.h"
#include "customgraph/widgets/frmSort.h"

void gShowSort(QWidget *owner, const QString &strKind)
{
    gDlgArgs.Arg1 = strKind;
    gShowModal<frmSort>(
        owner, [](frmSort &) {}, [](frmSort &) { return 0; }, 0);
}
