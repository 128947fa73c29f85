#pragma once

// The commands of the main window in one place: one table of the menus
// with their items ({objectName, caption, shortcut, handler, the launcher
// the command needs}), one of the toolbar's buttons and one of the
// buttons' drop-down items, from which the window's menu bar, the item
// pop-up and the toolbar are built; and one handler per command.
//
// A command is usable when it has a handler (or one bound by another part
// of the window, as the grid's edit mode binds the Edit menu) and, where
// it opens a window that another library binds, while that launcher is
// bound. The window's enabling and the menus' opening rules switch an item
// on only while it is usable.

#include "core/widgets/clsMenuTable.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class clsImageListToolBar;
class clsMainCommandHost;
class clsSensor;

class clsMainCommands : public QObject
{
    Q_OBJECT

public:
    using Kind = clsMenuTable::Kind;

    // A menu, item or separator of the menu table, with the launcher it
    // needs, if any.
    struct Command : clsMenuTable::Entry
    {
        bool (*bound)() = nullptr;
        bool external = false;        // its handler is connected elsewhere
    };

    struct Button
    {
        QString key;
        QString caption;
        QString tooltip;
        QString image;
        QString command;              // the menu command whose usability it shares
        std::function<void()> run;    // empty: connected elsewhere (BTN_EDITMODE)
        bool separatorBefore = false;
    };

    struct ButtonMenuItem
    {
        QString button;
        QString key;
        QString caption;
        QString command;              // the menu command it runs
    };

    // The commands of the window that `host` is; they live as long as
    // `parent`.
    clsMainCommands(clsMainCommandHost &host, QObject *parent);

    const std::vector<Command> &Commands() const { return m_commands; }
    const std::vector<Button> &Buttons() const { return m_buttons; }
    const std::vector<ButtonMenuItem> &ButtonMenuItems() const { return m_buttonMenu; }

    // The menus of the table on the bar, each item connected to its handler
    // and each menu's opening to its rule.
    void BuildMenus(QMenuBar *bar);
    // The buttons in order with their images, the time-axis panel in the
    // place of BTN_XSCALE.
    void BuildToolBar(QToolBar *bar, QWidget *picToolXScale, const clsImageListToolBar &images);

    // Whether the command, button or drop-down item of that name can run.
    bool IsUsable(const QString &name) const;
    // Enables the action of that name when `on` and usable.
    void SetEnabledIf(const QString &name, bool on) const;

    // ---- Toolbar --------------------------------------------------------------
    void cToolBar_ButtonClick(const QString &key);
    void cToolBar_ButtonMenuClick(const QString &key);

    // ---- File -----------------------------------------------------------------
    void mnuFileLog_Click();
    void mnuFileLogDetail_Click();
    void mnuFileImportSDCard_Click();
    void mnuFileImportCsvNama_Click();
    void mnuFileImportCsvJitu_Click();
    void mnuFileExportManyCsv_Click();
    void mnuFileExportManyZel_Click();
    void mnuFileExportManyTalv_Click();
    void mnuFilePrintGraph_Click();
    void mnuFileSysBack_Click();
    void mnuFileBackup_Click();
    void mnuFileDataDirChange_Click();
    // Saves gAlarm and tells the files that could not be written (the
    // sensors a reset could not save among them).
    void mySaveAlarm(const QStringList &failedSensors = {});
    void mnuFileExit_Click();

    // ---- View and Graph ---------------------------------------------------------
    void mnuView_Click();
    void mnuViewList_Click(const QString &name);
    void mnuViewGraph_Click();
    // BTN_LIST: the list mode after the checked one.
    void myNextListMode();
    void myGraphXScroll(const QString &strDest);
    void myGraphFit(const QString &strAxis);
    void mnuGraphCopy_Click();

    // ---- Web, Option, Help, in-house ----------------------------------------------
    void mnuWebUpdate_Click();
    void mnuWebOption_Click();
    void mnuOptionOption_Click();
    void mnuHelpHelp_Click();
    void mnuHelpVersionCheck_Click();
    void mnuHelpAbout_Click();
    void mnuPrivate_Click();
    void mnuPrivateFind_Click();
    void mnuPrivateDateSpanCheck_Click();

    // ---- Item (also the tree's and the list's pop-up) ------------------------------
    void mnuItem_Click();
    void mnuFolderAdd_Click();
    void mnuSensorAdd_Click();
    void mnuItemProperty_Click();
    void mnuItemDel_Click();
    void mnuItemSort_Click();
    // Calls onSensor with the sensor node of the tree or the sensor of the
    // list, onFolder with the folder node of the tree; nothing otherwise.
    void myOnSelectedItem(void (clsMainCommands::*onFolder)(const QString &),
                          void (clsMainCommands::*onSensor)(const QString &));
    void myShowFolderProperty(const QString &strFolderID);
    void myShowSensorProperty(const QString &strSensorID);
    void myDeleteSensor(const QString &strSensorID);
    void myDeleteFolder(const QString &strFolderID);

    // ---- Auto -------------------------------------------------------------------------
    void mnuAuto_Click();
    void mnuAutoStart_Click();
    void mnuAutoStop_Click();
    void mnuAutoExec_Click();
    void mnuAutoOption_Click();

    // ---- Alarm ------------------------------------------------------------------------
    void mnuAlarm_Click();
    void mnuAlarmStart_Click();
    void mnuAlarmStop_Click();
    void mnuAlarmOption_Click();
    void mnuAlarmValue_Click();
    void mnuAlarmEvent_Click();
    void mnuAlarmMailAccount_Click();
    void mnuAlarmMailGroup_Click();
    void mnuAlarmMailSended_Click();
    void mnuAlarmLevelReset_Click();
    void mnuAlarmBadStatusReset_Click();
    // The menu item, and the double-clicks on the info bar and its text
    // (which do nothing while the bar does not flash).
    void mnuAlarmInfoBarReset_Click();
    void picInfoBar_DblClick();

private:
    void myBuildTable();
    // The first steps that the automatic-import runs share after their
    // question; the log line names the command.
    void myAutoRunStart(const QString &strLogText);
    // The run's end after active mode: the right pane, the custom-graph
    // window, the log window and the after-alarm step.
    void myAutoRunEnd();
    void myWebOutputIfOn();
    void myShowAlarmWindow(bool (*show)());
    const Command *myCommand(const QString &name) const;
    // The menu item, button or drop-down item of that name that the table
    // made (nullptr for none).
    QAction *myAction(const QString &name) const;
    // Keeps a named action for myAction.
    void myKeep(QAction *a);
    void myMenuOpening(const QString &menuName);
    // The sensor that an import is for: the selected sensor node, else the
    // selected list row; nullptr when neither.
    clsSensor *myImportSensor() const;
    void myImportRaw(const QString &strSource);
    void myAfterImport(const QString &strSensorID);
    void myExport(bool (*show)());
    // The custom-graph window, when it is loaded, shows its view anew; the
    // main window comes back to the front.
    void myRefreshGraphMain();

    clsMainCommandHost &m;
    QHash<QString, QPointer<QAction>> m_actions;
    std::vector<Command> m_commands;
    std::vector<Button> m_buttons;
    std::vector<ButtonMenuItem> m_buttonMenu;
};
