/*
 * Fills two check-box trees from the folder and item collections, keeps a folder's mark in step
 * with its children while the user clicks, and writes the marks back as IsWebOutput on store. Both
 * trees go through the same fill and store templates; the sensor and graph parts differ in the
 * collections and callbacks they hand over. Each node carries its ID and a kind tag in data roles,
 * and the later steps go by these and not by the caption. Between load and store the marks live in
 * the trees alone, and PublishedSensorIDs reads them from there.
 */
#include "web/widgets/clsWebItemPage.h"

#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int KeyRole = Qt::UserRole;
// The kind of the node. The depth in the tree cannot tell a folder from an item, because an item
// without a listed folder is a root too.
constexpr int TagRole = Qt::UserRole + 1;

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
    // Two levels are enough: myFillTree puts items under folders or at the root and nests nothing
    // deeper.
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
    // The marks appear exactly as stored, even where a folder's flag disagrees with its items'
    // flags; myNodeCheck brings them in step only from the first change by the user.
    const QSignalBlocker block(tree);
    tree->hide();
    tree->clear();
    QHash<QString, QTreeWidgetItem *> folderNodes;
    for (const clsFolder *f : folders) {
        QTreeWidgetItem *node =
            myNewNode(f->FolderID(), f->Name(), QStringLiteral("IMG_FOLDER_OPEN"), kItemTViewFolder, f->IsWebOutput());
        tree->addTopLevelItem(node);
        // The expanded state belongs to the view, so the node has to be in the tree before it is
        // set.
        node->setExpanded(true);
        folderNodes.insert(f->FolderID(), node);
    }
    // forEachItem receives this function and calls it once per item. The hash must already hold
    // every folder by then: value() gives null for an unknown ID, and the item then becomes a
    // root.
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

// The marks of a tree into its folders' flags and, through setItem (key,
// mark), into the flags of the items tagged itemTag.
template <typename SetItem>
void myStoreTreeFlags(const QTreeWidget *tree, clsFolders &folders, const QString &itemTag, SetItem setItem)
{
    for (QTreeWidgetItem *node : myAllNodes(tree)) {
        const QString key = node->data(0, KeyRole).toString();
        const bool on = node->checkState(0) == Qt::Checked;
        const QString tag = node->data(0, TagRole).toString();
        if (tag == kItemTViewFolder) {
            // An ID that the collection does not find is skipped, so a node without its folder or
            // item changes nothing.
            if (clsFolder *f = folders.Item(key))
                f->setIsWebOutput(on);
        } else if (tag == itemTag) {
            setItem(key, on);
        }
    }
}

} // namespace

clsWebItemPage::clsWebItemPage(QWidget *dialog) : m_frame(new QFrame(dialog))
{
    QFrame *page = m_frame;
    auto makeTree = [&](const QString &name, const QString &caption, QTreeWidget *&tree) {
        auto *box = new QGroupBox(caption, page);
        tree = new QTreeWidget(box);
        tree->setObjectName(name);
        tree->setHeaderHidden(true);
        tree->setMinimumSize(gTwipsToPixels(3600, dialog->logicalDpiX()), gTwipsToPixels(4500, dialog->logicalDpiX()));
        // The lambda copies the pointer as it is at this moment, so tree must be assigned before
        // the connect. The signal also reports changes other than check marks; myNodeCheck simply
        // reads the current state again.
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
}

void clsWebItemPage::LoadPage()
{
    myInitTreeViews();
}

void clsWebItemPage::StorePage(clsSaveReport &report)
{
    (void)report;
    myStoreWebOutputFlags();
}

QStringList clsWebItemPage::PublishedSensorIDs() const
{
    QStringList ids;
    // The tag test keeps marked folders out of the list. The access grid takes the order of its
    // sensors from this order.
    for (QTreeWidgetItem *node : myAllNodes(cTViewSensor))
        if (node->data(0, TagRole).toString() == kItemTViewSensor && node->checkState(0) == Qt::Checked)
            ids.append(node->data(0, KeyRole).toString());
    return ids;
}

void clsWebItemPage::myInitTreeViews()
{
    myInitSensorTree();
    myInitGraphTree();
}

void clsWebItemPage::myInitSensorTree()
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

void clsWebItemPage::myInitGraphTree()
{
    myFillTree(cTViewGraph, gCustomGraphFolders, [](const auto &add) {
        for (const clsGraphItem *g : gCustomGraphs)
            add(g->FolderID(), myNewNode(g->GraphItemID(), g->Name(), QStringLiteral("IMG_GRAPH"), kItemTViewGraphItem,
                                         g->IsWebOutput()));
    });
}

// A folder's new mark goes to all its children. An item's mark goes up: one marked item marks the
// folder, and the folder loses its mark only with its last marked item. An item at the root has no
// folder to adjust. The block silences the tree widget's own signals, not those of its model, so
// the view still repaints the changed boxes.
void clsWebItemPage::myNodeCheck(QTreeWidget *tree, QTreeWidgetItem *node)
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
    // With items A and B marked, clearing A finds B here and leaves the folder marked; clearing B
    // as well finds none, and the folder is cleared.
    for (int c = 0; c < folder->childCount(); ++c)
        if (folder->child(c)->checkState(0) == Qt::Checked)
            return;
    folder->setCheckState(0, Qt::Unchecked);
}

void clsWebItemPage::myStoreWebOutputFlags()
{
    myStoreTreeFlags(cTViewSensor, gFolders, kItemTViewSensor, [](const QString &key, bool on) {
        if (clsSensor *s = gSensors.Item(key))
            s->setIsWebOutput(on);
    });
    myStoreTreeFlags(cTViewGraph, gCustomGraphFolders, kItemTViewGraphItem, [](const QString &key, bool on) {
        if (clsGraphItem *g = gCustomGraphs.Item(key))
            g->setIsWebOutput(on);
    });
}
