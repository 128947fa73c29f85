#pragma once

// What the settings procedures need of the main window besides its geometry:
// the View menu items that choose the right-hand list, the current list
// mode, and the auto mode. The main window implements it and binds itself
// with gSetMainWindowHost at load (and unbinds with nullptr at unload).

#include "core/clsWindowHost.h"
#include "core/modVocabulary.h"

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

    // The selected item of the tree: its tag (the item type,
    // "ITEM_TVIEW_ROOT", "ITEM_TVIEW_FOLDER", "ITEM_TVIEW_SENSOR") and its
    // key ("KEY_ROOT", a folder or sensor ID). The root until the window
    // answers.
    virtual QString SelectedTreeItemTag() const { return kItemTViewRoot; }
    virtual QString SelectedTreeItemKey() const { return QStringLiteral("KEY_ROOT"); }
    // The selected sensor tab (from 0) and a tab's caption.
    virtual qint16 TabSelectedIndex() const { return 0; }
    virtual QString GetTabCaption(qint16 index) const
    {
        Q_UNUSED(index);
        return QString();
    }
};

void gSetMainWindowHost(clsMainWindowHost *host);
clsMainWindowHost *gGetMainWindowHost();
