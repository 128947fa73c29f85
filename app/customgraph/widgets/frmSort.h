#pragma once

// The sort dialog: the folders and items of one two-level register in a
// tree, reordered with the up and down buttons and moved between folders
// by dragging an item onto a folder. Every change acts at once on the
// registers in memory; the dialog saves nothing, and its caller saves the
// folder list and the register after it has closed. There is no OK and no
// Cancel: "閉じる" and the close box end it.
//
// Mode (gDlgArgs.Arg1 at load): "SENSOR" the sensor folders and the
// sensors; any other text the custom-graph folders and custom graphs.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmSort : public QDialog
{
    Q_OBJECT

public:
    explicit frmSort(QWidget *parent = nullptr);

    QString Mode() const { return m_mode; }
    // The key of the item being dragged ("" before the first press on an
    // item) and of the folder highlighted for the drop ("" when none).
    QString DragKey() const { return m_dragKey; }
    QString DropHighlightKey() const { return m_dropKey; }

public Q_SLOTS:
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    void cTView_NodeClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool myIsSensorMode() const { return m_mode == QLatin1String("SENSOR"); }
    QString myItemTag() const;
    // Rebuilds the tree from the registers, the selection kept by key.
    void myBuildTree();
    void myMove(bool bIsUp);
    void mySetDropHighlight(QTreeWidgetItem *folder);
    void myDrop();

    QString m_mode;
    QString m_dragKey;
    QString m_dropKey;
    bool m_dragging = false;

    QLabel *Label1 = nullptr;
    QTreeWidget *cTView = nullptr;
    QPushButton *cmdUp = nullptr;
    QPushButton *cmdDown = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdExit = nullptr;
};
