/*
 * Walks the entries once, in order, and files each menu under its name so that later entries can
 * find it as their parent. The table's order is thus also a dependency: a menu's entry stands
 * before the entries inside it. The overload taking entries by value only gathers pointers and
 * passes them on.
 */
#include "core/widgets/clsMenuTable.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

void clsMenuTable::Build(const std::vector<const Entry *> &entries, QMenuBar *bar, QObject *context,
                         const MenuMade &menuMade, const ItemMade &itemMade)
{
    QHash<QString, QMenu *> menus;
    for (const Entry *e : entries) {
        // Null for a name not met so far, which puts a menu on the bar; items and separators need
        // a menu found here.
        QMenu *parent = menus.value(e->parent);
        switch (e->kind) {
        case Kind::Menu: {
            QMenu *menu = parent ? parent->addMenu(e->caption) : bar->addMenu(e->caption);
            menu->setObjectName(e->name);
            menus.insert(e->name, menu);
            if (menuMade)
                menuMade(menu, *e);
            break;
        }
        case Kind::Separator:
            parent->addSeparator();
            break;
        case Kind::Item:
        case Kind::Check: {
            QAction *a = parent->addAction(e->caption);
            a->setObjectName(e->name);
            if (!e->shortcut.isEmpty())
                a->setShortcut(e->shortcut);
            if (e->kind == Kind::Check) {
                a->setCheckable(true);
                // Qt toggles the action before it emits triggered, so an unchecked item arrives
                // checked and is set back before run; setChecked does not emit triggered again.
                QObject::connect(a, &QAction::triggered, context, [a, run = e->run] {
                    a->setChecked(!a->isChecked());
                    if (run)
                        run();
                });
            } else if (e->run) {
                QObject::connect(a, &QAction::triggered, context, e->run);
            }
            if (itemMade)
                itemMade(a, *e);
            break;
        }
        }
    }
}

void clsMenuTable::Build(const std::vector<Entry> &entries, QMenuBar *bar, QObject *context,
                         const MenuMade &menuMade, const ItemMade &itemMade)
{
    std::vector<const Entry *> all;
    all.reserve(entries.size());
    for (const Entry &e : entries)
        all.push_back(&e);
    Build(all, bar, context, menuMade, itemMade);
}
