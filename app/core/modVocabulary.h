#pragma once

// The words that several libraries share: the line break of messages and
// text files, and the tags that say what a node of a tree or a row of a
// list stands for (kept with the node, compared by the menus and the
// enabling of buttons, and stored as the last or default view in the
// settings file, so their texts never change).

#include <QLatin1String>
#include <QString>

// CR LF, the line break of every message box text and text file.
inline const QString kCrLf = QStringLiteral("\r\n");

// The nodes of the sensor tree and of the custom-graph tree.
inline constexpr QLatin1String kItemTViewRoot("ITEM_TVIEW_ROOT");
inline constexpr QLatin1String kItemTViewFolder("ITEM_TVIEW_FOLDER");
inline constexpr QLatin1String kItemTViewSensor("ITEM_TVIEW_SENSOR");
inline constexpr QLatin1String kItemTViewGraphItem("ITEM_TVIEW_GRAPHITEM");

// A row selected in the list beside the tree.
inline constexpr QLatin1String kItemLViewSensor("ITEM_LVIEW_SENSOR");
inline constexpr QLatin1String kItemLViewGraphItem("ITEM_LVIEW_GRAPHITEM");

// The modes of the main window's list.
inline constexpr QLatin1String kLViewListSensor("LVIEWLIST_SENSOR");
inline constexpr QLatin1String kLViewListCh("LVIEWLIST_CH");
inline constexpr QLatin1String kLViewListData("LVIEWLIST_DATA");
inline constexpr QLatin1String kLViewListAlarm("LVIEWLIST_ALARM");
inline constexpr QLatin1String kLViewListAlarmAll("LVIEWLIST_ALARMALL");
