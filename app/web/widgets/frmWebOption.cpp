#include "web/widgets/frmWebOption.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modBrowseFolder.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "web/modWebSetting.h"
#include "web/modWebUsers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kMark = QStringLiteral("○");
// The password column shows this whatever the password's length.
const QString kPassMask = QStringLiteral("********");

constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;
constexpr int PassRole = Qt::UserRole;

enum UserColumn { colName = 0, colPass, colGroup, colMemo, colGroupNum };
constexpr int kColSensorID = 7;
constexpr int kColDataType = 8;

QString myPermissionMark(bool b)
{
    return b ? kMark : QString();
}

int px(QWidget *w, double twips)
{
    return gTwipsToPixels(twips, w->logicalDpiX());
}

} // namespace

frmWebOption::frmWebOption(QWidget *parent, bool isDebugMode) : clsModalDialog(parent, true), m_isDebugMode(isDebugMode)
{
    setObjectName(QStringLiteral("frmWebOption"));
    static const char *const captions[5] = {"基本設定", "出力アイテム選択", "グループ管理", "ユーザー管理",
                                            "アクセス権管理"};
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    auto *tabRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        optTab[size_t(i)] = gNewButton(this, QStringLiteral("optTab%1").arg(i), QString::fromUtf8(captions[i]));
        optTab[size_t(i)]->setCheckable(true);
        m_tabGroup->addButton(optTab[size_t(i)], i);
        tabRow->addWidget(optTab[size_t(i)]);
        connect(optTab[size_t(i)], &QPushButton::clicked, this, [this, i] { optTab_Click(i); });
    }
    tabRow->addStretch(1);

    fraPage = {myBuildPage0(), myBuildPage1(), myBuildPage2(), myBuildPage3(), myBuildPage4()};
    auto *pages = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        fraPage[size_t(i)]->setObjectName(QStringLiteral("fraPage%1").arg(i));
        pages->addWidget(fraPage[size_t(i)], 0, 0);
    }

    cmdOK = myNewOKButton(QStringLiteral("設定(&O)"));
    QPushButton *cancel = myNewCancelButton(QStringLiteral("キャンセル(&C)"));
    QPushButton *help = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    connect(help, &QPushButton::clicked, this, [] { gShowHelpTopic(1130400); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tabRow);
    layout->addLayout(pages, 1);
    layout->addLayout(gNewButtonRow({cmdOK, cancel, help}));
    gSetupDialogFrame(this, QStringLiteral("WEB出力設定"));

    // Form_Load.
    fraWebDir->setVisible(m_isDebugMode);
    myShowSettings();
    myInitTreeViews();
    myInitPermissionPage();
    myShowGroupNames();
    myInitUserPage();
    m_userListChanged = false;
    myShowPage(0);
}

// ---- Pages -------------------------------------------------------------------

