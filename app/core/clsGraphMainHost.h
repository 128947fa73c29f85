#pragma once

// What other windows need of the custom-graph window: the selected item of
// its tree, and the refresh of its view after data or sensors changed. The window implements it and binds itself with
// gSetGraphMainHost at load (and unbinds with nullptr when it goes).

#include <QString>

class clsGraphMainHost
{
public:
    virtual ~clsGraphMainHost() = default;
    // The tag ("ITEM_TVIEW_ROOT", "ITEM_TVIEW_FOLDER", "ITEM_TVIEW_GRAPHITEM")
    // and the key ("KEY_ROOT", a folder or custom-graph ID) of the selected
    // tree item.
    virtual QString SelectedTreeItemTag() const = 0;
    virtual QString SelectedTreeItemKey() const = 0;
    // Shows the selected item anew (after an import, a deletion or the
    // automatic cycle). The window overrides it; by default nothing.
    virtual void myRefreshView() {}
};

void gSetGraphMainHost(clsGraphMainHost *host);
clsGraphMainHost *gGetGraphMainHost();
