/*
 * Keeps the registered users in the tree widget itself, edits them through the form fields below
 * it, and writes them to the user file on store if something changed. Adding and overwriting take
 * the same path: check the fields, look for a duplicate name, then mySetUserItem, which fills the
 * row and sorts the list. Users turns the rows back into records for saving. m_userListChanged
 * links the buttons to StorePage: add, overwrite and delete set it, and a load or a successful
 * save clears it.
 */
#include "web/widgets/clsWebUserPage.h"

#include "web/widgets/clsWebOptionHost.h"

#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "web/modWebUsers.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The password column shows this whatever the password's length.
const QString kPassMask = QStringLiteral("********");

// The real password is kept under this role of the password column, behind the mask that the
// column shows.
constexpr int PassRole = Qt::UserRole;

// The group column shows a name that can change on the group page; the hidden colGroupNum holds
// the number that sorting, saving and editing use. The header labels and widths follow this order.
enum UserColumn { colName = 0, colPass, colGroup, colMemo, colGroupNum };

// One printable byte each in CP932: ASCII from the blank to "~" and the
// half-width katakana. A control character (pasted, it passes the box) is
// no part of a name: the user list could not hold it.
bool myIsHalfWidth(const QString &text)
{
    // An empty text passes, so the callers test for that first.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F)))
            return false;
    }
    return true;
}

} // namespace

