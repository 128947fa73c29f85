/*
 * Checks which menus, controls and menu items are enabled for a given window state. The functions
 * under test return ordered lists of name and flag; one test compares the order, the others turn
 * the lists into sets of enabled names. The main table tries the rules by rank: active mode
 * switches everything off, edit mode leaves three elements, and otherwise the selection decides.
 */
#include "mainwindow/modWindowEnabling.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Names whose flag is true. The order is lost, so the order of a list has to be tested separately.
QSet<QString> onOf(const EnablingList &list)
{
    QSet<QString> on;
    for (const auto &[name, enabled] : list)
        if (enabled)
            on.insert(name);
    return on;
}

// Names whatever their flag, used as the expected value when a whole menu should be on.
QSet<QString> all(const EnablingList &list)
{
    QSet<QString> names;
    for (const auto &p : list)
        names.insert(p.first);
    return names;
}

const QString kSensor = QStringLiteral("ITEM_TVIEW_SENSOR");
const QString kFolder = QStringLiteral("ITEM_TVIEW_FOLDER");
const QString kRoot = QStringLiteral("ITEM_TVIEW_ROOT");

QSet<QString> set(std::initializer_list<const char *> names)
{
    QSet<QString> out;
    for (const char *n : names)
        out.insert(QString::fromLatin1(n));
    return out;
}

TEST(WindowEnabling, ListsEveryElementInItsOrder)
{
    const clsWindowState s;
    const EnablingList menus = gMenuEnabling(s);
    // Names are collected in a list, not a set, so a wrong order fails as well as a lacking or
    // additional name.
    QStringList names;
    for (const auto &p : menus)
        names << p.first;
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("mnuFile,mnuEdit,mnuView,mnuItem,mnuAuto,mnuAlarm,mnuGraph,mnuWeb,mnuOption,mnuHelp,mnuPrivate"));
    names.clear();
    for (const auto &p : gControlEnabling(s))
        names << p.first;
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("BTN_LOG,BTN_IMPORT,BTN_EXPORT,BTN_PROPERTY,BTN_EDITMODE,BTN_AUTO,BTN_AUTO_OPTION,BTN_LIST,"
                             "BTN_GRAPHFORM,BTN_XBB,BTN_XB,BTN_XF,BTN_XFF,BTN_FITY,BTN_FITX,picToolXScale,"
                             "cmbXTimeUnit,cmbXTimeScale,cTView,cLView,cFGrid,fraTab,picPanel"));
}

