#pragma once

// What the alarm pass needs of the main window: the flashing of the alarm
// info bar on both windows, the log window on a page, and the progress
// area of both windows while the events run. The main window binds itself
// with gSetAlarmHost at load (and unbinds with nullptr at unload); while
// nothing is bound the pass runs without them.

#include <QString>

class clsAlarmHost
{
public:
    virtual ~clsAlarmHost() = default;
    // gInfoBarFlashStartAll: composes the bar's text from the alarm state
    // and flashes it.
    virtual void InfoBarFlashStartAll() = 0;
    // gShowLog: the log window on "NORMAL" or "ALARM", brought to the front.
    virtual void ShowLog(const QString &page) = 0;
    // gProgStartAll, gProgSetMsgAAll, gProgStopAll.
    virtual void ProgStartAll() = 0;
    virtual void ProgSetMsgAAll(const QString &text) = 0;
    virtual void ProgStopAll() = 0;
};

void gSetAlarmHost(clsAlarmHost *host);
clsAlarmHost *gGetAlarmHost();
