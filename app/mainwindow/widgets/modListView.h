#pragma once

// The right-pane list of the main window in its five modes
// ("LVIEWLIST_SENSOR", "LVIEWLIST_CH", "LVIEWLIST_DATA", "LVIEWLIST_ALARM",
// "LVIEWLIST_ALARMALL"). The list is a tree view in report form over a
// clsListViewModel; the mode it was built in is the model's Tag.

#include <QString>

class QTreeView;
class clsListViewModel;

// The model behind a list made by gNewListView.
clsListViewModel *gListModel(QTreeView *objList);

// Builds columns and rows for the mode of the main-window host's
// myGetListViewMode: the sensors whose FolderID is strFolderKey (every
// sensor for ""). Reselects the previously selected row by key and sets the
// mode's status-bar text. A mode that is none of the five changes nothing.
void gBuildListView(QTreeView *objList, const QString &strFolderKey);

// Rewrites the cells, images and colours of the rows in place, by the mode
// the list was built in. Rows, columns, scroll position and selection stay.
void gRefreshListView(QTreeView *objList);

// Copies the column widths (twips) into the gLVCW_* window settings, by the
// mode the list was built in; the limit columns of the all-limits list are
// not kept.
void gStoreListColumnWidths(QTreeView *objList);

// The list's key of the selected row ("" when none).
QString gListSelectedKey(QTreeView *objList);
