#pragma once

// The size of a main window at its first start, when no size is stored:
// wide enough to show its whole toolbar and its list's whole header.

class QToolBar;
class QTreeView;
class QWidget;

// Makes the shown `window` wider where `toolBar` hides actions behind its
// extension button or `list`'s header runs past the list (a vertical
// scroll bar counted in, as the list gets one when it fills), within the
// available geometry of the window's screen; a window whose right edge
// would leave the screen moves left. The window never gets narrower.
void gGrowToShowWhole(QWidget *window, const QToolBar *toolBar, const QTreeView *list);