clsWebUserPage::clsWebUserPage(QWidget *dialog, clsWebOptionHost *host)
    : m_dialog(dialog), m_host(host), m_frame(new QFrame(dialog))
{
    QFrame *page = m_frame;
    cLViewUser = new QTreeWidget(page);
    cLViewUser->setObjectName(QStringLiteral("cLViewUser"));
    cLViewUser->setRootIsDecorated(false);
    cLViewUser->setSelectionMode(QAbstractItemView::SingleSelection);
    cLViewUser->setMinimumHeight(gTwipsToPixels(3000, m_frame->logicalDpiX()));
    connect(cLViewUser, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { cLViewUser_DblClick(item); });

    auto field = [&](const QString &name) {
        auto *e = new QLineEdit(page);
        e->setObjectName(name);
        return e;
    };
    txtUserName = field(QStringLiteral("txtUserName"));
    txtUserPass = field(QStringLiteral("txtUserPass"));
    txtUserPass->setEchoMode(QLineEdit::Password);
    gSelectAllTextOnFocus(txtUserName);
    gSelectAllTextOnFocus(txtUserPass);
    cmbGroupForUserPage = new QComboBox(page);
    cmbGroupForUserPage->setObjectName(QStringLiteral("cmbGroupForUserPage"));
    txtUserMemo = field(QStringLiteral("txtUserMemo"));
    QPushButton *add = gNewButton(page, QStringLiteral("cmdUserAdd"), QStringLiteral("追加(&A)"));
    QPushButton *edit = gNewButton(page, QStringLiteral("cmdUserEdit"), QStringLiteral("上書(R)"));
    QPushButton *del = gNewButton(page, QStringLiteral("cmdUserDel"), QStringLiteral("削除(&D)"));
    connect(add, &QPushButton::clicked, this, [this] { cmdUserAdd_Click(); });
    connect(edit, &QPushButton::clicked, this, [this] { cmdUserEdit_Click(); });
    connect(del, &QPushButton::clicked, this, [this] { cmdUserDel_Click(); });

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("ユーザー名："), page), 0, 0);
    form->addWidget(txtUserName, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("※半角2～16文字"), page), 0, 2);
    form->addWidget(new QLabel(QStringLiteral("パスワード："), page), 1, 0);
    form->addWidget(txtUserPass, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("※半角2～16文字"), page), 1, 2);
    form->addWidget(new QLabel(QStringLiteral("ユーザーグループ："), page), 2, 0);
    form->addWidget(cmbGroupForUserPage, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("備考"), page), 3, 0);
    form->addWidget(txtUserMemo, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("※ユーザーは最大50人まで登録可能"), page));
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(del);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("登録ユーザー"), page));
    layout->addWidget(cLViewUser, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void clsWebUserPage::LoadPage()
{
    myInitUserPage();
    // Filling the list is no change by the user; without an edit after it, StorePage leaves the
    // file alone.
    m_userListChanged = false;
}

void clsWebUserPage::EnterPage()
{
    // The group names may have been edited since the page was last shown.
    myRefreshUserGroups();
}

void clsWebUserPage::StorePage(clsSaveReport &report)
{
    // An unchanged list is not written at all. The flag falls only when Check returns true, so
    // after a failed save the next store tries again.
    if (m_userListChanged && report.Check(mySaveUserList(), gWebUserFileName()))
        m_userListChanged = false;
}

void clsWebUserPage::myInfo(const QString &text)
{
    gPlainMsgBox(m_dialog, text, QMessageBox::Information);
}

void clsWebUserPage::myInitUserPage()
{
    myInitUserColumns();
    myLoadUserList();
    myRefreshUserGroups();
}

void clsWebUserPage::myInitUserColumns()
{
    cLViewUser->clear();
    cLViewUser->setColumnCount(5);
    cLViewUser->setHeaderLabels(
        {QStringLiteral("ユーザー名"), QStringLiteral("パスワード"), QStringLiteral("グループ"), QStringLiteral("備考"),
         QStringLiteral("グループ番号")});
    // The widths are in twips, in the order of UserColumn; the last column is hidden as well.
    const int widths[5] = {1800, 1800, 1500, 3000, 0};
    for (int c = 0; c < 5; ++c)
        cLViewUser->setColumnWidth(c, gTwipsToPixels(widths[c], m_frame->logicalDpiX()));
    cLViewUser->setColumnHidden(colGroupNum, true);
}

void clsWebUserPage::myLoadUserList()
{
    // The leading :: picks the free function, since the member of the same name would hide it.
    // Index 0 appends a row.
    for (const WebUser &u : ::myLoadUserList(gWebUserFileName()))
        mySetUserItem(u.Name, u.Pass, u.Group, u.Memo, 0);
}

QList<WebUser> clsWebUserPage::Users() const
{
    QList<WebUser> users;
    for (int i = 0; i < cLViewUser->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = cLViewUser->topLevelItem(i);
        WebUser u;
        u.Name = it->text(colName);
        // The password comes from the role and not from the text: the text is the mask, and saving
        // it would replace every password by asterisks.
        u.Pass = it->data(colPass, PassRole).toString();
        u.Group = qint16(it->text(colGroupNum).toInt());
        u.Memo = it->text(colMemo);
        users.append(u);
    }
    return users;
}

bool clsWebUserPage::mySaveUserList()
{
    bool created = false;
    const QString err = ::mySaveUserList(gWebUserFileName(), Users(), &created);
    if (err.isEmpty())
        return true;
    // The message box appears only when the save function has set created; in both cases the
    // caller gets false and StorePage passes that to the report.
    if (created)
        gPlainMsgBox(m_dialog, QStringLiteral("ユーザー情報の保存に失敗しました。\r\n") + err);
    return false;
}

void clsWebUserPage::mySetUserItem(const QString &strName, const QString &strPass, qint16 intGroup,
                                 const QString &strMemo, qint16 intIndex)
{
    QTreeWidgetItem *it = nullptr;
    // intIndex counts from 1, and a value outside the list appends. With three users, 2 overwrites
    // the second row, while 0 or 4 adds a new one.
    if (intIndex >= 1 && intIndex <= cLViewUser->topLevelItemCount()) {
        it = cLViewUser->topLevelItem(intIndex - 1);
    } else {
        it = new QTreeWidgetItem;
        it->setIcon(colName, gMainImage(QStringLiteral("IMG_SQR_BLUE")));
        cLViewUser->addTopLevelItem(it);
    }
    // A group number outside 0 to 5, for example from the user file, becomes group 0, which keeps
    // the name lookup below in range.
    if (intGroup < 0 || intGroup > 5)
        intGroup = 0;
    it->setText(colName, strName);
    it->setText(colPass, kPassMask);
    it->setData(colPass, PassRole, strPass);
    it->setText(colGroup, m_host->GroupName(intGroup));
    it->setText(colGroupNum, QString::number(intGroup));
    it->setText(colMemo, strMemo);
    // The row may move here, so an index taken before the call need not point to the same user
    // afterwards.
    mySortUsers();
}

void clsWebUserPage::mySortUsers()
{
    // Taking the rows out disturbs the current item and the selection, so both are noted first.
    // The pointer stays valid, because takeTopLevelItem hands the item over without deleting it.
    QTreeWidgetItem *current = cLViewUser->currentItem();
    const bool selected = current && current->isSelected();
    QList<QTreeWidgetItem *> items;
    while (cLViewUser->topLevelItemCount() > 0)
        items.append(cLViewUser->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        // The numbers are compared as text, which gives the right order because mySetUserItem lets
        // only the single digits 0 to 5 through.
        const int g = QString::compare(a->text(colGroupNum), b->text(colGroupNum));
        if (g != 0)
            return g < 0;
        // Upper and lower case differ here: "B" comes before "a".
        return QString::compare(a->text(colName), b->text(colName)) < 0;
    });
    cLViewUser->addTopLevelItems(items);
    if (current) {
        // Making an item current also selects it, so the earlier state is put back afterwards. A
        // row that was current but not selected must stay so, since overwrite and delete act only
        // on a selected row.
        cLViewUser->setCurrentItem(current);
        current->setSelected(selected);
    }
}

