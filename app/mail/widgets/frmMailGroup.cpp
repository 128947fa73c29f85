/*
 * Lets the user edit a list of mail groups and the addresses in each, and pick one group when
 * opened for selection. The group list in m_groups is the master: actions change it first and then
 * redraw the group tree and the address list from it. Both views rely on row r showing item r + 1
 * of the matching list, so any change of order or count must be followed by a redraw. Menu
 * commands choose between group and address by which view has the focus, so handlers give it back
 * after a redraw. Nothing is written until the window closes, when empty groups are refused and
 * the groups are saved, followed by the event list if a group was deleted.
 */
#include "mail/widgets/frmMailGroup.h"

#include "mail/widgets/modMailSaveFailed.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "events/clsEvents.h"
#include "mail/widgets/frmMailGroupEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both limits are tested before an item is added, and reaching the number counts as full: with 9
// groups a tenth is accepted, with 10 the next is refused.
constexpr qint32 kMaxGroups = 10;
constexpr qint32 kMaxAddresses = 50;
const QString kCsvFilter = QStringLiteral("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv");

QString myAddressLimitMsg()
{
    return QStringLiteral("1つの通報先グループ内に登録可能な通報先メールアドレスは") + kCrLf + QStringLiteral("最大")
        + QString::number(kMaxAddresses) + QStringLiteral("件までとなっています。");
}

// Two discs side by side and a third overlapping them from above, painted here so that no image
// resource is needed.
QIcon myGroupIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(70, 120, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 6, 7, 7));
    p.drawEllipse(QRectF(8, 6, 7, 7));
    p.drawEllipse(QRectF(4.5, 1, 7, 7));
    return QIcon(pm);
}

} // namespace

// Commits a group's new label after the editor has closed, so that a message
// about it does not meet the closing editor.
class clsGroupNameDelegate : public QStyledItemDelegate
{
public:
    clsGroupNameDelegate(frmMailGroup *window) : QStyledItemDelegate(window), m_window(window) {}
    // Does not touch the model: the new text goes to myAfterLabelEdit, which either stores it in
    // the group and the node or puts the old name back.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line)
            return;
        const int row = index.row();
        const QString text = line->text();
        // Only copies go into the lambda, because the editor and the index may no longer be valid
        // when it runs. The window itself can also be destroyed before the event loop gets there,
        // hence the guarded pointer.
        QPointer<frmMailGroup> window = m_window;
        QTimer::singleShot(0, m_window, [window, row, text] {
            if (window)
                window->myAfterLabelEdit(row, text);
        });
    }

private:
    frmMailGroup *m_window;
};