QFrame *frmWebOption::myBuildPage0()
{
    auto *page = new QFrame(this);
    chkIsUseDelayNotice = new QCheckBox(QStringLiteral("データ更新の遅延を強調表示する"), page);
    chkIsUseDelayNotice->setObjectName(QStringLiteral("chkIsUseDelayNotice"));
    connect(chkIsUseDelayNotice, &QCheckBox::toggled, this, [this] { chkIsUseDelayNotice_Click(); });
    lblDelayNotice1 = gNewLabel(page, QStringLiteral("lblDelayNotice1"), QStringLiteral("最新データ一覧画面で"));
    txtDelayNoticeTime = new QLineEdit(page);
    txtDelayNoticeTime->setObjectName(QStringLiteral("txtDelayNoticeTime"));
    txtDelayNoticeTime->setFixedWidth(px(this, 900));
    gSetTypedCharFilter(txtDelayNoticeTime, QStringLiteral("0123456789"));
    gSelectAllTextOnFocus(txtDelayNoticeTime);
    lblDelayNotice2 = gNewLabel(page, QStringLiteral("lblDelayNotice2"),
                                QStringLiteral("（分） 以上データ更新が無い場合に強調表示する"));
    lblDelayNotice3 = gNewLabel(page, QStringLiteral("lblDelayNotice3"),
                                QStringLiteral("※メール遅延など一時的な遅延を考慮して、実際の観測インターバルよりも"
                                               "余裕を持った値を設定してください。"));
    lblDelayNotice3->setWordWrap(true);

    auto *title = new QGroupBox(QStringLiteral("WEBサイトタイトル"), page);
    txtWebTitle = new QPlainTextEdit(title);
    txtWebTitle->setObjectName(QStringLiteral("txtWebTitle"));
    txtWebTitle->setTabChangesFocus(true);
    txtWebTitle->installEventFilter(this);
    gSelectAllTextOnFocus(txtWebTitle);
    auto *titleLayout = new QVBoxLayout(title);
    titleLayout->addWidget(txtWebTitle);
    titleLayout->addWidget(new QLabel(
        QStringLiteral("改行に対応していますが、実際の表示はWEBブラウザ上で確認してください。"), title));

    fraWebDir = new QGroupBox(QStringLiteral("出力先フォルダ"), page);
    fraWebDir->setObjectName(QStringLiteral("fraWebDir"));
    txtWebDir = new QLineEdit(fraWebDir);
    txtWebDir->setObjectName(QStringLiteral("txtWebDir"));
    gSelectAllTextOnFocus(txtWebDir);
    QPushButton *browse = gNewButton(fraWebDir, QStringLiteral("cmdBrowse"), QStringLiteral("参照..."));
    connect(browse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    auto *dirLayout = new QHBoxLayout(fraWebDir);
    dirLayout->addWidget(txtWebDir, 1);
    dirLayout->addWidget(browse);

    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(lblDelayNotice1);
    delayRow->addWidget(txtDelayNoticeTime);
    delayRow->addWidget(lblDelayNotice2);
    delayRow->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chkIsUseDelayNotice);
    layout->addLayout(delayRow);
    layout->addWidget(lblDelayNotice3);
    layout->addWidget(title, 1);
    layout->addWidget(fraWebDir);
    return page;
}

QFrame *frmWebOption::myBuildPage1()
{
    auto *page = new QFrame(this);
    auto makeTree = [&](const QString &name, const QString &caption, QTreeWidget *&tree) {
        auto *box = new QGroupBox(caption, page);
        tree = new QTreeWidget(box);
        tree->setObjectName(name);
        tree->setHeaderHidden(true);
        tree->setMinimumSize(px(this, 3600), px(this, 4500));
        connect(tree, &QTreeWidget::itemChanged, this, [this, tree](QTreeWidgetItem *node, int column) {
            if (column == 0)
                myNodeCheck(tree, node);
        });
        auto *l = new QVBoxLayout(box);
        l->addWidget(tree);
        return box;
    };
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(makeTree(QStringLiteral("cTViewSensor"), QStringLiteral("出力するセンサの選択"), cTViewSensor));
    layout->addWidget(
        makeTree(QStringLiteral("cTViewGraph"), QStringLiteral("出力するカスタムグラフの選択"), cTViewGraph));
    return page;
}

QFrame *frmWebOption::myBuildPage2()
{
    auto *page = new QFrame(this);
    auto *layout = new QVBoxLayout(page);
    for (int g = 0; g < 6; ++g) {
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
    return page;
}

QFrame *frmWebOption::myBuildPage3()
{
    auto *page = new QFrame(this);
    cLViewUser = new QTreeWidget(page);
    cLViewUser->setObjectName(QStringLiteral("cLViewUser"));
    cLViewUser->setRootIsDecorated(false);
    cLViewUser->setSelectionMode(QAbstractItemView::SingleSelection);
    cLViewUser->setMinimumHeight(px(this, 3000));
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
    return page;
}

QFrame *frmWebOption::myBuildPage4()
{
    auto *page = new QFrame(this);
    cGridPermission = new QTableWidget(page);
    cGridPermission->setObjectName(QStringLiteral("cGridPermission"));
    cGridPermission->verticalHeader()->hide();
    cGridPermission->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cGridPermission->setSelectionMode(QAbstractItemView::SingleSelection);
    cGridPermission->installEventFilter(this);
    cGridPermission->setMinimumSize(px(this, 9600), px(this, 4000));
    connect(cGridPermission, &QTableWidget::cellDoubleClicked, this, [this](int, int) { myTogglePermission(); });

    auto *bulk = new QGroupBox(QStringLiteral("一括操作"), page);
    cmbGroupForPermissionPage = new QComboBox(bulk);
    cmbGroupForPermissionPage->setObjectName(QStringLiteral("cmbGroupForPermissionPage"));
    QPushButton *setAll = gNewButton(bulk, QStringLiteral("cmdPermissionSetAll"), QStringLiteral("全て設定"));
    QPushButton *clearAll = gNewButton(bulk, QStringLiteral("cmdPermissionClearAll"), QStringLiteral("全て解除"));
    QPushButton *copy = gNewButton(bulk, QStringLiteral("cmdPermissionCopy"), QStringLiteral("下位グループにコピー"));
    connect(setAll, &QPushButton::clicked, this, [this] { myBulk(0); });
    connect(clearAll, &QPushButton::clicked, this, [this] { myBulk(1); });
    connect(copy, &QPushButton::clicked, this, [this] { myBulk(2); });
    auto *bulkLayout = new QHBoxLayout(bulk);
    bulkLayout->addWidget(cmbGroupForPermissionPage);
    bulkLayout->addWidget(new QLabel(QStringLiteral("のアクセス権を"), bulk));
    bulkLayout->addWidget(setAll);
    bulkLayout->addWidget(clearAll);
    bulkLayout->addWidget(copy);
    bulkLayout->addStretch(1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(cGridPermission, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("○ = アクセス許可、空白 = アクセス禁止　※セルをダブルクリックすると変更できます"), page));
    layout->addWidget(bulk);
    return page;
}

bool frmWebOption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtWebTitle) {
        // Enter makes a new line in the title, not OK.
        if (event->type() == QEvent::FocusIn)
            cmdOK->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            cmdOK->setDefault(true);
    } else if (watched == cGridPermission && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        myTogglePermission();
        return true;
    }
    return clsModalDialog::eventFilter(watched, event);
}

