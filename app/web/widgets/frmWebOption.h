#pragma once

// The web output settings: five pages over one OK. "基本設定" holds the
// viewer's title, the data-delay notice and (in the in-house debug mode) the
// output folder; "出力アイテム選択" the published folders, sensors and custom
// graphs as two check-box trees; "グループ管理" the six group names;
// "ユーザー管理" the web users of "user.config"; "アクセス権管理" the grid of
// the sensors' access marks per group. Nothing is stored before OK; OK
// stores every page and saves the settings file, both folder lists, every
// sensor, every custom graph and, when the list was changed, the users.
//
// The dialog is the frame: the tab row optTab0 .. optTab4 over the page
// frames fraPage0 .. fraPage4, the page switch, OK, Cancel and help. Each
// page is a class of its own (clsWebBasicPage, clsWebItemPage,
// clsWebGroupPage, clsWebUserPage, clsWebPermissionPage) that the frame
// reaches through clsWebOptionPage; a page learns what another one holds
// only by asking the frame (clsWebOptionHost).

#include "core/widgets/clsModalDialog.h"
#include "web/widgets/clsWebOptionHost.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QButtonGroup;
class QPushButton;
struct WebUser;

class clsSaveReport;
class clsWebBasicPage;
class clsWebGroupPage;
class clsWebItemPage;
class clsWebOptionPage;
class clsWebPermissionPage;
class clsWebUserPage;

class frmWebOption : public clsModalDialog, private clsWebOptionHost
{
    Q_OBJECT
public:
    // isDebugMode: the in-house debug mode, which shows the output folder.
    explicit frmWebOption(QWidget *parent = nullptr, bool isDebugMode = false);
    ~frmWebOption() override;

    bool IsUseDelayNotice() const;
    // Also refreshes the enabled states of the delay controls, changed or not.
    void setIsUseDelayNotice(bool v);
    qint16 DelayNoticeTime() const;
    void setDelayNoticeTime(qint16 v);

    // The users as the list holds them, in its order.
    QList<WebUser> Users() const;
    bool IsUserListChanged() const;

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    // What the pages ask of one another.
    QString GroupName(int g) const override;
    QStringList PublishedSensorIDs() const override;
    void ShowPage(const clsWebOptionPage &page) override;

    void myShowPage(int n);
    void optTab_Click(int n);
    // Each adds the files it could not write to the report.
    void mySaveFolderLists(clsSaveReport &report);
    void mySaveSensors(clsSaveReport &report);
    void mySaveGraphItems(clsSaveReport &report);

    int m_currentPage = -1;

    std::array<QPushButton *, 5> optTab{};
    QButtonGroup *m_tabGroup = nullptr;
    QPushButton *cmdOK = nullptr;

    std::unique_ptr<clsWebBasicPage> m_basicPage;
    std::unique_ptr<clsWebItemPage> m_itemPage;
    std::unique_ptr<clsWebGroupPage> m_groupPage;
    std::unique_ptr<clsWebUserPage> m_userPage;
    std::unique_ptr<clsWebPermissionPage> m_permissionPage;
    // The same pages by page number.
    std::array<clsWebOptionPage *, 5> m_pages{};
};