// Builds the menus, both views and the buttons, then loads the groups. The window is complete even
// after a failed load, with an empty address list and m_loadFailed set, so the other methods can
// still be called.
frmMailGroup::frmMailGroup(QWidget *parent) : clsModalDialog(parent, false)
{
    setObjectName(QStringLiteral("frmMailGroup"));

    auto *menuBar = new QMenuBar(this);
    auto *mnuFile = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    myNewAction(mnuFile, QStringLiteral("mnuFileImport"), QStringLiteral("CSVファイルからインポート(&I)"),
                &frmMailGroup::mnuFileImport_Click);
    myNewAction(mnuFile, QStringLiteral("mnuFileExport"), QStringLiteral("CSV形式でエクスポート(&E)"),
                &frmMailGroup::mnuFileExport_Click);
    mnuFile->addSeparator();
    myNewAction(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("このダイアログを閉じる(&X)"),
                &frmMailGroup::mnuFileExit_Click);
    mnuEdit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    myNewAction(mnuEdit, QStringLiteral("mnuEditGroupAdd"), QStringLiteral("通報先グループの追加(&G)"),
                &frmMailGroup::mnuEditGroupAdd_Click);
    myNewAction(mnuEdit, QStringLiteral("mnuEditAddressAdd"), QStringLiteral("通報先メールアドレスの追加(&M)..."),
                &frmMailGroup::mnuEditAddressAdd_Click);
    mnuEdit->addSeparator();
    myNewAction(mnuEdit, QStringLiteral("mnuEditEdit"), QStringLiteral("編集(&E)..."), &frmMailGroup::mnuEditEdit_Click);
    mnuEdit->addSeparator();
    myNewAction(mnuEdit, QStringLiteral("mnuEditDel"), QStringLiteral("削除(&D)"), &frmMailGroup::mnuEditDel_Click);
    mnuEdit->addSeparator();
    myNewAction(mnuEdit, QStringLiteral("mnuEditCopy"), QStringLiteral("コピー(&C)"), &frmMailGroup::mnuEditCopy_Click);
    myNewAction(mnuEdit, QStringLiteral("mnuEditPaste"), QStringLiteral("貼り付け(&P)"),
                &frmMailGroup::mnuEditPaste_Click);
    auto *mnuSort = menuBar->addMenu(QStringLiteral("並び順(&S)"));
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    myNewAction(mnuSort, QStringLiteral("mnuSortUp"), QStringLiteral("上へ(&U)"), &frmMailGroup::mnuSortUp_Click);
    myNewAction(mnuSort, QStringLiteral("mnuSortDown"), QStringLiteral("下へ(&W)"), &frmMailGroup::mnuSortDown_Click);
    // The enabled states are worked out each time a menu opens, so the handlers need not update
    // them after a change of selection, focus or clipboard.
    for (QMenu *m : {mnuFile, mnuEdit, mnuSort})
        connect(m, &QMenu::aboutToShow, this, &frmMailGroup::myRefreshMenus);

    cTView = new QTreeWidget(this);
    cTView->setObjectName(QStringLiteral("cTView"));
    cTView->setHeaderHidden(true);
    cTView->setRootIsDecorated(false);
    cTView->setColumnCount(1);
    // No click or key starts an edit by itself. Renaming begins only through editItem, called by
    // 編集 and by adding a group, and ends in the delegate set on the next line.
    cTView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cTView->setItemDelegate(new clsGroupNameDelegate(this));
    cTView->setContextMenuPolicy(Qt::CustomContextMenu);
    cTView->setMinimumWidth(gTwipsToPixels(3000));
    // Shows the addresses of whichever group becomes current, by mouse, by key or through
    // mySelectNode. Code that rebuilds the tree blocks this signal and makes the call itself.
    connect(cTView, &QTreeWidget::currentItemChanged, this, [this] { myShowGroupAddresses(); });
    connect(cTView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The node under the pointer is made current and the tree focused before the menu opens,
        // since the menu states and the handlers go by exactly these two. A click beside the nodes
        // opens no menu.
        if (QTreeWidgetItem *node = cTView->itemAt(pos)) {
            cTView->setCurrentItem(node);
            cTView->setFocus();
            myRefreshMenus();
            mnuEdit->popup(cTView->viewport()->mapToGlobal(pos));
        }
    });

    fraMailAddress = new QGroupBox(QStringLiteral("通報先メールアドレス"), this);
    fraMailAddress->setObjectName(QStringLiteral("fraMailAddress"));
    cLView = new QTreeWidget(fraMailAddress);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLView->setAllColumnsShowFocus(true);
    cLView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Routes the list's key presses through eventFilter, which turns Enter into editing the
    // current address.
    cLView->installEventFilter(this);
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, [this] { myAddressEdit(); });
    connect(cLView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu opens on an empty part of the list too, so that an address can be added or
        // pasted into a group that has none. The focus must be set first, as myRefreshMenus reads
        // it.
        cLView->setFocus();
        myRefreshMenus();
        mnuEdit->popup(cLView->viewport()->mapToGlobal(pos));
    });
    lblMsg = gNewLabel(fraMailAddress, QStringLiteral("lblMsg"), QString());
    auto *frameLayout = new QVBoxLayout(fraMailAddress);
    frameLayout->addWidget(cLView, 1);
    frameLayout->addWidget(lblMsg);

    cmdOK = myNewOKButton(QStringLiteral("選択(&O)"));
    cmdCancel = myNewCancelButton();
    auto *body = new QHBoxLayout;
    body->addWidget(cTView);
    body->addWidget(fraMailAddress, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body, 1);
    gSetupDialogFrame(this, QStringLiteral("通報先グループの設定"));
    // Lifts the limits on the window's size after the frame setup, so that the user can resize it
    // and the widths set here and in InitDialog take effect.
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(gTwipsToPixels(11235), gTwipsToPixels(6000));

    if (m_groups.LoadMailGroups()) {
        myRefreshGroupTree();
        myShowGroupAddresses();
    } else {
        m_loadFailed = true;
        myShowGroupAddresses();
        // The message belongs to the caller's window, as this dialog is not on screen yet.
        gPlainMsgBox(parent, QStringLiteral("通報先グループの読み込みに失敗しました。"), QMessageBox::Information);
    }
}

frmMailGroup::~frmMailGroup()
{
    // Every way of closing saved already; this covers a window destroyed
    // without being closed, where nobody is left to tell (the savers log).
    if (!m_saved && !mySave().isEmpty())
        return;
}

