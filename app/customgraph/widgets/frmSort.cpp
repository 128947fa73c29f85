/*
 * Shows a register of folders and items as a tree and turns button clicks and mouse drags into
 * changes of that register. The tree is only a view: each node holds a key and a tag for its kind,
 * changes go to the registers by key, and myBuildTree then makes all nodes anew. Node pointers
 * therefore do not outlive a change, and the selection, the dragged item and the drop target are
 * remembered as keys. The mode read at construction decides which pair of registers is used.
 */
#include "customgraph/widgets/frmSort.h"

#include "core/clsDlgArgs.h"
#include "core/modMain.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QApplication>
#include <QBrush>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each node stores its register key and its kind tag beside the visible text, so the code never
// has to parse a caption.
constexpr int kRoleKey = Qt::UserRole;
constexpr int kRoleTag = Qt::UserRole + 1;


QString myKey(const QTreeWidgetItem *n) { return n ? n->data(0, kRoleKey).toString() : QString(); }
QString myTag(const QTreeWidgetItem *n) { return n ? n->data(0, kRoleTag).toString() : QString(); }

QTreeWidgetItem *myNode(QTreeWidgetItem *parent, const QString &key, const QString &text, const char *image,
                        const QString &tag)
{
    auto *n = new QTreeWidgetItem(parent, {text});
    n->setData(0, kRoleKey, key);
    n->setData(0, kRoleTag, tag);
    n->setIcon(0, gMainImage(QString::fromLatin1(image)));
    return n;
}

// Searches breadth first from the single root, so folders are met before the items inside them.
// Returns null when no node has the key or the tree is empty.
QTreeWidgetItem *myFind(QTreeWidget *tree, const QString &key)
{
    QList<QTreeWidgetItem *> todo{tree->topLevelItem(0)};
    while (!todo.isEmpty()) {
        QTreeWidgetItem *n = todo.takeFirst();
        if (!n)
            continue;
        if (myKey(n) == key)
            return n;
        for (int i = 0; i < n->childCount(); ++i)
            todo << n->child(i);
    }
    return nullptr;
}

} // namespace