// ---- Page 0 ------------------------------------------------------------------

bool frmWebOption::IsUseDelayNotice() const
{
    return chkIsUseDelayNotice->checkState() != Qt::Unchecked;
}

void frmWebOption::setIsUseDelayNotice(bool v)
{
    chkIsUseDelayNotice->setChecked(v);
    chkIsUseDelayNotice_Click();
}

qint16 frmWebOption::DelayNoticeTime() const
{
    return gTextToInt(txtDelayNoticeTime->text()).value_or(0);
}

void frmWebOption::setDelayNoticeTime(qint16 v)
{
    txtDelayNoticeTime->setText(QString::number(v));
}

void frmWebOption::chkIsUseDelayNotice_Click()
{
    const bool on = IsUseDelayNotice();
    for (QWidget *w : std::initializer_list<QWidget *>{lblDelayNotice1, lblDelayNotice2, lblDelayNotice3,
                                                       txtDelayNoticeTime})
        w->setEnabled(on);
}

void frmWebOption::myShowSettings()
{
    txtWebDir->setText(gGetWebDir());
    QString title = gWebTitle;
    title.replace(kCrLf, QStringLiteral("\n"));
    txtWebTitle->setPlainText(title);
    setIsUseDelayNotice(gIsUseDelayNotice);
    setDelayNoticeTime(gDelayNoticeTime);
}

void frmWebOption::myStoreSettings()
{
    gSetWebDir(txtWebDir->text());
    QString title = txtWebTitle->toPlainText();
    title.replace(kCrLf, QStringLiteral("\n"));
    title.replace(u'\n', kCrLf);
    gWebTitle = title;
    gIsUseDelayNotice = IsUseDelayNotice();
    gDelayNoticeTime = DelayNoticeTime();
}

void frmWebOption::myInfo(const QString &text)
{
    gPlainMsgBox(this, text, QMessageBox::Information);
}

bool frmWebOption::myCheckDelayNoticeTime()
{
    const QString text = txtDelayNoticeTime->text();
    const QString msg = text.isEmpty() ? QStringLiteral("値が入力されていません。") : gCheckLongRange(text, 1, 9999);
    if (msg.isEmpty())
        return true;
    myShowPage(0);
    myInfo(msg);
    // A disabled minutes box cannot take the focus: the check box that
    // enables it is where the user goes to mend it.
    if (txtDelayNoticeTime->isEnabled())
        txtDelayNoticeTime->setFocus();
    else
        chkIsUseDelayNotice->setFocus();
    return false;
}