// Returns an empty string when there is nothing to report, otherwise the name of the file that
// could not be written, which myCanClose shows. The groups are written before the events, so the
// event list is not touched when the groups could not be stored.
QString frmMailGroup::mySave()
{
    // After a failed load the list holds only what could be read: writing it
    // would replace the stored groups, so the file is left as it is.
    if (m_loadFailed)
        return QString();
    if (!m_groups.SaveMailGroups())
        return clsMailGroups::FileName();
    // Only a deletion can leave events pointing at a group that is gone, so only then are they
    // matched to the remaining groups and saved. If that save fails, m_saved stays false and the
    // next attempt to close, or the destructor, tries both files again.
    if (m_groupDeleted) {
        gEvents.SyncToMailGroups(m_groups);
        if (!gEvents.SaveEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count()))
            return clsEvents::FilePath();
    }
    m_saved = true;
    return QString();
}

// The gate for every way of closing: OK, Cancel, the menu and the window's close button. It
// returns false, and the window stays open, when a group is empty or a file could not be written;
// the user has been told the reason by then.
bool frmMailGroup::myCanClose()
{
    if (!myCheckEmptyGroup())
        return false;
    const QString failed = mySave();
    if (failed.isEmpty())
        return true;
    gShowMailSaveFailed(this, failed);
    return false;
}

