#include "mainwindow/widgets/modDialogBindings.h"

#include "core/widgets/modFrmShow.h"
#include "customgraph/modRenameGraphTitles.h"
#include "export/widgets/modExportDialogs.h"
#include "graph/widgets/frmPrintGraph.h"
#include "import/widgets/modImportDialogs.h"
#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/extensometer_groundtilt/widgets/modExtensometerGroundTiltDialogs.h"
#include "sensors/rain_waterlevel/widgets/modRainWaterLevelDialogs.h"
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
    gRegisterExtensometerGroundTiltDialogs();
    gRegisterRainWaterLevelDialogs();
    gSetGraphTitleRenamer(&gRenameGraphTitles);
    gBindExportDialogs();
}
