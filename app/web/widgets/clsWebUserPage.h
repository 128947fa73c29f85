#pragma once

// The page "ユーザー管理" of the web settings: the web users of
// "user.config" in the list cLViewUser (sorted by group number, then name;
// the password column masked, the group number in a hidden column), the
// fields txtUserName, txtUserPass, cmbGroupForUserPage and txtUserMemo, and
// add, overwrite and delete. The group names come from the group page
// through the dialog, refreshed each time the page is shown. OK writes
// "user.config" only when the list was changed.

#include "web/widgets/clsWebOptionPage.h"

#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clsWebOptionHost;
struct WebUser;

class clsWebUserPage : public QObject, public clsWebOptionPage
{
    Q_OBJECT
public:
    clsWebUserPage(QWidget *dialog, clsWebOptionHost *host);

    QFrame *Frame() const override { return m_frame; }

    // The users as the list holds them, in its order.
    QList<WebUser> Users() const;
    bool IsUserListChanged() const { return m_userListChanged; }

    // The list from the file; the list counts as unchanged.
    void LoadPage() override;
    // The group names as the group page holds them now.
    void EnterPage() override;
    void StorePage(clsSaveReport &report) override;

private:
    void myInitUserPage();
    void myInitUserColumns();
    void myLoadUserList();
    [[nodiscard]] bool mySaveUserList();
    void mySetUserItem(const QString &strName, const QString &strPass, qint16 intGroup, const QString &strMemo,
                       qint16 intIndex);
    void mySortUsers();
    void myRefreshUserGroups();
    bool myCheckUserInput();
    bool myIsUserNameUsed(const QString &strMode);
    void cmdUserAdd_Click();
    void cmdUserEdit_Click();
    void cmdUserDel_Click();
    void cLViewUser_DblClick(QTreeWidgetItem *item);
    void myInfo(const QString &text);

    QWidget *m_dialog;
    clsWebOptionHost *m_host;
    QFrame *m_frame;
    bool m_userListChanged = false;
    QTreeWidget *cLViewUser = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtUserPass = nullptr;
    QComboBox *cmbGroupForUserPage = nullptr;
    QLineEdit *txtUserMemo = nullptr;
};
