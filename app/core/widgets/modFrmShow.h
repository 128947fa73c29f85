#pragma once

// The dialog launcher: one procedure per dialog or window opened on behalf
// of other parts. A modal launch makes a new dialog object, hands it its
// arguments (gDlgArgs or its initialisation method), shows it modally over
// the owner, reads its result before destroying it and returns it. The
// launchers trap no errors of their own.
//
// The dialog's side: OK sets IsCancel to false and hides the dialog;
// Cancel sets it to true and hides it; a close the program did not request
// runs Cancel and is refused, so the results are always read from a hidden,
// live dialog.

#include "core/clsDlgArgs.h"

#include <QString>

#include <functional>

class QWidget;
class clsAlarmResetDialog;
class clsGraphFrame;
class clsModalDialog;

// The system's message box over `owner` (nullptr: the main window).
// lngBtn 0 gives one OK button, 4 Yes and No; intDefault 1 focuses the
// first button, 2 the second. True when it ended with the second button
// or the close box.
bool gShowMsgBox(QWidget *owner, const QString &strMsg, qint32 lngBtn, qint16 intDefault);

// The custom-graph window, one for the whole program, modeless and without
// owner: created on first use by the factory that the custom-graph module
// binds (nothing happens while none is bound); a minimised window is set to
// the normal state; then shown. Loaded while the window exists, visible or
// not.
using GraphMainFactory = std::function<QWidget *()>;
void gSetGraphMainFactory(GraphMainFactory factory);
void gShowGraphMain();
bool gIsGraphMainLoaded();

// The log window, one for the whole program, modeless and without owner:
// created on first use, else switched to the tab; brought to the front.
void gShowLog(const QString &tab);
bool gIsLogLoaded();

// The data-folder dialogs over the main window; their IsCancel.
bool gShowOptionDataDir();
bool gShowDataDirChange();

// ---- Dialogs of the libraries above this one ---------------------------------
// Each is bound by its own library (or by the main window at start-up): a
// factory that makes a new dialog owned by the given window, following the
// modal protocol (clsModalDialog: it copies its gDlgArgs fields when it is
// created, OK and Cancel only hide it). The launcher writes the arguments,
// has the dialog made, shows it modally and gives its IsCancel, read before
// the dialog is destroyed. While nothing is bound the launcher opens nothing
// and gives True (nothing done).
using ModalDialogFactory = std::function<clsModalDialog *(QWidget *owner)>;
// The print dialog's factory also hands the page to the new dialog
// (SetGraphObject).
using PrintGraphFactory = std::function<clsModalDialog *(QWidget *owner, clsGraphFrame &page)>;
void gSetImportRawCsvFactory(ModalDialogFactory factory);
void gSetImportActualCsvFactory(ModalDialogFactory factory);
void gSetAutoOptionFactory(ModalDialogFactory factory);
void gSetPrintGraphFactory(PrintGraphFactory factory);

// The raw-value import wizard over the main window: Arg1 the sensor ID,
// Arg2 the source ("SD" the SD-card import, "ANY" a raw CSV file).
bool gShowImportRawCsv(const QString &strSensorID, const QString &strSource);
// The actual-value import wizard over the main window: Arg1 the sensor ID.
bool gShowImportActualCsv(const QString &strSensorID);
// The automatic-import settings over the main window.
bool gShowAutoOption();
// The graph print dialog over `owner`, for the page.
bool gShowPrintGraph(QWidget *owner, clsGraphFrame &objGraphFrame);

// ---- Export, web, alarm, event and mail windows ----------------------------------
// Bound like the dialogs above; each launcher opens its dialog modally over
// the main window and gives its IsCancel (True, opening nothing, while
// unbound). The gIs...Bound queries tell the menus whether there is a
// window to open.
void gSetExportManyCsvFactory(ModalDialogFactory factory);
void gSetExportManyZelFactory(ModalDialogFactory factory);
void gSetExportManyTalvFactory(ModalDialogFactory factory);
void gSetWebOptionFactory(ModalDialogFactory factory);
void gSetAlarmOptionFactory(ModalDialogFactory factory);
void gSetAlarmValueFactory(ModalDialogFactory factory);
void gSetEventFactory(ModalDialogFactory factory);
void gSetMailAccountFactory(ModalDialogFactory factory);
void gSetMailSendedFactory(ModalDialogFactory factory);
// The recipient-group dialog's factory also prepares the new dialog
// (its InitDialog with the mode and the group ID).
using MailGroupFactory =
    std::function<clsModalDialog *(QWidget *owner, const QString &strMode, const QString &strGroupID)>;
void gSetMailGroupFactory(MailGroupFactory factory);
// The reset dialog derives from clsAlarmResetDialog, whose answers the
// launcher reads.
using AlarmResetFactory = std::function<clsAlarmResetDialog *(QWidget *owner)>;
void gSetAlarmResetFactory(AlarmResetFactory factory);

// True while a factory is bound.
bool gIsImportRawCsvBound();
bool gIsImportActualCsvBound();
bool gIsAutoOptionBound();
bool gIsPrintGraphBound();
bool gIsGraphMainBound();
bool gIsExportManyCsvBound();
bool gIsExportManyZelBound();
bool gIsExportManyTalvBound();
bool gIsWebOptionBound();
bool gIsAlarmOptionBound();
bool gIsAlarmValueBound();
bool gIsEventBound();
bool gIsMailAccountBound();
bool gIsMailGroupBound();
bool gIsMailSendedBound();
bool gIsAlarmResetBound();

// The multi-sensor CSV, ZEL and TALVEN export dialogs.
bool gShowExportManyCsv();
bool gShowExportManyZel();
bool gShowExportManyTalv();
// The web output settings.
bool gShowWebOption();
// The alarm settings, the monitored values and limits, the alarm events,
// the mail account and the sent mails.
bool gShowAlarmOption();
bool gShowAlarmValue();
bool gShowEvent();
bool gShowMailAccount();
bool gShowMailSended();
// The recipient groups: strMode "EDIT" edits the groups (strGroupID unused).
bool gShowMailGroup(const QString &strMode, const QString &strGroupID);
// The reset dialog: strMode "LEVEL" (the level wording of the current alarm
// mode) or "BAD_STATUS". After OK, lngSelectedLevel (1 = normal) and
// blnIsSpeedReset hold the answers; after Cancel they are left unchanged.
bool gShowAlarmReset(const QString &strMode, qint32 &lngSelectedLevel, bool &blnIsSpeedReset);
