#include "core/modFrmMain.h"

#include "core/clsBusyWindow.h"

namespace {

clsBusyWindow *g_main = nullptr;
clsBusyWindow *g_graph = nullptr;

template <typename F>
void myBoth(F call)
{
    if (g_main)
        call(g_main);
    if (g_graph)
        call(g_graph);
}

} // namespace

void gSetBusyMainWindow(clsBusyWindow *window) { g_main = window; }
void gSetBusyGraphWindow(clsBusyWindow *window) { g_graph = window; }
clsBusyWindow *gBusyMainWindow() { return g_main; }
clsBusyWindow *gBusyGraphWindow() { return g_graph; }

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
    if (g_main)
        g_main->mySetStatusBarText(text);
}

void gMainProgBarStart(qint32 lngMaxCount)
{
    if (g_main)
        g_main->myProgBarStart(lngMaxCount);
}

void gMainProgBarSetPos(qint32 lngPos)
{
    if (g_main)
        g_main->myProgBarSetPos(lngPos);
}

void gMainProgBarStop()
{
    if (g_main)
        g_main->myProgBarStop();
}
