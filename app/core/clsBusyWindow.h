#pragma once

// What long operations (imports, the alarm events, the web output) need of
// a top-level window while they run: active mode, the two-line progress
// box and, on the main window only, the status-bar message and the progress
// bar. The main window and the custom-graph window implement it and bind
// themselves through modFrmMain (gSetBusyMainWindow, gSetBusyGraphWindow).

#include <QString>
#include <QtGlobal>

class clsBusyWindow
{
public:
    virtual ~clsBusyWindow() = default;

    virtual void mySetActiveMode(bool bIsActive) = 0;
    virtual void myProgStart() = 0;
    virtual void myProgSetMsgA(const QString &text) = 0;
    virtual void myProgSetMsgB(const QString &text) = 0;
    virtual void myProgStop() = 0;

    // The main window's status-bar message panel and progress bar
    // (mProgBar); the custom-graph window ignores them.
    virtual void mySetStatusBarText(const QString &text) { Q_UNUSED(text); }
    virtual void myProgBarStart(qint32 lngMaxCount) { Q_UNUSED(lngMaxCount); }
    virtual void myProgBarSetPos(qint32 lngPos) { Q_UNUSED(lngPos); }
    virtual void myProgBarStop() {}
};