bool frmWebOption::myCheckWebDir(const QString &strDir)
{
    if (!m_isDebugMode)
        return true;
    if (gFolderExists(strDir))
        return true;
    myShowPage(0);
    txtWebDir->setFocus();
    if (gIsBlankText(strDir)) {
        myInfo(QStringLiteral("出力先フォルダが入力されていません。"));
        return false;
    }
    if (gPlainMsgBox(this, strDir + QStringLiteral("\r\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？"),
                     QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;
    const QString err = gCreateFolder(strDir);
    if (err.isEmpty())
        return true;
    myInfo(err);
    return false;
}

void frmWebOption::cmdBrowse_Click()
{
    const QString dir =
        gBrowseForFolder(QStringLiteral("フォルダの選択"), this, 0, BIF_RETURNONLYFSDIRS, QString());
    if (!dir.isEmpty())
        txtWebDir->setText(dir);
    txtWebDir->setFocus();
}

// ---- Pages and OK ------------------------------------------------------------

void frmWebOption::optTab_Click(int n)
{
    if (n != m_currentPage)
        myShowPage(n);
}

void frmWebOption::myShowPage(int n)
{
    if (n < 0 || n > 4)
        return;
    if (n == 3)
        myRefreshUserGroups();
    else if (n == 4)
        myInitPermissionGrid();
    for (int i = 0; i < 5; ++i)
        fraPage[size_t(i)]->setVisible(i == n);
    optTab[size_t(n)]->setChecked(true);
    m_currentPage = n;
}

void frmWebOption::cmdOK_Click()
{
    if (!myCheckDelayNoticeTime())
        return;
    if (!myCheckWebDir(txtWebDir->text()))
        return;
    clsSaveReport saved;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        myStoreSettings();
        myStoreWebOutputFlags();
        myStorePermissions();
        myStoreGroupNames();
        if (m_userListChanged && saved.Check(mySaveUserList(), gWebUserFileName()))
            m_userListChanged = false;
        saved.Check(gWriteIni(), gIniFile.FileName());
        mySaveFolderLists(saved);
        mySaveSensors(saved);
        mySaveGraphItems(saved);
    }
    // The savers logged what failed; the user learns which files did not
    // take the settings, and the dialog stays open with the edits, so that
    // OK can try again.
    if (!saved.Report(this))
        return;
    clsModalDialog::cmdOK_Click();
}

// ---- Published items ---------------------------------------------------------

namespace {

QTreeWidgetItem *myNewNode(const QString &key, const QString &text, const QString &image, const QString &tag,
                           bool checked)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, KeyRole, key);
    node->setData(0, TagRole, tag);
    node->setIcon(0, gMainImage(image));
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return node;
}

// Every node of a tree in node order (roots, each followed by its children).
QList<QTreeWidgetItem *> myAllNodes(const QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = tree->topLevelItem(i);
        nodes.append(root);
        for (int c = 0; c < root->childCount(); ++c)
            nodes.append(root->child(c));
    }
    return nodes;
}

// Folders as roots, each item under its folder; an item whose folder is not
// listed comes after the folders as a root of its own.
template <typename ForEachItem>
void myFillTree(QTreeWidget *tree, const clsFolders &folders, ForEachItem forEachItem)
{
    const QSignalBlocker block(tree);
    tree->hide();
    tree->clear();
    QHash<QString, QTreeWidgetItem *> folderNodes;
    for (const clsFolder *f : folders) {
        QTreeWidgetItem *node =
            myNewNode(f->FolderID(), f->Name(), QStringLiteral("IMG_FOLDER_OPEN"), kItemTViewFolder, f->IsWebOutput());
        tree->addTopLevelItem(node);
        node->setExpanded(true);
        folderNodes.insert(f->FolderID(), node);
    }
    forEachItem([&](const QString &folderId, QTreeWidgetItem *node) {
        if (QTreeWidgetItem *parent = folderNodes.value(folderId))
            parent->addChild(node);
        else
            tree->addTopLevelItem(node);
    });
    if (tree->topLevelItemCount() > 0)
        tree->topLevelItem(0)->setExpanded(true);
    tree->show();
}

} // namespace

void frmWebOption::myInitTreeViews()
{
    myInitSensorTree();
    myInitGraphTree();
}

void frmWebOption::myInitSensorTree()
{
    myFillTree(cTViewSensor, gFolders, [](const auto &add) {
        for (const clsSensor *s : gSensors) {
            QTreeWidgetItem *node = myNewNode(s->SensorID(), s->SensorTypeName() + QStringLiteral("：") + s->Name(),
                                              QStringLiteral("IMG_SQR_BLUE"), kItemTViewSensor, s->IsWebOutput());
            node->setForeground(0, QBrush(gColorFromRef(s->NameColor())));
            add(s->FolderID(), node);
        }
    });
}

