#pragma once

// The broadcasts that drive both top-level windows at once: each calls the
// member of the same meaning on the main window, then, while it is open,
// on the custom-graph window. With nothing bound they do nothing, so the
// lower libraries can run without windows (tests, start-up).

#include <QString>
#include <QtGlobal>

class clsBusyWindow;

void gSetBusyMainWindow(clsBusyWindow *window);
void gSetBusyGraphWindow(clsBusyWindow *window);
clsBusyWindow *gBusyMainWindow();
clsBusyWindow *gBusyGraphWindow();

void gSetActiveModeAll(bool bIsActive);
void gProgStartAll();
void gProgSetMsgAAll(const QString &text);
void gProgSetMsgBAll(const QString &text);
void gProgStopAll();

// The main window's status-bar message and progress bar only.
void gMainSetStatusBarText(const QString &text);
void gMainProgBarStart(qint32 lngMaxCount);
void gMainProgBarSetPos(qint32 lngPos);
void gMainProgBarStop();