QAction *frmMailGroup::myNewAction(QMenu *menu, const QString &name, const QString &caption,
                                   void (frmMailGroup::*slot)())
{
    // The object name is more than a label: myRefreshMenus looks the action up by it, and a name
    // that does not match is passed over there without any message.
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// Sets up one of two uses and is meant to run between construction and showing. "EDIT" hides OK
// and Cancel, so the window closes through the menu or its close button; any other mode offers
// them and preselects the group with the given ID. If no group has that ID, the current selection
// stays.
void frmMailGroup::InitDialog(const QString &strMode, const QString &strGroupID)
{
    if (strMode == QLatin1String("EDIT")) {
        resize(gTwipsToPixels(11235), height());
        cmdOK->hide();
        cmdCancel->hide();
        setWindowTitle(QStringLiteral("通報先グループの設定"));
        setEscapeCancels(false);
        cmdOK->setDefault(false);
        return;
    }
    resize(gTwipsToPixels(12750), height());
    cmdOK->show();
    cmdCancel->show();
    setWindowTitle(QStringLiteral("通報先グループの選択"));
    for (qint32 i = 1; i <= m_groups.Count(); ++i)
        if (m_groups.Item(i)->GroupID() == strGroupID && i <= cTView->topLevelItemCount()) {
            mySelectNode(i);
            break;
        }
}

QString frmMailGroup::SelectedGroupName() const
{
    const QTreeWidgetItem *node = cTView->currentItem();
    return node ? node->text(0) : QString();
}

QString frmMailGroup::SelectedGroupID() const
{
    const clsMailGroup *g = mySelectedGroup();
    return g ? g->GroupID() : QString();
}

// The position counts from 1 to fit m_groups.Item, so the first tree row gives 1, and 0 means that
// no group is selected.
qint32 frmMailGroup::mySelectedNode() const
{
    QTreeWidgetItem *node = cTView->currentItem();
    return node ? cTView->indexOfTopLevelItem(node) + 1 : 0;
}

clsMailGroup *frmMailGroup::mySelectedGroup() const
{
    const qint32 n = mySelectedNode();
    return n > 0 ? m_groups.Item(n) : nullptr;
}

// Takes a position counted from 1; one outside the tree changes nothing. Moving to another node
// also redraws the address list through currentItemChanged.
void frmMailGroup::mySelectNode(qint32 position)
{
    if (QTreeWidgetItem *node = cTView->topLevelItem(position - 1))
        cTView->setCurrentItem(node);
}

// Tells which view a command applies to: "GROUP", "ADDRESS", or empty when neither has the focus
// or the focused one has nothing selected. It is also empty while a group name is being edited,
// because the focus is then in the editor.
QString frmMailGroup::myGetFocusKind() const
{
    // Asks for the dialog's own focus child, which is kept while a popup menu or another window is
    // active.
    const QWidget *focus = focusWidget();
    if (focus == cTView && cTView->currentItem())
        return QStringLiteral("GROUP");
    if (focus == cLView && !cLView->selectedItems().isEmpty())
        return QStringLiteral("ADDRESS");
    return QString();
}

void frmMailGroup::myRefreshMenus()
{
    const QString kind = myGetFocusKind();
    const bool node = cTView->currentItem() != nullptr;
    auto set = [this](const char *name, bool on) {
        if (auto *a = findChild<QAction *>(QLatin1String(name)))
            a->setEnabled(on);
    };
    set("mnuEditAddressAdd", node);
    set("mnuEditEdit", !kind.isEmpty());
    set("mnuEditDel", !kind.isEmpty());
    set("mnuEditCopy", kind == QLatin1String("ADDRESS"));
    set("mnuEditPaste", node && QApplication::clipboard()->mimeData()
                            && QApplication::clipboard()->mimeData()->hasText());
    set("mnuSortUp", !kind.isEmpty());
    set("mnuSortDown", !kind.isEmpty());
}

// Rebuilds the tree from m_groups and selects the group that was current, found again by its name,
// so the selection follows a group that has been moved. If the name is gone, the first group is
// taken.
void frmMailGroup::myRefreshGroupTree()
{
    // Hiding a view that has the focus passes the focus on to another widget, which is why callers
    // set it again afterwards.
    cTView->hide();
    const QString remembered = cTView->currentItem() ? cTView->currentItem()->text(0) : QString();
    {
        // Without the block, clearing and refilling would run myShowGroupAddresses for nodes in a
        // half-built tree. It is called once at the end instead.
        const QSignalBlocker block(cTView);
        cTView->clear();
        const QIcon icon = myGroupIcon();
        for (const auto &g : m_groups) {
            auto *node = new QTreeWidgetItem(cTView, QStringList{g->GroupName()});
            node->setIcon(0, icon);
            node->setData(0, Qt::UserRole, QStringLiteral("GROUP"));
            // editItem works only on items with this flag.
            node->setFlags(node->flags() | Qt::ItemIsEditable);
        }
        QTreeWidgetItem *chosen = nullptr;
        for (int i = 0; i < cTView->topLevelItemCount() && !chosen; ++i)
            if (cTView->topLevelItem(i)->text(0) == remembered)
                chosen = cTView->topLevelItem(i);
        if (!chosen)
            chosen = cTView->topLevelItem(0);
        if (chosen)
            cTView->setCurrentItem(chosen);
    }
    cTView->show();
    myShowGroupAddresses();
}

void frmMailGroup::myRefreshCount()
{
    const clsMailGroup *g = mySelectedGroup();
    lblMsg->setText(QString::number(g ? g->MailItems().Count() : 0)
                    + QStringLiteral("件の通報先メールアドレスが登録されています。"));
}

void frmMailGroup::myShowGroupAddresses()
{
    const clsMailGroup *g = mySelectedGroup();
    if (!g) {
        cLView->clear();
        fraMailAddress->setTitle(QStringLiteral("通報先メールアドレス"));
        myRefreshCount();
        return;
    }
    fraMailAddress->setTitle(g->GroupName());
    myRefreshCount();
    myRefreshAddressList();
    // myRefreshAddressList may have reselected a row that matches one from the group shown before.
    // A newly shown group starts at its first address, so that choice is replaced.
    cLView->clearSelection();
    if (QTreeWidgetItem *first = cLView->topLevelItem(0)) {
        cLView->setCurrentItem(first);
        first->setSelected(true);
        cLView->scrollToItem(first);
    }
}

// Rebuilds the rows for the selected group and reselects the earlier row by name and address, so
// the selection follows an address moved with 上へ or 下へ. A row that was deleted is not found again
// and the first one is selected.
void frmMailGroup::myRefreshAddressList()
{
    cLView->hide();
    QString remembered;
    if (QTreeWidgetItem *row = cLView->currentItem(); row && row->isSelected())
        remembered = row->text(0) + QLatin1Char('\t') + row->text(1);
    else if (!cLView->selectedItems().isEmpty())
        remembered = cLView->selectedItems().first()->text(0) + QLatin1Char('\t') + cLView->selectedItems().first()->text(1);
    cLView->clear();
    cLView->setColumnCount(3);
    cLView->setHeaderLabels({QStringLiteral("宛先名"), QStringLiteral("メールアドレス"), QStringLiteral("宛先タイプ")});
    // The list is as wide as its columns, so that 宛先タイプ shows without
    // scrolling sideways; the window grows with it. The widths are the
    // columns' own: the last column stretches to the list's width, and
    // reading it back would widen the list (and the window) at every
    // rebuild.
    int need = 2 * cLView->frameWidth() + cLView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cLView);
    // One width for each column set above: the loop indexes this array by column, so a new column
    // needs an entry here as well.
    const int widths[] = {gTwipsToPixels(2200), gTwipsToPixels(3900), gTwipsToPixels(1000)};
    for (int c = 0; c < cLView->columnCount(); ++c) {
        cLView->setColumnWidth(c, widths[c]);
        need += widths[c];
    }
    cLView->setMinimumWidth(need);
    if (const clsMailGroup *g = mySelectedGroup()) {
        const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_RED"));
        // The rows are created without text; myFillAddressRows writes it, which lets myAddressEdit
        // use the same code to update rows in place.
        for (qint32 i = 1; i <= g->MailItems().Count(); ++i) {
            auto *row = new QTreeWidgetItem(cLView);
            row->setIcon(0, icon);
            row->setData(0, Qt::UserRole, QStringLiteral("ADDRESS"));
        }
    }
    myFillAddressRows();
    QTreeWidgetItem *chosen = nullptr;
    for (int i = 0; i < cLView->topLevelItemCount() && !chosen; ++i) {
        QTreeWidgetItem *row = cLView->topLevelItem(i);
        if (!remembered.isEmpty() && row->text(0) + QLatin1Char('\t') + row->text(1) == remembered)
            chosen = row;
    }
    if (!chosen)
        chosen = cLView->topLevelItem(0);
    cLView->clearSelection();
    if (chosen) {
        cLView->setCurrentItem(chosen);
        chosen->setSelected(true);
        cLView->scrollToItem(chosen);
    }
    cLView->show();
}

