#pragma once

// What the settings procedures need of the main window besides its geometry:
// the View menu items that choose the right-hand list, the current list
// mode, and the auto mode. The main window implements it and binds itself
// with gSetMainWindowHost at load (and unbinds with nullptr at unload).

#include "core/clsWindowHost.h"

#include <QString>

class clsMainWindowHost : public clsWindowHost
{
public:
    // Checks the View menu item of that name ("mnuViewListSensor",
    // "mnuViewListCh", "mnuViewListData", "mnuViewListAlarm",
    // "mnuViewListAlarmAll"); the other items are left as they are.
    virtual void setViewListMenuChecked(const QString &menuName) = 0;
    // "LVIEWLIST_SENSOR", "LVIEWLIST_CH", "LVIEWLIST_DATA",
    // "LVIEWLIST_ALARM" or "LVIEWLIST_ALARMALL".
    virtual QString myGetListViewMode() const = 0;
    virtual void mySetAutoMode(bool enabled) = 0;
    virtual bool myGetAutoMode() const = 0;
};

void gSetMainWindowHost(clsMainWindowHost *host);
clsMainWindowHost *gGetMainWindowHost();
