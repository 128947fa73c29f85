#pragma once

// The recipient groups window: up to 10 groups of up to 50 addresses each,
// edited on the window's own copy of "mail_group.ini", imported from and
// exported to a CP932 CSV file (group, name, address, type; no quoting),
// copied and pasted as name TAB address lines. Mode "EDIT" edits; any other
// mode (the mail editor passes "SEL") also picks one group, read from
// SelectedGroupID. Every way of closing first refuses while a group has no
// address; the close box closes like "このダイアログを閉じる(&X)", so in
// picker mode it chooses the selected group.
//
// The window only hides; destroying it saves the groups (not after a failed
// load, which would replace the stored groups with the few read) and, after
// a group was deleted, brings the event list in line and saves it.

#include "core/widgets/clsModalDialog.h"
#include "mail/clsMailGroups.h"

#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmMailGroup : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmMailGroup(QWidget *parent = nullptr);
    ~frmMailGroup() override;

    void InitDialog(const QString &strMode, const QString &strGroupID);
    QString SelectedGroupName() const;
    QString SelectedGroupID() const;

    // The window's groups (tests look at them before the window goes).
    clsMailGroups &Groups() { return m_groups; }
    // "GROUP", "ADDRESS" or "" (the control with the focus and its selection).
    QString myGetFocusKind() const;
    // Sets the enabled state of every menu item (done whenever a menu opens).
    void myRefreshMenus();

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    void reject() override;
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuFileExit_Click();
    void mnuEditGroupAdd_Click();
    void mnuEditAddressAdd_Click();
    void mnuEditEdit_Click();
    void mnuEditDel_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuSortUp_Click();
    void mnuSortDown_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class clsGroupNameDelegate;
    void myAfterLabelEdit(int nodeIndex, const QString &text);
    void myRefreshGroupTree();
    void myShowGroupAddresses();
    void myRefreshAddressList();
    void myFillAddressRows();
    void myRefreshCount();
    clsMailGroup *mySelectedGroup() const;
    // 1-based position of the selected node, 0 when none.
    qint32 mySelectedNode() const;
    void mySelectNode(qint32 position);
    void myGroupDelete();
    void myAddressEdit();
    void myAddressDelete();
    void myMove(bool up);
    bool myImportCsvLine(const QString &line);
    bool myCheckEmptyGroup();
    // The empty-group check, then the save: False (with the message naming
    // the file) keeps the window open with its edits.
    bool myCanClose();
    // Saves the groups, and the event list after a deletion: "" or the file
    // that could not be written.
    QString mySave();
    QAction *myNewAction(QMenu *menu, const QString &name, const QString &caption, void (frmMailGroup::*slot)());

    clsMailGroups m_groups;
    bool m_loadFailed = false;
    bool m_saved = false;
    bool m_groupDeleted = false;
    QTreeWidget *cTView;
    QGroupBox *fraMailAddress;
    QTreeWidget *cLView;
    QLabel *lblMsg;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QMenu *mnuEdit;
};