// Writes the texts into rows that already exist and adds or removes none, so the selection stays
// as it is. Both counts bound the loop in case the list and the view differ in length.
void frmMailGroup::myFillAddressRows()
{
    const clsMailGroup *g = mySelectedGroup();
    if (!g)
        return;
    for (qint32 i = 1; i <= g->MailItems().Count() && i <= cLView->topLevelItemCount(); ++i) {
        const clsMailItem *a = g->MailItems().Item(i);
        QTreeWidgetItem *row = cLView->topLevelItem(i - 1);
        row->setText(0, a->Name());
        row->setText(1, a->MailAddress());
        row->setText(2, a->HeaderType());
    }
}

// ---- Groups -------------------------------------------------------------------

void frmMailGroup::mnuEditGroupAdd_Click()
{
    if (m_groups.Count() >= kMaxGroups) {
        gPlainMsgBox(this,
                     QStringLiteral("登録可能な通報先グループは最大") + QString::number(kMaxGroups)
                         + QStringLiteral("個までとなっています。"),
                     QMessageBox::Information);
        return;
    }
    const QString base = QStringLiteral("新しい通報先グループ ");
    // Starts at the count plus one and goes up until the name is free: with three groups, one of
    // them already named with the number 4, the search passes 4 and takes 5.
    qint32 n = m_groups.Count() + 1;
    while (m_groups.ItemEx(base + QString::number(n)))
        ++n;
    m_groups.Add(base + QString::number(n), QString());
    myRefreshGroupTree();
    // The redraw has reselected the group that was current before, so the new one, at the end, has
    // to be selected before its name is opened for editing.
    mySelectNode(cTView->topLevelItemCount());
    myShowGroupAddresses();
    cTView->setFocus();
    cTView->editItem(cTView->currentItem(), 0);
}

// Second half of a rename, run from the event loop after the delegate has handed over the text. An
// empty name or one in use is refused with a message and the node shows the stored name again.
// Group names must stay unique, since the import and the tree's reselection find groups by name.
void frmMailGroup::myAfterLabelEdit(int nodeIndex, const QString &text)
{
    QTreeWidgetItem *node = cTView->topLevelItem(nodeIndex);
    clsMailGroup *g = m_groups.Item(nodeIndex + 1);
    if (!node || !g)
        return;
    if (text.isEmpty()) {
        gPlainMsgBox(this, QStringLiteral("グループ名が入力されていません。"), QMessageBox::Information);
        node->setText(0, g->GroupName());
        return;
    }
    if (m_groups.ItemEx(text)) {
        gPlainMsgBox(this, QStringLiteral("グループ名「") + text + QStringLiteral("」は既に使われています。"),
                     QMessageBox::Information);
        node->setText(0, g->GroupName());
        return;
    }
    g->setGroupName(text);
    // The delegate left the model unchanged, so the node still shows the old name until this line.
    node->setText(0, text);
    myShowGroupAddresses();
}

