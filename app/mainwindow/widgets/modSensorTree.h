#pragma once

// The folder and sensor tree of the main window: the root, the folders of
// gFolders under it and each sensor of gSensors under its folder. Every node
// keeps its key in Qt::UserRole, its kind in Qt::UserRole + 1
// ("ITEM_TVIEW_ROOT", "ITEM_TVIEW_FOLDER", "ITEM_TVIEW_SENSOR") and the key
// of its image in Qt::UserRole + 2.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class clsImageList;

inline constexpr int kTreeRoleKey = 0x0100;       // Qt::UserRole
inline constexpr int kTreeRoleTag = 0x0100 + 1;
inline constexpr int kTreeRoleImage = 0x0100 + 2;

// Rebuilds the tree from the registers, keeps the selected node by key (the
// root when it is gone), expands every folder and sets lngPreNode to 0. A
// node whose text the tree shows shortened has its whole text as tool tip.
// Images come from objImages; the auto mode from the main-window host.
void gBuildSensorTree(QTreeWidget *objTree, qint32 &lngPreNode, const clsImageList &objImages);

// Rewrites the texts, colours and images of the folder and sensor nodes in
// place; nodes, order, expansion and selection stay.
void gRefreshSensorTree(QTreeWidget *objTree, const clsImageList &objImages);

// The node of a key, or nullptr.
QTreeWidgetItem *gFindTreeNode(QTreeWidget *objTree, const QString &key);

// The position number of a node in the tree, counted from 1 in display
// order (0 for nullptr).
qint32 gTreeNodeIndex(QTreeWidget *objTree, const QTreeWidgetItem *node);