TEST(WindowEnabling, ActiveThenEditThenTheSelectionDecide)
{
    // On in each normal case of the table, whatever is selected. A case then states only what it
    // adds.
    const QSet<QString> alwaysNormal = set({"mnuFile", "mnuEdit", "mnuView", "mnuItem", "mnuAuto", "mnuAlarm", "mnuWeb",
                                            "mnuOption", "mnuHelp", "mnuPrivate", "BTN_LOG", "BTN_AUTO",
                                            "BTN_AUTO_OPTION", "BTN_GRAPHFORM", "cTView", "cLView", "cFGrid",
                                            "fraTab", "picPanel"});
    // Added when the kind is "G", the graph tab.
    const QSet<QString> graphOnly = set({"mnuGraph", "BTN_XBB", "BTN_XB", "BTN_XF", "BTN_XFF", "BTN_FITY", "BTN_FITX",
                                         "picToolXScale", "cmbXTimeUnit", "cmbXTimeScale"});
    struct Case
    {
        const char *what;
        clsWindowState s;
        QSet<QString> extra;   // on beside alwaysNormal (normal cases)
    };
    // Fills a state by position. Mind the order of the two leading flags, active before edit, and
    // of the closing numbers, rows before count.
    auto st = [](bool active, bool edit, QString tag, QString sel, QString kind, int rows, int count) {
        clsWindowState s;
        s.active = active;
        s.edit = edit;
        s.tag = tag;
        s.sel = sel;
        s.kind = kind;
        s.rows = rows;
        s.count = count;
        return s;
    };
    // On for a selected sensor on whichever tab. The data tab adds the edit mode button, but only
    // with rows: 5 rows give it, 0 rows do not.
    const QSet<QString> sensorBase = set({"BTN_IMPORT", "BTN_EXPORT", "BTN_PROPERTY"});
    // Neighbouring rows differ in little, so a failure points at one condition. Between "root
    // focused" and "no sensors" just the count goes from 2 to 0, and BTN_EXPORT drops out.
    const Case cases[] = {
        {"folder focused", st(false, false, kFolder, kFolder, "", 0, 2), set({"BTN_EXPORT", "BTN_PROPERTY", "BTN_LIST"})},
        {"root focused", st(false, false, kRoot, kRoot, "", 0, 2), set({"BTN_EXPORT", "BTN_LIST"})},
        {"list row focused", st(false, false, kRoot, "ITEM_LVIEW_SENSOR", "", 0, 2),
         set({"BTN_EXPORT", "BTN_LIST", "BTN_IMPORT", "BTN_PROPERTY"})},
        {"no sensors", st(false, false, kRoot, kRoot, "", 0, 0), set({"BTN_LIST"})},
        {"data tab with rows", st(false, false, kSensor, "ITEM_DATACELL", "D", 5, 1), sensorBase + set({"BTN_EDITMODE"})},
        {"data tab without rows", st(false, false, kSensor, "ITEM_DATACELL", "D", 0, 1), sensorBase},
        {"memo tab", st(false, false, kSensor, "ITEM_SENSORMEMO", "M", 5, 1), sensorBase},
        {"graph tab", st(false, false, kSensor, "", "G", 5, 1), sensorBase + graphOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Menus and controls are joined into one set and compared exactly, so a name that is on by
        // mistake fails too.
        EXPECT_EQ(onOf(gMenuEnabling(c.s)) + onOf(gControlEnabling(c.s)), alwaysNormal + c.extra);

        // Edit mode: the Edit menu, the mode button and the grid, even
        // when the grid lost its rows.
        clsWindowState e = c.s;
        e.edit = true;
        e.rows = 0;
        // The expected set is the same for all cases: in edit mode the tag, selection and kind no
        // longer matter.
        EXPECT_EQ(onOf(gMenuEnabling(e)) + onOf(gControlEnabling(e)), set({"mnuEdit", "BTN_EDITMODE", "cFGrid"}));

        // Active mode, also inside edit mode: nothing.
        for (bool edit : {false, true}) {
            clsWindowState a = c.s;
            a.active = true;
            // With both flags set active must win; the three edit mode elements go off as well.
            a.edit = edit;
            EXPECT_TRUE(onOf(gMenuEnabling(a)).isEmpty());
            EXPECT_TRUE(onOf(gControlEnabling(a)).isEmpty());
        }
    }
}

TEST(WindowEnabling, FileAndEditMenuItems)
{
    clsWindowState s;
    s.tag = kSensor;
    s.kind = QStringLiteral("G");
    s.count = 1;
    // A graph tab with one sensor and the second argument true turns on the whole File menu. The
    // comparison takes its names from the function itself, so it does not fix how many there are.
    EXPECT_EQ(onOf(gFileMenuEnabling(s, true)), all(gFileMenuEnabling(s, true)));
    s.count = 0;
    s.kind = QStringLiteral("D");
    // No sensor, the data tab and a false second argument together leave no File item on.
    EXPECT_TRUE(onOf(gFileMenuEnabling(s, false)).isEmpty());

    // Outside edit mode only the mode item, and only with the button; a
    // clipboard text leaves Paste off.
    EXPECT_EQ(onOf(gEditMenuEnabling(s, true, true)), set({"mnuEditModeChange"}));
    EXPECT_TRUE(onOf(gEditMenuEnabling(s, false, true)).isEmpty());
    // From here on edit mode is set, and the items beside the mode item become available.
    s.edit = true;
    const QSet<QString> every = all(gEditMenuEnabling(s, true, true));
    // Fixes the number of items, as the next comparison would also hold for an empty menu.
    EXPECT_EQ(every.size(), 8);
    EXPECT_EQ(onOf(gEditMenuEnabling(s, true, true)), every);
    // The third argument tells whether the clipboard has text. Without it Paste goes off and the
    // other seven stay on.
    EXPECT_EQ(onOf(gEditMenuEnabling(s, true, false)), every - set({"mnuEditPaste"}));
}

} // namespace