void clsWebUserPage::myRefreshUserGroups()
{
    // Refilling the list sets the choice back to group 0.
    cmbGroupForUserPage->clear();
    for (int g = 0; g < 6; ++g)
        cmbGroupForUserPage->addItem(m_host->GroupName(g));
    cmbGroupForUserPage->setCurrentIndex(0);
    // The rows keep their group numbers; only the shown names are renewed from them.
    for (int i = 0; i < cLViewUser->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = cLViewUser->topLevelItem(i);
        const int g = it->text(colGroupNum).toInt();
        it->setText(colGroup, m_host->GroupName(g >= 0 && g <= 5 ? g : 0));
    }
}


bool clsWebUserPage::myCheckUserInput()
{
    // Reports the first problem found, puts the focus in the field concerned and returns false, so
    // that each check can end in a single return.
    const auto fail = [this](QLineEdit *field, const QString &msg) {
        myInfo(msg);
        field->setFocus();
        return false;
    };
    const QString name = txtUserName->text();
    if (name.isEmpty())
        return fail(txtUserName, QStringLiteral("ユーザー名が入力されていません。"));
    if (!myIsHalfWidth(name))
        return fail(txtUserName,
                    QStringLiteral("ユーザー名に全角文字が使われています。半角英数文字で入力してください。"));
    // After the half-width check every character is one byte in CP932, so size() is also the
    // length in bytes. "a" is refused, 2 and 16 characters pass, 17 are refused.
    if (name.size() < 2 || name.size() > 16)
        return fail(txtUserName, QStringLiteral("ユーザー名は半角2文字～16文字の範囲で入力してください。"));
    const QString pass = txtUserPass->text();
    if (pass.isEmpty())
        return fail(txtUserPass, QStringLiteral("パスワードが入力されていません。"));
    if (!myIsHalfWidth(pass))
        return fail(txtUserPass,
                    QStringLiteral("パスワードに全角文字が使われています。半角英数文字で入力してください。"));
    if (pass.size() < 2 || pass.size() > 16)
        return fail(txtUserPass, QStringLiteral("パスワードは半角2文字～16文字の範囲で入力してください。"));
    const QString memo = txtUserMemo->text();
    if (!memo.isEmpty()) {
        // The memo is optional, so only a filled one is checked. A non-empty result is itself the
        // message to show.
        const QString msg = gCheckTextLength(memo, 256);
        if (!msg.isEmpty())
            return fail(txtUserMemo, msg);
    }
    return true;
}

