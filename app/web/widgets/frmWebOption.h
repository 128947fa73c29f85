#pragma once

// The web output settings: five pages over one OK. "基本設定" holds the
// viewer's title, the data-delay notice and (in the in-house debug mode) the
// output folder; "出力アイテム選択" the published folders, sensors and custom
// graphs as two check-box trees; "グループ管理" the six group names;
// "ユーザー管理" the web users of "user.config"; "アクセス権管理" the grid of
// the sensors' access marks per group. Nothing is stored before OK; OK
// stores every page and saves the settings file, both folder lists, every
// sensor, every custom graph and, when the list was changed, the users.

#include "core/widgets/clsModalDialog.h"

#include <QList>
#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
struct WebUser;

class clsSaveReport;

class frmWebOption : public clsModalDialog
{
    Q_OBJECT
public:
    // isDebugMode: the in-house debug mode, which shows the output folder.
    explicit frmWebOption(QWidget *parent = nullptr, bool isDebugMode = false);

    bool IsUseDelayNotice() const;
    // Also refreshes the enabled states of the delay controls, changed or not.
    void setIsUseDelayNotice(bool v);
    qint16 DelayNoticeTime() const;
    void setDelayNoticeTime(qint16 v);

    // The users as the list holds them, in its order.
    QList<WebUser> Users() const;
    bool IsUserListChanged() const { return m_userListChanged; }

public Q_SLOTS:
    void cmdOK_Click() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *myBuildPage0();
    QFrame *myBuildPage1();
    QFrame *myBuildPage2();
    QFrame *myBuildPage3();
    QFrame *myBuildPage4();

    void myShowSettings();
    void myStoreSettings();
    bool myCheckDelayNoticeTime();
    bool myCheckWebDir(const QString &strDir);
    void myInitTreeViews();
    void myInitSensorTree();
    void myInitGraphTree();
    void myStoreWebOutputFlags();
    // Each adds the files it could not write to the report.
    void mySaveFolderLists(clsSaveReport &report);
    void mySaveSensors(clsSaveReport &report);
    void mySaveGraphItems(clsSaveReport &report);
    void myShowPage(int n);
    void optTab_Click(int n);
    void chkIsUseDelayNotice_Click();
    void cmdBrowse_Click();
    void myNodeCheck(QTreeWidget *tree, QTreeWidgetItem *node);

    // Groups, users.
    void myShowGroupNames();
    void myStoreGroupNames();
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

    // Access rights.
    void myInitPermissionPage();
    void myInitPermissionGrid();
    void myAddPermissionRow(const QString &strText, bool bSensorRow);
    void myRefreshPermissionGroups();
    void myTogglePermission();
    void mySetMark(int row, int col, bool on);
    bool myMarked(int row, int col) const;
    void mySetDataTypeRows(int row, int col, bool on);
    void mySyncSensorRow(int row, int col, bool on);
    QString myRowSensorID(int row) const;
    QString myRowDataType(int row) const;
    void myBulk(int mode);
    void myStorePermissions();

    bool m_isDebugMode;
    int m_currentPage = -1;
    bool m_userListChanged = false;

    std::array<QPushButton *, 5> optTab{};
    std::array<QFrame *, 5> fraPage{};
    QButtonGroup *m_tabGroup = nullptr;
    QPushButton *cmdOK = nullptr;

    QCheckBox *chkIsUseDelayNotice = nullptr;
    QLabel *lblDelayNotice1 = nullptr;
    QLabel *lblDelayNotice2 = nullptr;
    QLabel *lblDelayNotice3 = nullptr;
    QLineEdit *txtDelayNoticeTime = nullptr;
    QPlainTextEdit *txtWebTitle = nullptr;
    QGroupBox *fraWebDir = nullptr;
    QLineEdit *txtWebDir = nullptr;

    QTreeWidget *cTViewSensor = nullptr;
    QTreeWidget *cTViewGraph = nullptr;

    std::array<QLineEdit *, 6> txtUserGroupName{};

    QTreeWidget *cLViewUser = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtUserPass = nullptr;
    QComboBox *cmbGroupForUserPage = nullptr;
    QLineEdit *txtUserMemo = nullptr;

    QTableWidget *cGridPermission = nullptr;
    QComboBox *cmbGroupForPermissionPage = nullptr;
};
