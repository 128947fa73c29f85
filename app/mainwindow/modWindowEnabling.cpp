/*
 * Turns a snapshot of the main window's state into ordered lists of names with on or off flags; it
 * touches no widget itself. The menu bar and toolbar lists start from `normal`, neither active nor
 * in edit mode, and narrow it by tree node, focused control, tab kind and counts. The lists for
 * the opened menus take a toolbar button's state from the caller, so an item and its button cannot
 * disagree.
 */
#include "mainwindow/modWindowEnabling.h"

#include "core/modVocabulary.h"

namespace {

// The tab kind counts only together with a sensor node: kind "G" with a folder tag gives false.
bool isGraphTab(const clsWindowState &s)
{
    return s.tag == kItemTViewSensor && s.kind == QLatin1String("G");
}

} // namespace

EnablingList gMenuEnabling(const clsWindowState &s)
{
    const bool normal = !s.active && !s.edit;
    EnablingList out;
    out << qMakePair(QStringLiteral("mnuFile"), normal);
    // Stays on in edit mode, because the item that leaves the mode is in this menu.
    out << qMakePair(QStringLiteral("mnuEdit"), !s.active);
    for (const char *n : {"mnuView", "mnuItem", "mnuAuto", "mnuAlarm"})
        out << qMakePair(QString::fromLatin1(n), normal);
    out << qMakePair(QStringLiteral("mnuGraph"), normal && isGraphTab(s));
    for (const char *n : {"mnuWeb", "mnuOption", "mnuHelp", "mnuPrivate"})
        out << qMakePair(QString::fromLatin1(n), normal);
    return out;
}

EnablingList gControlEnabling(const clsWindowState &s)
{
    const bool normal = !s.active && !s.edit;
    const bool sensorNode = s.tag == kItemTViewSensor;
    const bool graph = normal && isGraphTab(s);
    EnablingList out;
    auto add = [&](const char *name, bool on) { out << qMakePair(QString::fromLatin1(name), on); };
    add("BTN_LOG", normal);
    add("BTN_IMPORT", normal && (sensorNode || s.sel == kItemLViewSensor));
    add("BTN_EXPORT", normal && s.count > 0);
    add("BTN_PROPERTY", normal
                            && (sensorNode || s.sel == kItemTViewFolder
                                || s.sel == kItemLViewSensor));
    // Active wins over edit. In edit mode the row count is ignored, so the mode can still be left
    // after every row was deleted: edit with rows = 0 gives true, while normal with rows = 0 gives
    // false.
    add("BTN_EDITMODE", s.active ? false
                        : s.edit ? true
                                 : sensorNode && s.kind == QLatin1String("D") && s.rows > 0);
    add("BTN_AUTO", normal);
    add("BTN_AUTO_OPTION", normal);
    add("BTN_LIST", normal
                        && (s.tag == kItemTViewRoot || s.tag == kItemTViewFolder));
    add("BTN_GRAPHFORM", normal);
    for (const char *n : {"BTN_XBB", "BTN_XB", "BTN_XF", "BTN_XFF", "BTN_FITY", "BTN_FITX", "picToolXScale",
                          "cmbXTimeUnit", "cmbXTimeScale"})
        add(n, graph);
    add("cTView", normal);
    add("cLView", normal);
    // The only pane that stays usable in edit mode.
    add("cFGrid", !s.active);
    add("fraTab", normal);
    add("picPanel", normal);
    return out;
}

EnablingList gFileMenuEnabling(const clsWindowState &s, bool bImportButtonEnabled)
{
    EnablingList out;
    for (const char *n : {"mnuFileImportSDCard", "mnuFileImportCsvNama", "mnuFileImportCsvJitu"})
        out << qMakePair(QString::fromLatin1(n), bImportButtonEnabled);
    for (const char *n : {"mnuFileExportManyCsv", "mnuFileExportManyZel", "mnuFileExportManyTalv"})
        out << qMakePair(QString::fromLatin1(n), s.count > 0);
    // Neither active nor edit is tested here; in both states gMenuEnabling turns mnuFile itself
    // off.
    out << qMakePair(QStringLiteral("mnuFilePrintGraph"), isGraphTab(s));
    return out;
}

EnablingList gEditMenuEnabling(const clsWindowState &s, bool bEditButtonEnabled, bool bClipboardHasText)
{
    EnablingList out;
    out << qMakePair(QStringLiteral("mnuEditModeChange"), bEditButtonEnabled);
    out << qMakePair(QStringLiteral("mnuEditCut"), s.edit);
    out << qMakePair(QStringLiteral("mnuEditCopy"), s.edit);
    out << qMakePair(QStringLiteral("mnuEditPaste"), s.edit && bClipboardHasText);
    for (const char *n : {"mnuEditDelLine", "mnuEditDelEmptyLine", "mnuEditErrCellToNull", "mnuEditReCalc"})
        out << qMakePair(QString::fromLatin1(n), s.edit);
    return out;
}
