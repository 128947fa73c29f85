/*
 * Connects the program's dialogs to the code that opens them, by running each area's bind or
 * register function and handing over small factories and queries. Callers can then ask for a
 * dialog without knowing its class. It has to run before the first of these dialogs is requested.
 */
#include "mainwindow/widgets/modDialogBindings.h"

#include "alarm/widgets/modAlarmDialogs.h"
#include "core/widgets/modFrmShow.h"
#include "customgraph/widgets/frmGraphMain.h"
#include "events/widgets/modEventDialogs.h"
#include "export/widgets/modExportDialogs.h"
#include "graph/widgets/frmPrintGraph.h"
#include "import/widgets/modImportDialogs.h"
#include "mail/widgets/modMailDialogs.h"
#include "mainwindow/modListColumnWidths.h"
#include "mainwindow/modStartUp.h"
#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/extensometer_groundtilt/widgets/modExtensometerGroundTiltDialogs.h"
#include "sensors/gauge_flow/widgets/modGaugeFlowDialogs.h"
#include "sensors/rain_waterlevel/widgets/modRainWaterLevelDialogs.h"
#include "sensors/soilmoisture_generic/widgets/modSoilMoistureGenericDialogs.h"
#include "sensors/temperature/widgets/modTemperatureDialogs.h"
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"
#include "web/modWebSetting.h"
#include "web/widgets/modWebDialogs.h"

void gBindAllDialogs()
{
    gBindImportDialogs(gSensorListWidths);
    gBindAlarmDialogs();
    gSetPrintGraphFactory([](QWidget *owner, clsGraphFrame &page) -> clsModalDialog * {
        auto *dialog = new frmPrintGraph(owner);
        // The dialog gets the address of the caller's page, not a copy, so the page must outlive
        // the dialog.
        dialog->SetGraphObject(&page);
        return dialog;
    });
    gRegisterTiltPipeStrainDialogs();
    gRegisterExtensometerGroundTiltDialogs();
    gRegisterRainWaterLevelDialogs();
    gRegisterTemperatureDialogs();
    gRegisterGaugeFlowDialogs();
    gRegisterSoilMoistureGenericDialogs();
    gBindExportDialogs();
    gBindWebDialogs([] { return gIsDebugMode; });
    gBindEventDialogs();
    // The function reads the flag each time it is called, so a change made in the options dialog
    // counts without binding again.
    gSetDeviceEventsHidden([] { return gIsWebOutput; });
    gBindMailDialogs();
    gSetGraphMainFactory([] { return new frmGraphMain(); });
}
