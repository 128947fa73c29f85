#pragma once

// The alarm info bar of both top-level windows: the text composed from the
// alarm state, and the broadcasts that show, set and flash it on the main
// window and, while it is open, on the custom-graph window. Each window
// implements clsInfoBarWindow and binds itself at load (nullptr at unload);
// with nothing bound the broadcasts only change the alarm state.

#include <QString>

class clsInfoBarWindow
{
public:
    virtual ~clsInfoBarWindow() = default;
    virtual void myInfoBarVisible(bool bIsVisible) = 0;
    virtual void myInfoBarSetMsg(const QString &text) = 0;
    virtual QString myInfoBarGetMsg() const = 0;
    virtual void myInfoBarFlashStart(const QString &text) = 0;
    virtual void myInfoBarFlashStop() = 0;
    virtual bool myInfoBarIsFlash() const = 0;
};

void gSetInfoBarMainWindow(clsInfoBarWindow *window);
void gSetInfoBarGraphWindow(clsInfoBarWindow *window);

// The bar's text for the alarm mode and state of gAlarm.
QString myMakeInfoBarMessage();

// With False: first gInfoBarFlashStopAll. Then shows or hides both bars.
void gInfoBarVisibleAll(bool bIsVisible);
void gInfoBarSetMsgAll();
void gInfoBarFlashStartAll();
// Stops both bars, then clears IsFlash, IsZentaiAlarmON and IsKobetuAlarmON
// of the alarm status in memory (saving is the caller's business).
void gInfoBarFlashStopAll();