void frmWebOption::myInitGraphTree()
{
    myFillTree(cTViewGraph, gCustomGraphFolders, [](const auto &add) {
        for (const clsGraphItem *g : gCustomGraphs)
            add(g->FolderID(), myNewNode(g->GraphItemID(), g->Name(), QStringLiteral("IMG_GRAPH"), kItemTViewGraphItem,
                                         g->IsWebOutput()));
    });
}

void frmWebOption::myNodeCheck(QTreeWidget *tree, QTreeWidgetItem *node)
{
    // The marks set here raise no further check events.
    const QSignalBlocker block(tree);
    const Qt::CheckState state = node->checkState(0);
    if (node->data(0, TagRole).toString() == kItemTViewFolder) {
        for (int c = 0; c < node->childCount(); ++c)
            node->child(c)->setCheckState(0, state);
        return;
    }
    QTreeWidgetItem *folder = node->parent();
    if (!folder)
        return;
    if (state == Qt::Checked) {
        folder->setCheckState(0, Qt::Checked);
        return;
    }
    for (int c = 0; c < folder->childCount(); ++c)
        if (folder->child(c)->checkState(0) == Qt::Checked)
            return;
    folder->setCheckState(0, Qt::Unchecked);
}

void frmWebOption::myStoreWebOutputFlags()
{
    for (QTreeWidgetItem *node : myAllNodes(cTViewSensor)) {
        const QString key = node->data(0, KeyRole).toString();
        const bool on = node->checkState(0) == Qt::Checked;
        const QString tag = node->data(0, TagRole).toString();
        if (tag == kItemTViewFolder) {
            if (clsFolder *f = gFolders.Item(key))
                f->setIsWebOutput(on);
        } else if (tag == kItemTViewSensor) {
            if (clsSensor *s = gSensors.Item(key))
                s->setIsWebOutput(on);
        }
    }
    for (QTreeWidgetItem *node : myAllNodes(cTViewGraph)) {
        const QString key = node->data(0, KeyRole).toString();
        const bool on = node->checkState(0) == Qt::Checked;
        const QString tag = node->data(0, TagRole).toString();
        if (tag == kItemTViewFolder) {
            if (clsFolder *f = gCustomGraphFolders.Item(key))
                f->setIsWebOutput(on);
        } else if (tag == kItemTViewGraphItem) {
            if (clsGraphItem *g = gCustomGraphs.Item(key))
                g->setIsWebOutput(on);
        }
    }
}

void frmWebOption::mySaveFolderLists(clsSaveReport &report)
{
    report.Check(gFolders.SaveFolderList(), gFolders.FilePath());
    report.Check(gCustomGraphFolders.SaveFolderList(), gCustomGraphFolders.FilePath());
}

void frmWebOption::mySaveSensors(clsSaveReport &report)
{
    for (clsSensor *s : gSensors)
        report.Check(s->SaveSensorParameter(), s->DataDir() + QStringLiteral("sensor.ini"));
}

void frmWebOption::mySaveGraphItems(clsSaveReport &report)
{
    for (clsGraphItem *g : gCustomGraphs)
        report.Check(g->SaveGraphItemParameter(), g->INIFILENAME());
}

// ---- Groups and users --------------------------------------------------------

void frmWebOption::myShowGroupNames()
{
    for (int g = 0; g < 6; ++g)
        txtUserGroupName[size_t(g)]->setText(gWebUserGroupName[size_t(g)]);
}

void frmWebOption::myStoreGroupNames()
{
    for (int g = 0; g < 6; ++g)
        gWebUserGroupName[size_t(g)] = txtUserGroupName[size_t(g)]->text();
}

void frmWebOption::myInitUserPage()
{
    myInitUserColumns();
    myLoadUserList();
    myRefreshUserGroups();
}

void frmWebOption::myInitUserColumns()
{
    cLViewUser->clear();
    cLViewUser->setColumnCount(5);
    cLViewUser->setHeaderLabels(
        {QStringLiteral("ユーザー名"), QStringLiteral("パスワード"), QStringLiteral("グループ"), QStringLiteral("備考"),
         QStringLiteral("グループ番号")});
    const int widths[5] = {1800, 1800, 1500, 3000, 0};
    for (int c = 0; c < 5; ++c)
        cLViewUser->setColumnWidth(c, px(this, widths[c]));
    cLViewUser->setColumnHidden(colGroupNum, true);
}

