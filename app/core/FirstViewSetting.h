#pragma once

// The first view of the main window or of the custom-graph window: which
// tree item (and, in the main window, which sensor tab) is selected at start.

#include <QString>

struct FirstViewSetting
{
    QString FirstViewMode;       // "DEFAULT" starts on the Default item, anything else on the Last
    QString LastItemType;        // tree-node tag, e.g. "ITEM_TVIEW_SENSOR"
    QString LastItemID;          // tree-node key, e.g. "KEY_ROOT"
    QString LastTabName;
    qint16 LastTabIndex = 0;
    QString DefaultItemType;
    QString DefaultItemID;
    QString DefaultTabName;
    qint16 DefaultTabIndex = 0;
};
