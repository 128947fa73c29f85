#pragma once

// The page "出力アイテム選択" of the web settings: the published folders and
// sensors (cTViewSensor) and custom-graph folders and custom graphs
// (cTViewGraph) as two check-box trees, a folder's mark carried down to its
// items and an item's up to its folder. OK stores the marks as the items'
// and folders' IsWebOutput.

#include "web/widgets/clsWebOptionPage.h"

#include <QObject>
#include <QStringList>

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class clsWebItemPage : public QObject, public clsWebOptionPage
{
    Q_OBJECT
public:
    explicit clsWebItemPage(QWidget *dialog);

    QFrame *Frame() const override { return m_frame; }

    // The sensors whose node is marked, in node order.
    QStringList PublishedSensorIDs() const;

    void LoadPage() override;
    void StorePage(clsSaveReport &report) override;

private:
    void myInitTreeViews();
    void myInitSensorTree();
    void myInitGraphTree();
    void myStoreWebOutputFlags();
    void myNodeCheck(QTreeWidget *tree, QTreeWidgetItem *node);

    QFrame *m_frame;
    QTreeWidget *cTViewSensor = nullptr;
    QTreeWidget *cTViewGraph = nullptr;
};
