#pragma once

// The page "グループ管理" of the web settings: the names of the six user
// groups in txtUserGroupName0 .. txtUserGroupName5. The user and access
// pages show the names as this page holds them (GroupName); OK stores them
// in gWebUserGroupName.

#include "web/widgets/clsWebOptionPage.h"

#include <QString>

#include <array>

class QFrame;
class QLineEdit;
class QWidget;

class clsWebGroupPage : public clsWebOptionPage
{
public:
    explicit clsWebGroupPage(QWidget *dialog);

    QFrame *Frame() const override { return m_frame; }

    // The field of group g (0 to 5) as it is now.
    QString GroupName(int g) const;

    void LoadPage() override;
    void StorePage(clsSaveReport &report) override;

private:
    void myShowGroupNames();
    void myStoreGroupNames();

    QFrame *m_frame;
    std::array<QLineEdit *, 6> txtUserGroupName{};
};