void frmMailGroup::myGroupDelete()
{
    if (gPlainMsgBox(this, QStringLiteral("選択された通報先グループを削除します。") + kCrLf + QStringLiteral("よろしいですか？"),
                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const qint32 n = mySelectedNode();
    if (n < 1)
        return;
    m_groups.Remove(n);
    // Remembered until closing, when mySave uses it to bring the event list into line.
    m_groupDeleted = true;
    {
        const QSignalBlocker block(cTView);
        // With no current node there is no name to remember, so the redraw goes to the first
        // group. The block keeps the address list from being redrawn for this passing state.
        cTView->setCurrentItem(nullptr);
    }
    myRefreshGroupTree();
    cTView->setFocus();
}

// ---- Addresses ----------------------------------------------------------------

void frmMailGroup::mnuEditAddressAdd_Click()
{
    clsMailGroup *g = mySelectedGroup();
    if (!g)
        return;
    if (g->MailItems().Count() >= kMaxAddresses) {
        gPlainMsgBox(this, myAddressLimitMsg(), QMessageBox::Information);
        return;
    }
    // The item is created only after the dialog was accepted, so cancelling leaves the group as it
    // was.
    frmMailGroupEdit dlg(this);
    dlg.InitDialog(QStringLiteral("MAILADDRESS_ADD"));
    dlg.exec();
    if (dlg.IsCancel())
        return;
    clsMailItem *a = g->MailItems().Add(dlg.txtName->text(), dlg.txtMailAddress->text());
    a->setHeaderType(dlg.HeaderType());
    myRefreshCount();
    myRefreshAddressList();
    cLView->setFocus();
}

void frmMailGroup::myAddressEdit()
{
    clsMailGroup *g = mySelectedGroup();
    QTreeWidgetItem *row = cLView->currentItem();
    if (!g || !row)
        return;
    const qint32 i = cLView->indexOfTopLevelItem(row) + 1;
    clsMailItem *a = g->MailItems().Item(i);
    if (!a)
        return;
    frmMailGroupEdit dlg(this);
    dlg.InitDialog(QStringLiteral("MAILADDRESS_EDIT"));
    dlg.txtName->setText(a->Name());
    dlg.txtMailAddress->setText(a->MailAddress());
    dlg.setHeaderType(a->HeaderType());
    dlg.exec();
    if (dlg.IsCancel())
        return;
    a->setName(dlg.txtName->text());
    a->setMailAddress(dlg.txtMailAddress->text());
    a->setHeaderType(dlg.HeaderType());
    // The number and order of the rows are unchanged, so rewriting the texts is enough and the
    // edited row stays selected.
    myFillAddressRows();
    cLView->setFocus();
}

void frmMailGroup::myAddressDelete()
{
    if (gPlainMsgBox(this, QStringLiteral("選択された通報先メールアドレスを削除します。") + kCrLf + QStringLiteral("よろしいですか？"),
                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    clsMailGroup *g = mySelectedGroup();
    if (!g)
        return;
    // Runs from the last row to the first, because removing an item shifts those after it. With
    // rows 2 and 4 selected, item 4 goes first and item 2 keeps its position; the other way round,
    // the old item 4 would have become item 3.
    for (int i = cLView->topLevelItemCount() - 1; i >= 0; --i)
        if (cLView->topLevelItem(i)->isSelected())
            g->MailItems().Remove(i + 1);
    myRefreshCount();
    myRefreshAddressList();
    cLView->setFocus();
}

void frmMailGroup::mnuEditEdit_Click()
{
    const QString kind = myGetFocusKind();
    if (kind == QLatin1String("GROUP"))
        cTView->editItem(cTView->currentItem(), 0);
    else if (kind == QLatin1String("ADDRESS"))
        myAddressEdit();
}

void frmMailGroup::mnuEditDel_Click()
{
    const QString kind = myGetFocusKind();
    if (kind == QLatin1String("GROUP"))
        myGroupDelete();
    else if (kind == QLatin1String("ADDRESS"))
        myAddressDelete();
}

// Moves the selected group or the current address by one place, depending on the focus. The first
// item cannot go up nor the last one down; such a call returns without a redraw.
void frmMailGroup::myMove(bool up)
{
    const QString kind = myGetFocusKind();
    if (kind == QLatin1String("GROUP")) {
        const qint32 n = mySelectedNode();
        if ((up && n <= 1) || (!up && n >= cTView->topLevelItemCount()))
            return;
        up ? m_groups.SortUp(n) : m_groups.SortDown(n);
        myRefreshGroupTree();
        cTView->setFocus();
    } else if (kind == QLatin1String("ADDRESS")) {
        clsMailGroup *g = mySelectedGroup();
        QTreeWidgetItem *row = cLView->currentItem();
        if (!g || !row)
            return;
        const qint32 i = cLView->indexOfTopLevelItem(row) + 1;
        if ((up && i <= 1) || (!up && i >= cLView->topLevelItemCount()))
            return;
        up ? g->MailItems().SortUp(i) : g->MailItems().SortDown(i);
        myRefreshAddressList();
        cLView->setFocus();
    }
}

void frmMailGroup::mnuSortUp_Click()
{
    myMove(true);
}

void frmMailGroup::mnuSortDown_Click()
{
    myMove(false);
}

// Writes each selected row as name, tab, address and line end, the form that mnuEditPaste_Click
// reads, so addresses can be carried from one group to another. The header type is not part of it.
void frmMailGroup::mnuEditCopy_Click()
{
    QString text;
    for (int i = 0; i < cLView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = cLView->topLevelItem(i);
        if (row->isSelected())
            text += row->text(0) + QLatin1Char('\t') + row->text(1) + kCrLf;
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

void frmMailGroup::mnuEditPaste_Click()
{
    clsMailGroup *g = mySelectedGroup();
    if (!g)
        return;
    if (g->MailItems().Count() >= kMaxAddresses) {
        gPlainMsgBox(this, myAddressLimitMsg(), QMessageBox::Information);
        return;
    }
    QString text = QApplication::clipboard()->text();
    text.replace(kCrLf, QStringLiteral("\n"));
    // Only pieces with exactly two fields are taken. Two copied rows end with a line break and so
    // split into three pieces, the last of which is empty, has one field and is skipped.
    for (const QString &piece : text.split(QLatin1Char('\n'))) {
        const QStringList fields = piece.split(QLatin1Char('\t'));
        if (fields.size() == 2)
            g->MailItems().Add(fields[0], fields[1]);
        // Tested after each piece, so the group cannot grow past the limit: one with 48 addresses
        // takes the first two of five pasted lines and then the loop ends.
        if (g->MailItems().Count() >= kMaxAddresses) {
            gPlainMsgBox(this, QStringLiteral("通報先メールアドレスの数が最大登録数に達したため、追加を中断します。"),
                         QMessageBox::Information);
            break;
        }
    }
    myRefreshCount();
    myRefreshAddressList();
    cLView->setFocus();
}

// ---- CSV ----------------------------------------------------------------------

bool frmMailGroup::myImportCsvLine(const QString &line)
{
    if (line.isEmpty())
        return true;
    // A plain split at commas, the counterpart of the lines that the export writes.
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() < 3 || f[0].isEmpty())
        return true;
    clsMailGroup *g = m_groups.ItemEx(f[0]);
    if (!g) {
        if (m_groups.Count() >= kMaxGroups) {
            gPlainMsgBox(this,
                         QStringLiteral("通報先グループが最大登録可能数に達しているため、これ以上通報先グループを追加できません。")
                             + kCrLf + QStringLiteral("処理を中断します。"),
                         QMessageBox::Information);
            return false;
        }
        // The group is created before its address is looked at. If the rest of the line is then
        // skipped or refused, the group can remain empty, and myCheckEmptyGroup will stop the
        // window from closing until it is filled or deleted.
        g = m_groups.Add(f[0], QString());
        if (!g)
            return true;
    }
    // A name of blanks only is empty: the file would lose it at the next load.
    if (f[1].trimmed().isEmpty() || f[2].isEmpty())
        return true;
    if (g->MailItems().Count() >= kMaxAddresses) {
        gPlainMsgBox(this,
                     QStringLiteral("通報先グループ「") + g->GroupName() + QStringLiteral("」に登録されている通報先メールアドレスの数が")
                         + kCrLf
                         + QStringLiteral("最大登録可能数に達しているため、これ以上通報先メールアドレスを追加できません。")
                         + kCrLf + QStringLiteral("処理を中断します。"),
                     QMessageBox::Information);
        return false;
    }
    const QString check = gCheckMailAddress(f[2], 200);
    if (!check.isEmpty()) {
        gPlainMsgBox(this,
                     QStringLiteral("メールアドレス「") + f[2] + QStringLiteral("」の書式が適切ではありません。") + kCrLf + check
                         + kCrLf + QStringLiteral("処理を中断します。"),
                     QMessageBox::Information);
        return false;
    }
    // Stored as checked: the narrowed form is what the sender sends.
    const QString address = gNarrowText(f[2]);
    // An address already in the group is skipped without a message, and the existing entry keeps
    // its name and header type. The comparison uses the narrowed form because that is what the
    // import stores.
    for (const auto &a : g->MailItems())
        if (a->MailAddress() == address)
            return true;
    clsMailItem *a = g->MailItems().Add(f[1], address);
    if (f.size() >= 4)
        a->setHeaderType(f[3]);
    return true;
}

void frmMailGroup::mnuFileImport_Click()
{
    const QString file = gShowOpenFileDialog(QString(), kCsvFilter, 2, this);
    if (file.isEmpty())
        return;
    clsTextReader reader;
    try {
        const QString err = reader.OpenTextFile(file);
        if (!err.isEmpty())
            throw KvError(err);
        // Reads until the end of the file or until a line asks to stop.
        while (!reader.AtEndOfFile())
            if (!myImportCsvLine(reader.ReadLine()))
                break;
        reader.CloseTextFile();
    } catch (const std::exception &e) {
        // Lines read before the failure have already changed m_groups, so the tree must be redrawn
        // on this path too, or its rows would no longer match the list.
        myRefreshGroupTree();
        gPlainMsgBox(this, QStringLiteral("インポート処理に失敗しました。") + kCrLf + gErrorDescription(e),
                     QMessageBox::Information);
        return;
    }
    myRefreshGroupTree();
    cTView->setFocus();
    gPlainMsgBox(this, QStringLiteral("インポート処理を実行しました。"), QMessageBox::Information);
}

void frmMailGroup::mnuFileExport_Click()
{
    const QString file = gShowSaveFileDialog(QString(), kCsvFilter, 2, this);
    if (file.isEmpty())
        return;
    clsTextWriter writer;
    try {
        const QString err = writer.CreateTextFile(file);
        if (!err.isEmpty())
            throw KvError(err);
        // One line for each address, with the group name repeated, so a group without addresses
        // does not appear in the file. The field order is the one that myImportCsvLine expects.
        for (const auto &g : m_groups)
            for (const auto &a : g->MailItems())
                writer.WriteLine(g->GroupName() + QLatin1Char(',') + a->Name() + QLatin1Char(',') + a->MailAddress()
                                 + QLatin1Char(',') + a->HeaderType());
        writer.CloseTextFile();
    } catch (const std::exception &e) {
        gPlainMsgBox(this, QStringLiteral("エクスポートに失敗しました。") + kCrLf + gErrorDescription(e),
                     QMessageBox::Information);
        return;
    }
    gPlainMsgBox(this, QStringLiteral("エクスポートを実行しました。"), QMessageBox::Information);
}

// ---- Closing ------------------------------------------------------------------

bool frmMailGroup::myCheckEmptyGroup()
{
    for (qint32 i = 1; i <= m_groups.Count(); ++i) {
        if (m_groups.Item(i)->MailItems().Count() > 0)
            continue;
        gPlainMsgBox(this,
                     QStringLiteral("宛先メールアドレスが登録されていない空のグループがあります。") + kCrLf
                         + QStringLiteral("通報先グループには最低でも１つは通報先メールアドレスを登録する必要があります。"),
                     QMessageBox::Information);
        mySelectNode(i);
        myShowGroupAddresses();
        return false;
    }
    return true;
}

void frmMailGroup::cmdOK_Click()
{
    if (myCanClose())
        clsModalDialog::cmdOK_Click();
}

// Cancel goes through the same check and save as OK: the edits were made directly in m_groups and
// are not undone. Only the base class call differs.
void frmMailGroup::cmdCancel_Click()
{
    if (myCanClose())
        clsModalDialog::cmdCancel_Click();
}

// In the "EDIT" mode the Cancel button is hidden, and a reject request then does nothing instead
// of closing the window without the check and the save.
void frmMailGroup::reject()
{
    if (cmdCancel->isVisible())
        cmdCancel_Click();
}

void frmMailGroup::mnuFileExit_Click()
{
    // Hiding a modal dialog also ends its exec(), so the caller continues from here.
    if (myCanClose())
        hide();
}

void frmMailGroup::closeEvent(QCloseEvent *event)
{
    // The event is refused in every case. When closing is allowed, mnuFileExit_Click hides the
    // window itself; otherwise it simply stays open.
    event->ignore();
    mnuFileExit_Click();
}

bool frmMailGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cLView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cLView->currentItem())
                myAddressEdit();
            // Enter is consumed even when the list is empty. Passed on, it could reach the dialog
            // and press the default button, closing the window instead of editing an address.
            return true;
        }
    }
    return clsModalDialog::eventFilter(watched, event);
}
