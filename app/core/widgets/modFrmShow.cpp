/*
 * Opens dialogs and windows for callers that need not know the classes behind them. Some dialogs
 * are built here by class, others by factories bound beforehand and kept in file-level variables;
 * a modal launch with no factory bound returns true and opens nothing. Modal launches go through
 * gShowModal or gShowModalDialog, which block until the dialog closes and then give its IsCancel,
 * so true means cancelled. The log and graph windows are modeless instead: each is held in a
 * QPointer and reused while it exists.
 */
#include "core/widgets/modFrmShow.h"

#include "core/widgets/clsAlarmResetDialog.h"
#include "core/widgets/clsModalDialog.h"
#include "core/widgets/frmDataDirChange.h"
#include "core/widgets/frmLog.h"
#include "core/widgets/frmMsgBox.h"
#include "core/widgets/frmOptionDataDir.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainForm.h"

#include <QPointer>
#include <QWidget>

namespace {

// QPointer turns null by itself when the window is destroyed, so the next show builds a new one
// and the loaded queries answer false without any bookkeeping.
QPointer<frmLog> s_log;
QPointer<QWidget> s_graphMain;
GraphMainFactory s_graphMainFactory;

} // namespace

bool gShowMsgBox(QWidget *owner, const QString &strMsg, qint32 lngBtn, qint16 intDefault)
{
    // The lambda may capture the arguments by reference because the launch runs to its end before
    // this returns. The last argument, true, is the answer when the box is destroyed with its
    // owner while open, so that counts as a cancel.
    return gShowModal<frmMsgBox>(
        owner, [&](frmMsgBox &d) { d.InitDlg(strMsg, lngBtn, intDefault); },
        [](frmMsgBox &d) { return d.IsCancel(); }, true);
}

void gSetGraphMainFactory(GraphMainFactory factory)
{
    // A window already created stays as it is; the new factory is used when the next one has to be
    // made.
    s_graphMainFactory = std::move(factory);
}

void gShowGraphMain()
{
    if (!s_graphMain) {
        if (!s_graphMainFactory)
            return;
        // A factory that gives nullptr leaves the pointer null, so the next call tries again.
        s_graphMain = s_graphMainFactory();
        if (!s_graphMain)
            return;
    } else if (s_graphMain->isMinimized()) {
        // show() alone would leave a minimised window minimised. Qt::WindowNoState also clears a
        // maximised state; a window that is not minimised keeps its state.
        s_graphMain->setWindowState(Qt::WindowNoState);
    }
    s_graphMain->show();
}

bool gIsGraphMainLoaded()
{
    return !s_graphMain.isNull();
}

void gShowLog(const QString &tab)
{
    // Existing is not enough: a log window that reports itself as not loaded is passed over, and
    // s_log moves on to a new one.
    if (s_log && s_log->IsLoaded()) {
        s_log->UpdateLog(tab);
    } else {
        s_log = new frmLog();
        // Filled before show(), so the window first appears with the requested tab.
        s_log->UpdateLog(tab);
        s_log->show();
    }
    s_log->raise();
    s_log->activateWindow();
}

bool gIsLogLoaded()
{
    return s_log && s_log->IsLoaded();
}

bool gShowOptionDataDir()
{
    // Needs no initialisation step, so the init lambda is empty; the constructor gets just the
    // owner.
    return gShowModal<frmOptionDataDir>(
        nullptr, [](frmOptionDataDir &) {}, [](frmOptionDataDir &d) { return d.IsCancel(); }, true);
}

bool gShowDataDirChange()
{
    return gShowModal<frmDataDirChange>(
        nullptr, [](frmDataDirChange &) {}, [](frmDataDirChange &d) { return d.IsCancel(); }, true);
}

// ---- Dialogs of the libraries above ------------------------------------------------

namespace {

ModalDialogFactory s_importRawCsv;
ModalDialogFactory s_importActualCsv;
ModalDialogFactory s_autoOption;
PrintGraphFactory s_printGraph;
ModalDialogFactory s_exportManyCsv;
ModalDialogFactory s_exportManyZel;
ModalDialogFactory s_exportManyTalv;
ModalDialogFactory s_webOption;
ModalDialogFactory s_alarmOption;
ModalDialogFactory s_alarmValue;
ModalDialogFactory s_event;
ModalDialogFactory s_mailAccount;
ModalDialogFactory s_mailSended;
MailGroupFactory s_mailGroup;
AlarmResetFactory s_alarmReset;

// Shared launch for the factories that take the owner alone. Init is empty because the arguments,
// where there are any, already lie in gDlgArgs before the factory runs. The factory is taken by
// reference and used until the dialog closes.
bool myShowBound(QWidget *owner, const ModalDialogFactory &factory)
{
    if (!factory)
        return true;
    return gShowModalDialog(
        owner, [&](QWidget *parent) { return factory(parent); }, [](clsModalDialog &) {},
        [](clsModalDialog &d) { return d.IsCancel(); }, true);
}

} // namespace

void gSetImportRawCsvFactory(ModalDialogFactory factory)
{
    s_importRawCsv = std::move(factory);
}

void gSetImportActualCsvFactory(ModalDialogFactory factory)
{
    s_importActualCsv = std::move(factory);
}

void gSetAutoOptionFactory(ModalDialogFactory factory)
{
    s_autoOption = std::move(factory);
}

void gSetPrintGraphFactory(PrintGraphFactory factory)
{
    s_printGraph = std::move(factory);
}

bool gShowImportRawCsv(const QString &strSensorID, const QString &strSource)
{
    // Must be written before the launch, since the dialog copies its arguments while it is being
    // created; later changes would not reach it.
    gDlgArgs.Arg1 = strSensorID;
    gDlgArgs.Arg2 = strSource;
    return myShowBound(nullptr, s_importRawCsv);
}

