#pragma once

// What the menus', pop-ups' and toolbar's commands may ask of the main
// window and have it do: besides the busy state (clsBusyWindow) and the
// settings host (clsMainWindowHost: the tree's selection, the sensor tab,
// the list mode and the auto mode), the selection of the list and the
// sensor tabs, the view's refresh after a command changed the register,
// the data or the settings, and the few things a command does on the
// window's panes. The commands reach no control of the window.

#include "core/clsBusyWindow.h"
#include "core/clsMainWindowHost.h"

#include <QImage>
#include <QString>

class QWidget;
class clsAutoChain;
class clsGraphFrame;
class clsSensor;

class clsMainCommandHost : public clsBusyWindow, public clsMainWindowHost
{
public:
    // The window the commands' dialogs and messages stand over.
    virtual QWidget *CommandOwner() = 0;

    // ---- Selection ---------------------------------------------------------
    // What the control with the focus has selected: the tree node's tag,
    // "ITEM_LVIEW_SENSOR" for a selected list row, "ITEM_DATACELL",
    // "ITEM_SENSORMEMO", or "".
    virtual QString myGetSelectedItem() const = 0;
    // The list's key of the selected row ("" when none).
    virtual QString SelectedListKey() const = 0;
    // The kind (its tag's first letter, "G" for a graph) and type number
    // of a sensor tab.
    virtual QString GetTabKind(qint16 intIndex) const = 0;
    virtual qint32 GetTabTypeNum(qint16 intIndex) const = 0;

    // ---- View refresh ------------------------------------------------------
    // The right pane built anew, or refreshed.
    virtual void RightPainInit() = 0;
    virtual void RightPainRefresh() = 0;
    // The tree rebuilt (selection kept by key), or its texts and icons.
    virtual void myBuildSensorTree() = 0;
    virtual void myRefreshSensorTree() = 0;
    // After new data arrived: the sensor page reloads, a list refreshes.
    virtual void myAfterNewData() = 0;
    // The shown sensor page after its sensor's settings changed, and its
    // tabs laid out anew.
    virtual void myDataViewRefresh(clsSensor &objSensor) = 0;
    virtual void mySetSensorTabs(const clsSensor &objSensor) = 0;
    virtual void myApplyWebServiceMode(bool bIsWebServiceMode) = 0;
    // The window comes back to the front.
    virtual void myBringToFront() = 0;
    // The window's own enabling of the File, list-output and Edit menus'
    // items when they open.
    virtual void mnuFile_Click() = 0;
    virtual void mnuFileOutput_Click() = 0;
    virtual void mnuEdit_Click() = 0;

    // ---- Busy state --------------------------------------------------------
    // Pending events processed at most every 50 ms; never from inside
    // another such yield.
    virtual void myYield() = 0;
    // A chain after an import (its alarm pass, saves and the views'
    // refresh) runs between these: a close asked for meanwhile waits for
    // its end, so that the window outlives it.
    virtual void myBeginChain() = 0;
    virtual void myEndChain() = 0;
    virtual bool myInfoBarIsFlash() const = 0;

    // ---- What commands do on the window --------------------------------------
    virtual clsAutoChain &AutoChain() = 0;
    // The sensor page's graphs, as the print dialog takes them.
    virtual clsGraphFrame &GraphFrame() = 0;
    // The Auto menu's run-now chain after its question was answered Yes.
    virtual void myAutoExecNow() = 0;
    // The list written to a file the user names (the name suggested).
    virtual void myListOutputCommand(const QString &strSuggestedName) = 0;
    // The graph page's time-axis scroll, its fit and its picture.
    virtual void myGraphXScroll(const QString &strDest) = 0;
    virtual void myGraphFit(const QString &strAxis) = 0;
    virtual QImage myGraphImage() const = 0;
    // The grid's search for the next gap of more than `span` minutes; the
    // grid takes the focus.
    virtual void myGridFindSpanLimit(qint32 span) = 0;
    // The memo box lets go of the sensor's memo file (before the sensor is
    // deleted).
    virtual void myReleaseSensorMemo(const clsSensor &objSensor) = 0;
    // Closes the window as the File menu's exit does.
    virtual void myCloseWindow() = 0;
};
