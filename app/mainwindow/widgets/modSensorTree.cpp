#include "mainwindow/widgets/modSensorTree.h"

#include "core/clsMainWindowHost.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsListColumnFit.h"
#include "mainwindow/widgets/clsImageList.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QColor myColorRef(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void mySetImage(QTreeWidgetItem *n, const clsImageList &images, const QString &key)
{
    n->setData(0, kTreeRoleImage, key);
    n->setIcon(0, images.Image(key));
}

// One table per pass: the registers' own lookups walk their lists. A
// repeated ID finds its last entry, as QHash::insert keeps it.
template <typename T, typename Register, typename Id>
QHash<QString, const T *> myIdTable(const Register &items, Id id)
{
    QHash<QString, const T *> table;
    table.reserve(items.Count());
    for (const T *item : items)
        table.insert((item->*id)(), item);
    return table;
}

QHash<QString, const clsSensor *> mySensorTable()
{
    return myIdTable<clsSensor>(gSensors, &clsSensor::SensorID);
}

QHash<QString, const clsFolder *> myFolderTable()
{
    return myIdTable<clsFolder>(gFolders, &clsFolder::FolderID);
}

bool myAutoMode()
{
    const clsMainWindowHost *host = gGetMainWindowHost();
    return host && host->myGetAutoMode();
}

// The shown parts of a folder node: its name and the open folder.
void myShowFolder(QTreeWidgetItem *n, const clsFolder *f, const clsImageList &images)
{
    if (f)
        n->setText(0, f->Name());
    mySetImage(n, images, QStringLiteral("IMG_FOLDER_OPEN"));
}

// The shown parts of a sensor node: type and name, the name's colour and
// the image of its automatic import.
void myShowSensor(QTreeWidgetItem *n, const clsSensor &s, const clsImageList &images, bool autoMode)
{
    n->setText(0, s.SensorTypeName() + QStringLiteral("：") + s.Name());
    n->setForeground(0, myColorRef(s.NameColor()));
    mySetImage(n, images, clsImageList::KeyOf(s.IsAutoImport() && autoMode ? 4 : 3));
}

} // namespace

void gBuildSensorTree(QTreeWidget *objTree, qint32 &lngPreNode, const clsImageList &objImages)
{
    // A name the tree shows shortened has its whole text as tool tip.
    clsListColumnFit::ShowWholeTextTips(objTree);
    objTree->setUpdatesEnabled(false);
    const bool wasHidden = objTree->isHidden();
    objTree->hide();
    QString selected = QStringLiteral("KEY_ROOT");
    if (QTreeWidgetItem *cur = objTree->currentItem())
        selected = cur->data(0, kTreeRoleKey).toString();
    objTree->clear();

    auto *root = new QTreeWidgetItem(objTree, QStringList(QStringLiteral("登録センサ")));
    root->setData(0, kTreeRoleKey, QStringLiteral("KEY_ROOT"));
    root->setData(0, kTreeRoleTag, kItemTViewRoot);
    mySetImage(root, objImages, QStringLiteral("IMG_FOLDER_CLOSE"));

    // Every node is filled before it joins the tree: a node in the tree
    // tells the view of each change, a loose one tells nobody. The texts,
    // colours and images are those a refresh sets.
    const QHash<QString, const clsSensor *> sensorOf = mySensorTable();
    const QHash<QString, const clsFolder *> folderOf = myFolderTable();
    const bool autoMode = myAutoMode();
    QHash<QString, QTreeWidgetItem *> folders;
    folders.reserve(gFolders.Count());
    QList<QTreeWidgetItem *> folderNodes;
    folderNodes.reserve(gFolders.Count());
    for (const clsFolder *f : gFolders) {
        auto *n = new QTreeWidgetItem;
        n->setData(0, kTreeRoleKey, f->FolderID());
        n->setData(0, kTreeRoleTag, kItemTViewFolder);
        myShowFolder(n, folderOf.value(f->FolderID()), objImages);
        folders.insert(f->FolderID(), n);
        folderNodes << n;
    }
    QHash<QTreeWidgetItem *, QList<QTreeWidgetItem *>> children;
    QList<QTreeWidgetItem *> strays;
    for (const clsSensor *s : gSensors) {
        auto *n = new QTreeWidgetItem;
        n->setData(0, kTreeRoleKey, s->SensorID());
        n->setData(0, kTreeRoleTag, kItemTViewSensor);
        myShowSensor(n, *sensorOf.value(s->SensorID()), objImages, autoMode);
        QTreeWidgetItem *parent = folders.value(s->FolderID());
        if (parent) {
            children[parent] << n;
        } else {
            // A hand-edited register only: the sensor stays reachable under
            // the root instead of breaking the start.
            gLogDebug.Add(1, QStringLiteral("gBuildSensorTree() FolderID not found = ") + s->FolderID()
                                 + QStringLiteral(" SensorID = ") + s->SensorID());
            strays << n;
        }
    }
    for (auto it = children.begin(); it != children.end(); ++it)
        it.key()->addChildren(it.value());
    root->addChildren(folderNodes);
    root->addChildren(strays);
    root->setExpanded(true);
    for (QTreeWidgetItem *f : folderNodes)
        f->setExpanded(true);

    QTreeWidgetItem *sel = gFindTreeNode(objTree, selected);
    objTree->setCurrentItem(sel ? sel : root);
    lngPreNode = 0;
    if (!wasHidden)
        objTree->show();
    objTree->setUpdatesEnabled(true);
}

void gRefreshSensorTree(QTreeWidget *objTree, const clsImageList &objImages)
{
    const bool autoMode = myAutoMode();
    const QHash<QString, const clsSensor *> sensors = mySensorTable();
    const QHash<QString, const clsFolder *> folders = myFolderTable();
    for (QTreeWidgetItemIterator it(objTree); *it; ++it) {
        QTreeWidgetItem *n = *it;
        const QString tag = n->data(0, kTreeRoleTag).toString();
        const QString key = n->data(0, kTreeRoleKey).toString();
        if (tag == kItemTViewFolder) {
            myShowFolder(n, folders.value(key), objImages);
        } else if (tag == kItemTViewSensor) {
            const clsSensor *s = sensors.value(key);
            if (!s)
                continue;
            myShowSensor(n, *s, objImages, autoMode);
        }
    }
}

QTreeWidgetItem *gFindTreeNode(QTreeWidget *objTree, const QString &key)
{
    for (QTreeWidgetItemIterator it(objTree); *it; ++it) {
        if ((*it)->data(0, kTreeRoleKey).toString() == key)
            return *it;
    }
    return nullptr;
}

qint32 gTreeNodeIndex(QTreeWidget *objTree, const QTreeWidgetItem *node)
{
    if (!node)
        return 0;
    qint32 i = 0;
    for (QTreeWidgetItemIterator it(objTree); *it; ++it) {
        ++i;
        if (*it == node)
            return i;
    }
    return 0;
}