bool gShowImportActualCsv(const QString &strSensorID)
{
    // Arg2 is not written here and keeps whatever an earlier launch left in it.
    gDlgArgs.Arg1 = strSensorID;
    return myShowBound(nullptr, s_importActualCsv);
}

bool gShowAutoOption()
{
    return myShowBound(nullptr, s_autoOption);
}

bool gShowPrintGraph(QWidget *owner, clsGraphFrame &objGraphFrame)
{
    // Checked here rather than in myShowBound, because this factory takes the page as a second
    // argument. The page is passed by reference and must outlive the launch.
    if (!s_printGraph)
        return true;
    return gShowModalDialog(
        owner, [&](QWidget *parent) { return s_printGraph(parent, objGraphFrame); },
        [](clsModalDialog &) {}, [](clsModalDialog &d) { return d.IsCancel(); }, true);
}

void gSetExportManyCsvFactory(ModalDialogFactory factory)
{
    s_exportManyCsv = std::move(factory);
}

void gSetExportManyZelFactory(ModalDialogFactory factory)
{
    s_exportManyZel = std::move(factory);
}

void gSetExportManyTalvFactory(ModalDialogFactory factory)
{
    s_exportManyTalv = std::move(factory);
}

void gSetWebOptionFactory(ModalDialogFactory factory)
{
    s_webOption = std::move(factory);
}

void gSetAlarmOptionFactory(ModalDialogFactory factory)
{
    s_alarmOption = std::move(factory);
}

void gSetAlarmValueFactory(ModalDialogFactory factory)
{
    s_alarmValue = std::move(factory);
}

void gSetEventFactory(ModalDialogFactory factory)
{
    s_event = std::move(factory);
}

void gSetMailAccountFactory(ModalDialogFactory factory)
{
    s_mailAccount = std::move(factory);
}

void gSetMailSendedFactory(ModalDialogFactory factory)
{
    s_mailSended = std::move(factory);
}

void gSetMailGroupFactory(MailGroupFactory factory)
{
    s_mailGroup = std::move(factory);
}

void gSetAlarmResetFactory(AlarmResetFactory factory)
{
    s_alarmReset = std::move(factory);
}

// An empty std::function converts to false, so setting an empty factory unbinds the dialog and its
// query answers false again.
bool gIsImportRawCsvBound() { return bool(s_importRawCsv); }
bool gIsImportActualCsvBound() { return bool(s_importActualCsv); }
bool gIsAutoOptionBound() { return bool(s_autoOption); }
bool gIsPrintGraphBound() { return bool(s_printGraph); }
bool gIsGraphMainBound() { return bool(s_graphMainFactory); }
bool gIsExportManyCsvBound() { return bool(s_exportManyCsv); }
bool gIsExportManyZelBound() { return bool(s_exportManyZel); }
bool gIsExportManyTalvBound() { return bool(s_exportManyTalv); }
bool gIsWebOptionBound() { return bool(s_webOption); }
bool gIsAlarmOptionBound() { return bool(s_alarmOption); }
bool gIsAlarmValueBound() { return bool(s_alarmValue); }
bool gIsEventBound() { return bool(s_event); }
bool gIsMailAccountBound() { return bool(s_mailAccount); }
bool gIsMailGroupBound() { return bool(s_mailGroup); }
bool gIsMailSendedBound() { return bool(s_mailSended); }
bool gIsAlarmResetBound() { return bool(s_alarmReset); }

bool gShowExportManyCsv()
{
    return myShowBound(nullptr, s_exportManyCsv);
}

bool gShowExportManyZel()
{
    return myShowBound(nullptr, s_exportManyZel);
}

bool gShowExportManyTalv()
{
    return myShowBound(nullptr, s_exportManyTalv);
}

bool gShowWebOption()
{
    return myShowBound(nullptr, s_webOption);
}

bool gShowAlarmOption()
{
    return myShowBound(nullptr, s_alarmOption);
}

bool gShowAlarmValue()
{
    return myShowBound(nullptr, s_alarmValue);
}

bool gShowEvent()
{
    return myShowBound(nullptr, s_event);
}

bool gShowMailAccount()
{
    return myShowBound(nullptr, s_mailAccount);
}

bool gShowMailSended()
{
    return myShowBound(nullptr, s_mailSended);
}

bool gShowMailGroup(const QString &strMode, const QString &strGroupID)
{
    // Same pattern as the print dialog: mode and group ID go straight to the factory instead of
    // through gDlgArgs, so the init step has nothing left to do.
    if (!s_mailGroup)
        return true;
    return gShowModalDialog(
        nullptr, [&](QWidget *parent) { return s_mailGroup(parent, strMode, strGroupID); },
        [](clsModalDialog &) {}, [](clsModalDialog &d) { return d.IsCancel(); }, true);
}

// Works on clsAlarmResetDialog rather than the plain modal base, because the answers are read
// through its accessors. They are copied into the caller's variables while the hidden dialog still
// exists; if it is destroyed while open, the read step does not run, the variables keep their
// values and the result is true.
bool gShowAlarmReset(const QString &strMode, qint32 &lngSelectedLevel, bool &blnIsSpeedReset)
{
    if (!s_alarmReset)
        return true;
    return gShowModalDialog(
        nullptr, [](QWidget *parent) { return s_alarmReset(parent); },
        [&](clsAlarmResetDialog &d) { d.InitDialog(strMode); },
        [&](clsAlarmResetDialog &d) {
            // Leaving before the assignments is what keeps the caller's values untouched after
            // Cancel.
            if (d.IsCancel())
                return true;
            lngSelectedLevel = d.SelectedLevel();
            blnIsSpeedReset = d.IsSpeedReset();
            return false;
        },
        true);
}