void frmWebOption::myLoadUserList()
{
    for (const WebUser &u : ::myLoadUserList(gWebUserFileName()))
        mySetUserItem(u.Name, u.Pass, u.Group, u.Memo, 0);
}

QList<WebUser> frmWebOption::Users() const
{
    QList<WebUser> users;
    for (int i = 0; i < cLViewUser->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = cLViewUser->topLevelItem(i);
        WebUser u;
        u.Name = it->text(colName);
        u.Pass = it->data(colPass, PassRole).toString();
        u.Group = qint16(it->text(colGroupNum).toInt());
        u.Memo = it->text(colMemo);
        users.append(u);
    }
    return users;
}

bool frmWebOption::mySaveUserList()
{
    bool created = false;
    const QString err = ::mySaveUserList(gWebUserFileName(), Users(), &created);
    if (err.isEmpty())
        return true;
    if (created)
        gPlainMsgBox(this, QStringLiteral("ユーザー情報の保存に失敗しました。\r\n") + err);
    return false;
}

void frmWebOption::mySetUserItem(const QString &strName, const QString &strPass, qint16 intGroup,
                                 const QString &strMemo, qint16 intIndex)
{
    QTreeWidgetItem *it = nullptr;
    if (intIndex >= 1 && intIndex <= cLViewUser->topLevelItemCount()) {
        it = cLViewUser->topLevelItem(intIndex - 1);
    } else {
        it = new QTreeWidgetItem;
        it->setIcon(colName, gMainImage(QStringLiteral("IMG_SQR_BLUE")));
        cLViewUser->addTopLevelItem(it);
    }
    if (intGroup < 0 || intGroup > 5)
        intGroup = 0;
    it->setText(colName, strName);
    it->setText(colPass, kPassMask);
    it->setData(colPass, PassRole, strPass);
    it->setText(colGroup, txtUserGroupName[size_t(intGroup)]->text());
    it->setText(colGroupNum, QString::number(intGroup));
    it->setText(colMemo, strMemo);
    mySortUsers();
}

void frmWebOption::mySortUsers()
{
    QTreeWidgetItem *current = cLViewUser->currentItem();
    const bool selected = current && current->isSelected();
    QList<QTreeWidgetItem *> items;
    while (cLViewUser->topLevelItemCount() > 0)
        items.append(cLViewUser->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        const int g = QString::compare(a->text(colGroupNum), b->text(colGroupNum));
        if (g != 0)
            return g < 0;
        return QString::compare(a->text(colName), b->text(colName)) < 0;
    });
    cLViewUser->addTopLevelItems(items);
    if (current) {
        cLViewUser->setCurrentItem(current);
        current->setSelected(selected);
    }
}

void frmWebOption::myRefreshUserGroups()
{
    cmbGroupForUserPage->clear();
    for (int g = 0; g < 6; ++g)
        cmbGroupForUserPage->addItem(txtUserGroupName[size_t(g)]->text());
    cmbGroupForUserPage->setCurrentIndex(0);
    for (int i = 0; i < cLViewUser->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = cLViewUser->topLevelItem(i);
        const int g = it->text(colGroupNum).toInt();
        it->setText(colGroup, txtUserGroupName[size_t(g >= 0 && g <= 5 ? g : 0)]->text());
    }
}

namespace {

// One printable byte each in CP932: ASCII from the blank to "~" and the
// half-width katakana. A control character (pasted, it passes the box) is
// no part of a name: the user list could not hold it.
bool myIsHalfWidth(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F)))
            return false;
    }
    return true;
}

} // namespace

bool frmWebOption::myCheckUserInput()
{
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
        const QString msg = gCheckTextLength(memo, 256);
        if (!msg.isEmpty())
            return fail(txtUserMemo, msg);
    }
    return true;
}