bool clsWebUserPage::myIsUserNameUsed(const QString &strMode)
{
    const QString name = txtUserName->text();
    QTreeWidgetItem *selected = cLViewUser->currentItem();
    for (int i = 0; i < cLViewUser->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = cLViewUser->topLevelItem(i);
        // An overwrite may keep the user's own name, so the row being edited is left out; the same
        // name in any other row still counts. The comparison is exact, so "User1" and "user1" are
        // two names.
        if (strMode == QStringLiteral("EDIT") && it == selected)
            continue;
        if (it->text(colName) == name) {
            myInfo(QStringLiteral("既に同じ名前のユーザー「") + name + QStringLiteral("」が登録されています。"));
            txtUserName->setFocus();
            return true;
        }
    }
    return false;
}

void clsWebUserPage::cmdUserAdd_Click()
{
    if (cLViewUser->topLevelItemCount() >= kWebUserEntryMax) {
        gPlainMsgBox(m_dialog, QStringLiteral("ユーザーの登録数は50人までとなっています。\r\n"
                                          "現在50人登録されているため、これ以上登録出来ません。"));
        return;
    }
    // The order matters: the name is looked up only after it has passed the input check, so the
    // user gets one message at a time.
    if (!myCheckUserInput() || myIsUserNameUsed(QStringLiteral("ADD")))
        return;
    mySetUserItem(txtUserName->text(), txtUserPass->text(), qint16(cmbGroupForUserPage->currentIndex()),
                  txtUserMemo->text(), 0);
    txtUserName->setFocus();
    m_userListChanged = true;
}

void clsWebUserPage::cmdUserEdit_Click()
{
    QTreeWidgetItem *selected = cLViewUser->currentItem();
    // A row can be current without being selected, so both are tested; otherwise a row that is not
    // highlighted could be overwritten.
    if (!selected || !selected->isSelected()) {
        txtUserName->setFocus();
        return;
    }
    if (!myCheckUserInput() || myIsUserNameUsed(QStringLiteral("EDIT")))
        return;
    const QString question = QStringLiteral("現在選択されているユーザー「") + selected->text(colName)
        + QStringLiteral("」を\r\n「") + txtUserName->text() + QStringLiteral("」で上書きします。\r\nよろしいですか？");
    if (gPlainMsgBox(m_dialog, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        txtUserName->setFocus();
        return;
    }
    // The tree counts from 0 and mySetUserItem from 1: the first row is passed as 1, since 0 would
    // append a second entry instead of overwriting.
    mySetUserItem(txtUserName->text(), txtUserPass->text(), qint16(cmbGroupForUserPage->currentIndex()),
                  txtUserMemo->text(), qint16(cLViewUser->indexOfTopLevelItem(selected) + 1));
    txtUserName->setFocus();
    m_userListChanged = true;
}

void clsWebUserPage::cmdUserDel_Click()
{
    QTreeWidgetItem *selected = cLViewUser->currentItem();
    if (cLViewUser->topLevelItemCount() == 0 || !selected || !selected->isSelected())
        return;
    const QString question =
        QStringLiteral("ユーザー「") + selected->text(colName) + QStringLiteral("」を削除します。\r\nよろしいですか？");
    if (gPlainMsgBox(m_dialog, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting the item also takes it out of the tree.
    delete selected;
    m_userListChanged = true;
}

void clsWebUserPage::cLViewUser_DblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    txtUserName->setText(item->text(colName));
    txtUserPass->setText(item->data(colPass, PassRole).toString());
    // The list is filled with groups 0 to 5 in order, so the group number is also its index.
    cmbGroupForUserPage->setCurrentIndex(item->text(colGroupNum).toInt());
    txtUserMemo->setText(item->text(colMemo));
    txtUserName->setFocus();
}

