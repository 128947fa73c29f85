#include "mainwindow/widgets/modSensorTree.h"

#include "core/clsMainWindowHost.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modVocabulary.h"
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

} // namespace

void gBuildSensorTree(QTreeWidget *objTree, qint32 &lngPreNode, const clsImageList &objImages)
{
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

    QHash<QString, QTreeWidgetItem *> folders;
    folders.reserve(gFolders.Count());
    QList<QTreeWidgetItem *> folderNodes;
    for (const clsFolder *f : gFolders) {
        auto *n = new QTreeWidgetItem;
        n->setData(0, kTreeRoleKey, f->FolderID());
        n->setData(0, kTreeRoleTag, kItemTViewFolder);
        folders.insert(f->FolderID(), n);
        folderNodes << n;
    }
    root->addChildren(folderNodes);
    QHash<QTreeWidgetItem *, QList<QTreeWidgetItem *>> children;
    QList<QTreeWidgetItem *> strays;
    for (const clsSensor *s : gSensors) {
        auto *n = new QTreeWidgetItem;
        n->setData(0, kTreeRoleKey, s->SensorID());
        n->setData(0, kTreeRoleTag, kItemTViewSensor);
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
    root->addChildren(strays);
    root->setExpanded(true);
    for (QTreeWidgetItem *f : folderNodes)
        f->setExpanded(true);

    gRefreshSensorTree(objTree, objImages);

    QTreeWidgetItem *sel = gFindTreeNode(objTree, selected);
    objTree->setCurrentItem(sel ? sel : root);
    lngPreNode = 0;
    if (!wasHidden)
        objTree->show();
    objTree->setUpdatesEnabled(true);
}

void gRefreshSensorTree(QTreeWidget *objTree, const clsImageList &objImages)
{
    const clsMainWindowHost *host = gGetMainWindowHost();
    const bool autoMode = host && host->myGetAutoMode();
    // One table per pass: the registers' own lookups walk their lists.
    QHash<QString, const clsSensor *> sensors;
    sensors.reserve(gSensors.Count());
    for (const clsSensor *s : gSensors)
        sensors.insert(s->SensorID(), s);
    QHash<QString, const clsFolder *> folders;
    for (const clsFolder *f : gFolders)
        folders.insert(f->FolderID(), f);
    for (QTreeWidgetItemIterator it(objTree); *it; ++it) {
        QTreeWidgetItem *n = *it;
        const QString tag = n->data(0, kTreeRoleTag).toString();
        const QString key = n->data(0, kTreeRoleKey).toString();
        if (tag == kItemTViewFolder) {
            if (const clsFolder *f = folders.value(key))
                n->setText(0, f->Name());
            mySetImage(n, objImages, QStringLiteral("IMG_FOLDER_OPEN"));
        } else if (tag == kItemTViewSensor) {
            const clsSensor *s = sensors.value(key);
            if (!s)
                continue;
            n->setText(0, s->SensorTypeName() + QStringLiteral("：") + s->Name());
            n->setForeground(0, myColorRef(s->NameColor()));
            mySetImage(n, objImages, clsImageList::KeyOf(s->IsAutoImport() && autoMode ? 4 : 3));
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
