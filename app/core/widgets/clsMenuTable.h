#pragma once

// A window's menus written as one table, in the order they stand: menus
// (on the menu bar, or inside the menu named as their parent), items with
// their handler and separators. Build puts them on a menu bar: every menu
// and item named by its objectName, each item with its shortcut and
// connected to its handler; a check item is checkable and its handler
// decides the mark (the click's own toggle is undone first). The window
// hears of each menu and item made, to keep them and to set their rules.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

class clsMenuTable
{
public:
    enum class Kind { Menu, Item, Check, Separator };

    struct Entry
    {
        Kind kind = Kind::Item;
        QString parent;   // the menu it sits in; "" for a menu of the menu bar
        QString name;     // objectName
        QString caption;
        QKeySequence shortcut;
        std::function<void()> run;   // empty: its handler is connected elsewhere
    };

    using MenuMade = std::function<void(QMenu *, const Entry &)>;
    using ItemMade = std::function<void(QAction *, const Entry &)>;

    // The handlers run in `context` (their connections end with it).
    static void Build(const std::vector<const Entry *> &entries, QMenuBar *bar, QObject *context,
                      const MenuMade &menuMade = {}, const ItemMade &itemMade = {});
    static void Build(const std::vector<Entry> &entries, QMenuBar *bar, QObject *context,
                      const MenuMade &menuMade = {}, const ItemMade &itemMade = {});
};
