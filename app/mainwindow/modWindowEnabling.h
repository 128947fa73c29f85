#pragma once

// Which menus, toolbar buttons and panes of the main window the user may
// touch, decided from the window's state alone: a long operation running
// (active), the data grid in edit mode, the tree node's tag, the kind of
// the focused control, the kind of the sensor page's tab, the grid's rows
// and the number of registered sensors. The first of active mode, edit
// mode and normal that applies decides.

#include <QList>
#include <QPair>
#include <QString>

struct clsWindowState
{
    bool active = false;
    bool edit = false;
    QString tag;    // "ITEM_TVIEW_ROOT", "ITEM_TVIEW_FOLDER", "ITEM_TVIEW_SENSOR"
    QString sel;    // the focused control's kind (myGetSelectedItem)
    QString kind;   // the tab kind: "D", "G", "M", "H" or ""
    qint32 rows = 0;
    qint32 count = 0;
};

using EnablingList = QList<QPair<QString, bool>>;

// The eleven top menus, in menu order.
EnablingList gMenuEnabling(const clsWindowState &s);
// The fifteen toolbar buttons, then picToolXScale with its two combos, then
// the tree, the list, the grid, the tab strip and the graph pane, in the
// order they are set.
EnablingList gControlEnabling(const clsWindowState &s);

// The File menu's items when it opens: the import items follow the import
// button, the bulk exports need a sensor, the graph print a graph tab.
EnablingList gFileMenuEnabling(const clsWindowState &s, bool bImportButtonEnabled);
// The Edit menu's items when it opens: the mode item follows the edit-mode
// button; the rest need edit mode, Paste also text on the clipboard.
EnablingList gEditMenuEnabling(const clsWindowState &s, bool bEditButtonEnabled, bool bClipboardHasText);