bool frmWebOption::myIsUserNameUsed(const QString &strMode)
{
    const QString name = txtUserName->text();
    QTreeWidgetItem *selected = cLViewUser->currentItem();
    for (int i = 0; i < cLViewUser->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = cLViewUser->topLevelItem(i);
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

void frmWebOption::cmdUserAdd_Click()
{
    if (cLViewUser->topLevelItemCount() >= kWebUserEntryMax) {
        gPlainMsgBox(this, QStringLiteral("ユーザーの登録数は50人までとなっています。\r\n"
                                          "現在50人登録されているため、これ以上登録出来ません。"));
        return;
    }
    if (!myCheckUserInput() || myIsUserNameUsed(QStringLiteral("ADD")))
        return;
    mySetUserItem(txtUserName->text(), txtUserPass->text(), qint16(cmbGroupForUserPage->currentIndex()),
                  txtUserMemo->text(), 0);
    txtUserName->setFocus();
    m_userListChanged = true;
}

void frmWebOption::cmdUserEdit_Click()
{
    QTreeWidgetItem *selected = cLViewUser->currentItem();
    if (!selected || !selected->isSelected()) {
        txtUserName->setFocus();
        return;
    }
    if (!myCheckUserInput() || myIsUserNameUsed(QStringLiteral("EDIT")))
        return;
    const QString question = QStringLiteral("現在選択されているユーザー「") + selected->text(colName)
        + QStringLiteral("」を\r\n「") + txtUserName->text() + QStringLiteral("」で上書きします。\r\nよろしいですか？");
    if (gPlainMsgBox(this, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        txtUserName->setFocus();
        return;
    }
    mySetUserItem(txtUserName->text(), txtUserPass->text(), qint16(cmbGroupForUserPage->currentIndex()),
                  txtUserMemo->text(), qint16(cLViewUser->indexOfTopLevelItem(selected) + 1));
    txtUserName->setFocus();
    m_userListChanged = true;
}

void frmWebOption::cmdUserDel_Click()
{
    QTreeWidgetItem *selected = cLViewUser->currentItem();
    if (cLViewUser->topLevelItemCount() == 0 || !selected || !selected->isSelected())
        return;
    const QString question =
        QStringLiteral("ユーザー「") + selected->text(colName) + QStringLiteral("」を削除します。\r\nよろしいですか？");
    if (gPlainMsgBox(this, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    delete selected;
    m_userListChanged = true;
}

void frmWebOption::cLViewUser_DblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    txtUserName->setText(item->text(colName));
    txtUserPass->setText(item->data(colPass, PassRole).toString());
    cmbGroupForUserPage->setCurrentIndex(item->text(colGroupNum).toInt());
    txtUserMemo->setText(item->text(colMemo));
    txtUserName->setFocus();
}

// ---- Access rights -----------------------------------------------------------

void frmWebOption::myInitPermissionPage()
{
    myInitPermissionGrid();
}

void frmWebOption::myInitPermissionGrid()
{
    QTableWidget *grid = cGridPermission;
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(9);
    grid->setColumnWidth(0, px(this, 2200));
    for (int c = 1; c <= 6; ++c) {
        grid->setColumnWidth(c, px(this, 1200));
        auto *head = new QTableWidgetItem;
        head->setTextAlignment(Qt::AlignCenter);
        grid->setHorizontalHeaderItem(c, head);
    }
    grid->setHorizontalHeaderItem(0, new QTableWidgetItem);
    grid->setColumnHidden(kColSensorID, true);
    grid->setColumnHidden(kColDataType, true);
    grid->horizontalHeader()->setFixedHeight(gTwipsToPixels(400, logicalDpiY()));
    grid->verticalHeader()->setDefaultSectionSize(gTwipsToPixels(250, logicalDpiY()));
    grid->verticalHeader()->setMinimumSectionSize(1);

    for (QTreeWidgetItem *node : myAllNodes(cTViewSensor)) {
        if (node->data(0, TagRole).toString() != kItemTViewSensor || node->checkState(0) != Qt::Checked)
            continue;
        const clsSensor *s = gSensors.Item(node->data(0, KeyRole).toString());
        if (!s)
            continue;
        QStringList cells{s->NameWithType()};
        for (int g = 0; g < 6; ++g)
            cells << myPermissionMark(s->WebPermission(g));
        cells << s->SensorID() << QString();
        myAddPermissionRow(cells.join(u'\t'), true);
        for (qint32 n = 1; n <= s->DataTypeCount(); ++n) {
            QStringList row{QStringLiteral("- - ") + s->DataTypeName(n)};
            for (int g = 0; g < 6; ++g)
                row << myPermissionMark(s->WebDataTypePermission(n, g));
            row << s->SensorID() << QString::number(n);
            myAddPermissionRow(row.join(u'\t'), false);
        }
    }
    if (grid->rowCount() == 0)
        myAddPermissionRow(QString(), false);
    grid->setCurrentCell(0, 1);
    myRefreshPermissionGroups();
}

void frmWebOption::myAddPermissionRow(const QString &strText, bool bSensorRow)
{
    QTableWidget *grid = cGridPermission;
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setRowHeight(row, gTwipsToPixels(250, logicalDpiY()));
    const QStringList cells = strText.split(u'\t');
    for (int c = 0; c < 9; ++c) {
        auto *cell = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c == 0) {
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (bSensorRow) {
                QFont f = cell->font();
                f.setBold(true);
                cell->setFont(f);
            }
        } else if (c <= 6) {
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setForeground(QColor(255, 0, 0));
            if (bSensorRow)
                cell->setBackground(QColor(192, 192, 192));
        }
        grid->setItem(row, c, cell);
    }
}

void frmWebOption::myRefreshPermissionGroups()
{
    cmbGroupForPermissionPage->clear();
    for (int g = 0; g < 6; ++g) {
        cmbGroupForPermissionPage->addItem(txtUserGroupName[size_t(g)]->text());
        cGridPermission->horizontalHeaderItem(g + 1)->setText(txtUserGroupName[size_t(g)]->text());
    }
    cmbGroupForPermissionPage->setCurrentIndex(0);
}

QString frmWebOption::myRowSensorID(int row) const
{
    const QTableWidgetItem *cell = cGridPermission->item(row, kColSensorID);
    return cell ? cell->text() : QString();
}

QString frmWebOption::myRowDataType(int row) const
{
    const QTableWidgetItem *cell = cGridPermission->item(row, kColDataType);
    return cell ? cell->text() : QString();
}

bool frmWebOption::myMarked(int row, int col) const
{
    const QTableWidgetItem *cell = cGridPermission->item(row, col);
    return cell && !cell->text().isEmpty();
}

void frmWebOption::mySetMark(int row, int col, bool on)
{
    if (QTableWidgetItem *cell = cGridPermission->item(row, col))
        cell->setText(myPermissionMark(on));
}

void frmWebOption::myTogglePermission()
{
    const int row = cGridPermission->currentRow();
    const int col = cGridPermission->currentColumn();
    if (row < 0 || col < 1 || col > 6)
        return;
    const bool on = !myMarked(row, col);
    mySetMark(row, col, on);
    if (myRowDataType(row).isEmpty())
        mySetDataTypeRows(row, col, on);
    else
        mySyncSensorRow(row, col, on);
}

void frmWebOption::mySetDataTypeRows(int row, int col, bool on)
{
    const QString id = myRowSensorID(row);
    for (int r = row + 1; r < cGridPermission->rowCount(); ++r) {
        if (myRowSensorID(r) != id || myRowDataType(r).isEmpty())
            break;
        mySetMark(r, col, on);
    }
}

void frmWebOption::mySyncSensorRow(int row, int col, bool on)
{
    const QString id = myRowSensorID(row);
    int sensorRow = row;
    while (sensorRow >= 0 && !(myRowSensorID(sensorRow) == id && myRowDataType(sensorRow).isEmpty()))
        --sensorRow;
    if (sensorRow < 0)
        return;
    if (on) {
        mySetMark(sensorRow, col, true);
        return;
    }
    for (int r = sensorRow + 1; r < cGridPermission->rowCount(); ++r) {
        if (myRowSensorID(r) != id || myRowDataType(r).isEmpty())
            break;
        if (myMarked(r, col))
            return;
    }
    mySetMark(sensorRow, col, false);
}

void frmWebOption::myBulk(int mode)
{
    const int g = cmbGroupForPermissionPage->currentIndex();
    if (g < 0 || g > 5 || (mode == 2 && g == 5))
        return;
    const int col = g + 1;
    for (int r = 0; r < cGridPermission->rowCount(); ++r) {
        if (mode == 0)
            mySetMark(r, col, true);
        else if (mode == 1)
            mySetMark(r, col, false);
        else
            mySetMark(r, col + 1, myMarked(r, col));
    }
}

void frmWebOption::myStorePermissions()
{
    for (int r = 0; r < cGridPermission->rowCount(); ++r) {
        clsSensor *s = gSensors.Item(myRowSensorID(r));
        if (!s)
            continue;
        const QString type = myRowDataType(r);
        for (int g = 0; g < 6; ++g) {
            const bool on = myMarked(r, g + 1);
            if (type.isEmpty()) {
                s->setWebPermission(g, on);
            } else {
                const qint32 n = type.toInt();
                if (n >= 1 && n <= s->DataTypeCount())
                    s->setWebDataTypePermission(n, g, on);
            }
        }
    }
}
