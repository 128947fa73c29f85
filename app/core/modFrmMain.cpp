/*
 * Forwards busy, progress and status calls to the windows registered through the two setters. The
 * broadcasts go through myBoth to the pair, while the status bar and progress bar calls go to the
 * main window alone.
 */
#include "core/modFrmMain.h"

#include "core/clsBusyWindow.h"
#include "core/clsWindowPair.h"

namespace {

// The one piece of state here; the setters replace its pointers and every call below reads them
// anew.
clsWindowPair<clsBusyWindow> g_windows;

template <typename F>
void myBoth(F call)
{
    g_windows.ForBoth(call);
}

} // namespace

void gSetBusyMainWindow(clsBusyWindow *window) { g_windows.setMain(window); }
void gSetBusyGraphWindow(clsBusyWindow *window) { g_windows.setGraph(window); }
clsBusyWindow *gBusyMainWindow() { return g_windows.Main(); }
clsBusyWindow *gBusyGraphWindow() { return g_windows.Graph(); }

void gSetActiveModeAll(bool bIsActive)
{
    myBoth([&](clsBusyWindow *w) { w->mySetActiveMode(bIsActive); });
}

void gProgStartAll()
{
    myBoth([](clsBusyWindow *w) { w->myProgStart(); });
}

void gProgSetMsgAAll(const QString &text)
{
    myBoth([&](clsBusyWindow *w) { w->myProgSetMsgA(text); });
}

void gProgSetMsgBAll(const QString &text)
{
    myBoth([&](clsBusyWindow *w) { w->myProgSetMsgB(text); });
}

void gProgStopAll()
{
    myBoth([](clsBusyWindow *w) { w->myProgStop(); });
}

void gMainSetStatusBarText(const QString &text)
{
    // Without a main window the text is dropped, not kept for later; the progress bar calls below
    // do the same.
    if (g_windows.Main())
        g_windows.Main()->mySetStatusBarText(text);
}

void gMainProgBarStart(qint32 lngMaxCount)
{
    if (g_windows.Main())
        g_windows.Main()->myProgBarStart(lngMaxCount);
}

void gMainProgBarSetPos(qint32 lngPos)
{
    if (g_windows.Main())
        g_windows.Main()->myProgBarSetPos(lngPos);
}

void gMainProgBarStop()
{
    if (g_windows.Main())
        g_windows.Main()->myProgBarStop();
}
