/*
 * Runs frmOption through gShowModal without an owner and answers with its IsCancel, so true means
 * cancelled.
 */
#include "customgraph/widgets/modFrmShowOption.h"

#include "core/widgets/modFrmShowModal.h"
#include "customgraph/widgets/frmOption.h"

bool gShowOption()
{
    return gShowModal<frmOption>(
        nullptr, [](frmOption &) {}, [](frmOption &d) { return d.IsCancel(); }, true);
}