frmSort::frmSort(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(QStringLiteral("フォルダ・センサの並び替え"));
    if (QWidget *main = gMainForm())
        setWindowIcon(main->windowIcon());
    // Has to be set before myBuildTree runs below, which picks the registers by it.
    m_mode = gDlgArgs.Arg1;

    Label1 = new QLabel(QStringLiteral("各センサをドラッグ＆ドロップすることで、他のフォルダへ移動することができます。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cTView = new QTreeWidget(this);
    cTView->setObjectName(QStringLiteral("cTView"));
    cTView->setHeaderHidden(true);
    cTView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own item dragging stays off because eventFilter does the drag itself. The filter sits
    // on the viewport, since that is the widget that gets the mouse events, not the tree around
    // it.
    cTView->setDragEnabled(false);
    cTView->viewport()->installEventFilter(this);
    cTView->viewport()->setMouseTracking(true);
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so without this the Enter key could click
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdUp = button("cmdUp", QStringLiteral("↑　上へ移動(&U)"));
    cmdDown = button("cmdDown", QStringLiteral("↓　下へ移動(&D)"));
    cmdHelp = button("cmdHelp", QStringLiteral("ヘルプ(&H)"));
    cmdExit = button("cmdExit", QStringLiteral("閉じる(&X)"));

    auto *side = new QVBoxLayout;
    side->addWidget(cmdUp);
    side->addWidget(cmdDown);
    side->addStretch(1);
    side->addWidget(cmdHelp);
    side->addWidget(cmdExit);
    auto *row = new QHBoxLayout;
    row->addWidget(cTView, 1);
    row->addLayout(side);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(row, 1);
    resize(460, 420);

    connect(cmdUp, &QPushButton::clicked, this, &frmSort::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmSort::cmdDown_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSort::cmdHelp_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmSort::cmdExit_Click);
    connect(cTView, &QTreeWidget::currentItemChanged, this, &frmSort::cTView_NodeClick);
    myBuildTree();
}

QString frmSort::myItemTag() const
{
    return myIsSensorMode() ? kItemTViewSensor : kItemTViewGraphItem;
}

void frmSort::myBuildTree()
{
    // The key is copied before clear() deletes the nodes. On the first build there is no current
    // item, so the root is chosen.
    const QString keep = cTView->currentItem() ? myKey(cTView->currentItem()) : QStringLiteral("KEY_ROOT");
    // Blocks currentItemChanged while nodes are deleted and added; cTView_NodeClick would
    // otherwise run on a half-built tree.
    QSignalBlocker block(cTView);
    cTView->clear();
    // The new nodes have no highlight, so the remembered drop target must go too.
    m_dropKey.clear();
    QTreeWidgetItem *root = new QTreeWidgetItem(cTView, {myIsSensorMode() ? QStringLiteral("登録センサ")
                                                                           : QStringLiteral("登録グラフ")});
    root->setData(0, kRoleKey, QStringLiteral("KEY_ROOT"));
    root->setData(0, kRoleTag, kItemTViewRoot);
    root->setIcon(0, gMainImage(QStringLiteral("IMG_FOLDER_CLOSE")));
    const clsFolders &folders = myIsSensorMode() ? gFolders : gCustomGraphFolders;
    for (const clsFolder *f : folders) {
        QTreeWidgetItem *n = myNode(root, f->FolderID(), f->Name(), "IMG_FOLDER_OPEN", kItemTViewFolder);
        n->setExpanded(true);
    }
    if (myIsSensorMode()) {
        for (const clsSensor *s : gSensors) {
            QTreeWidgetItem *folder = myFind(cTView, s->FolderID());
            // myFind looks at all nodes, so a folder ID could also match an item added earlier.
            // The tag test keeps items from being hung below anything but a folder or the root.
            if (!folder || myTag(folder) != kItemTViewFolder)
                folder = root;   // a sensor of a folder that is not listed
            myNode(folder, s->SensorID(), s->SensorTypeName() + QStringLiteral("：") + s->Name(), "IMG_SQR_BLUE",
                   myItemTag());
        }
    } else {
        for (const clsGraphItem *g : gCustomGraphs) {
            QTreeWidgetItem *folder = myFind(cTView, g->FolderID());
            if (!folder || myTag(folder) != kItemTViewFolder)
                folder = root;
            myNode(folder, g->GraphItemID(), g->Name(), "IMG_SQR_BLUE", myItemTag());
        }
    }
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(true);
    root->setExpanded(true);
    // If the kept key is gone from the registers, the selection falls back to the root.
    QTreeWidgetItem *sel = myFind(cTView, keep);
    cTView->setCurrentItem(sel ? sel : root);
    // Called by hand because the signal is still blocked here and the buttons must match the new
    // positions.
    cTView_NodeClick();
}

// Sets the buttons from the place of the current node among its siblings. The root has no parent
// and cannot move, so both go off, as they do with no current node.
void frmSort::cTView_NodeClick()
{
    const QTreeWidgetItem *n = cTView->currentItem();
    const QTreeWidgetItem *parent = n ? n->parent() : nullptr;
    if (!n || !parent) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
        return;
    }
    // Of three siblings the first can only go down, the last only up and the middle one both ways.
    // An only child is first and last at once, so both buttons are off.
    cmdUp->setEnabled(myKey(parent->child(0)) != myKey(n));
    cmdDown->setEnabled(myKey(parent->child(parent->childCount() - 1)) != myKey(n));
}

// Moves the current folder or item one step in its register and redraws the tree from there. The
// tag decides which register is meant; the root matches neither kind and leaves without a rebuild.
void frmSort::myMove(bool bIsUp)
{
    const QTreeWidgetItem *n = cTView->currentItem();
    if (!n)
        return;
    const QString key = myKey(n);
    const QString tag = myTag(n);
    clsFolders &folders = myIsSensorMode() ? gFolders : gCustomGraphFolders;
    if (tag == kItemTViewFolder) {
        bIsUp ? folders.SortUp(key) : folders.SortDown(key);
        // The item register is given the new folder order as well, so that both registers are
        // changed before the tree is rebuilt from them.
        if (myIsSensorMode())
            gSensors.SortByFolder(folders);
        else
            gCustomGraphs.SortByFolder(folders);
    } else if (tag == myItemTag()) {
        if (myIsSensorMode())
            bIsUp ? gSensors.SortUp(key) : gSensors.SortDown(key);
        else
            bIsUp ? gCustomGraphs.SortUp(key) : gCustomGraphs.SortDown(key);
    } else {
        return;
    }
    myBuildTree();
}

void frmSort::cmdUp_Click() { myMove(true); }
void frmSort::cmdDown_Click() { myMove(false); }
void frmSort::cmdHelp_Click() { gShowHelpTopic(1130200); }
void frmSort::cmdExit_Click() { close(); }

void frmSort::mySetDropHighlight(QTreeWidgetItem *folder)
{
    // The old folder is looked up by m_dropKey, so its colour must be reset before the new key is
    // stored. An empty brush gives the node its default background back.
    if (QTreeWidgetItem *old = m_dropKey.isEmpty() ? nullptr : myFind(cTView, m_dropKey))
        old->setBackground(0, QBrush());
    m_dropKey = folder ? myKey(folder) : QString();
    if (folder)
        folder->setBackground(0, cTView->palette().brush(QPalette::Highlight));
}

// Ends a drag by moving the dragged item to the highlighted folder. Without a highlighted folder,
// nothing happens.
void frmSort::myDrop()
{
    if (m_dropKey.isEmpty())
        return;
    // A copy is needed because mySetDropHighlight(nullptr) empties m_dropKey before the folder is
    // used below.
    const QString folder = m_dropKey;
    QString current;
    if (myIsSensorMode()) {
        // The key is looked up afresh; if the register has no such item, only the highlight is
        // removed.
        if (const clsSensor *s = gSensors.Item(m_dragKey))
            current = s->FolderID();
        else
            return mySetDropHighlight(nullptr);
    } else {
        if (const clsGraphItem *g = gCustomGraphs.Item(m_dragKey))
            current = g->FolderID();
        else
            return mySetDropHighlight(nullptr);
    }
    mySetDropHighlight(nullptr);
    // Dropping an item on the folder it is already in leaves the register and the tree untouched.
    if (current == folder)
        return;
    if (myIsSensorMode())
        gSensors.ChangeFolderID(m_dragKey, folder, gFolders);
    else
        gCustomGraphs.ChangeFolderID(m_dragKey, folder, gCustomGraphFolders);
    myBuildTree();
}

// Runs the drag as a small state machine: a press on an item notes its key, a move with the left
// button held starts the drag, and the release drops. Events used by the drag return true and do
// not reach the tree; the others go on, so a plain click still selects.
bool frmSort::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != cTView->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (QTreeWidgetItem *n = cTView->itemAt(e->position().toPoint()); n && myTag(n) == myItemTag())
            m_dragKey = myKey(n);
        break;
    }
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        QTreeWidgetItem *n = cTView->itemAt(e->position().toPoint());
        if (!m_dragging) {
            // The drag begins while the mouse is still over the item whose key was noted, so the
            // node under the cursor can lend its icon.
            if ((e->buttons() & Qt::LeftButton) && n && myTag(n) == myItemTag() && myKey(n) == m_dragKey) {
                m_dragging = true;
                // QApplication stacks override cursors, so this one needs its matching
                // restoreOverrideCursor in the release branch.
                QApplication::setOverrideCursor(QCursor(n->icon(0).pixmap(16, 16)));
                return true;
            }
            break;
        }
        // Over a folder it becomes the drop target; elsewhere the last one stays.
        if (n && myTag(n) == kItemTViewFolder && myKey(n) != m_dropKey)
            mySetDropHighlight(n);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            // The drag state and the cursor are reset first, because myDrop may rebuild the whole
            // tree.
            m_dragging = false;
            QApplication::restoreOverrideCursor();
            myDrop();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
