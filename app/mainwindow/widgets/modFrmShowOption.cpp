/*
 * Runs the Options dialog modally, with nothing to prepare, and returns its cancel state.
 */
#include "mainwindow/widgets/modFrmShowOption.h"

#include "core/widgets/modFrmShowModal.h"
#include "mainwindow/widgets/frmOption.h"

bool gShowOption()
{
    return gShowModal<frmOption>(
        nullptr, [](frmOption &) {}, [](frmOption &d) { return d.IsCancel(); }, true);
}
