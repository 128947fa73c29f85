/*
 * Builds six group boxes with one line edit each, fills them from gWebUserGroupName on load and
 * copies them back on store; GroupName reads the live field, so a caller sees a name as typed,
 * before it is stored.
 */
#include "web/widgets/clsWebGroupPage.h"

#include "core/widgets/modTextCheckToolWidgets.h"
#include "web/modWebSetting.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

clsWebGroupPage::clsWebGroupPage(QWidget *dialog) : m_frame(new QFrame(dialog))
{
    QFrame *page = m_frame;
    auto *layout = new QVBoxLayout(page);
    for (int g = 0; g < 6; ++g) {
        // The caption counts from 1 while the object name and the array count from 0: the box
        // "グループ 1 の名前" holds txtUserGroupName0, whose text goes to gWebUserGroupName[0].
        auto *box = new QGroupBox(QStringLiteral("グループ %1 の名前").arg(g + 1), page);
        auto *field = new QLineEdit(box);
        field->setObjectName(QStringLiteral("txtUserGroupName%1").arg(g));
        gSelectAllTextOnFocus(field);
        txtUserGroupName[size_t(g)] = field;
        auto *l = new QVBoxLayout(box);
        l->addWidget(field);
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

QString clsWebGroupPage::GroupName(int g) const
{
    return txtUserGroupName[size_t(g)]->text();
}

void clsWebGroupPage::LoadPage()
{
    myShowGroupNames();
}

void clsWebGroupPage::StorePage(clsSaveReport &report)
{
    (void)report;
    myStoreGroupNames();
}

void clsWebGroupPage::myShowGroupNames()
{
    for (int g = 0; g < 6; ++g)
        txtUserGroupName[size_t(g)]->setText(gWebUserGroupName[size_t(g)]);
}

void clsWebGroupPage::myStoreGroupNames()
{
    for (int g = 0; g < 6; ++g)
        gWebUserGroupName[size_t(g)] = txtUserGroupName[size_t(g)]->text();
}
