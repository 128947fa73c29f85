#pragma once

// The launcher of the custom graph dialog (frmGraphItem) over the owner
// (nullptr: the main window): a new custom graph in the folder when
// strGraphItemID is "", else that custom graph's properties. Gives the
// dialog's DlgReturn (0 cancelled, 1 saved, 2 saved and new or with a
// changed graph list).
#include <QString>

class QWidget;

qint32 gShowGraphItem(QWidget *owner, const QString &strFolderID, const QString &strGraphItemID);
