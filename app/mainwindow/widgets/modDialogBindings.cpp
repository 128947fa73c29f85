#include "mainwindow/widgets/modDialogBindings.h"

#include "core/widgets/modFrmShow.h"
#include "customgraph/modRenameGraphTitles.h"
#include "customgraph/widgets/frmGraphMain.h"
#include "graph/widgets/frmPrintGraph.h"
#include "import/widgets/modImportDialogs.h"
#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"

void gBindAllDialogs()
{
    gBindImportDialogs();
    gSetPrintGraphFactory([](QWidget *owner, clsGraphFrame &page) -> clsModalDialog * {
        auto *dialog = new frmPrintGraph(owner);
        dialog->SetGraphObject(&page);
        return dialog;
    });
    gRegisterTiltPipeStrainDialogs();
    gSetGraphTitleRenamer(&gRenameGraphTitles);
    gSetGraphMainFactory([] { return new frmGraphMain(); });
}
