#pragma once

// The editor of a notification-mail event on the event editor frame. Modes
// 0 and 1 have one alarm page and one abnormal-value page, each a grid of
// the monitored sensors with one recipient-group column per level step
// (mode 1: "LV" i "→" i+1 "警報時" / "通報先") and one subject and message
// for the whole page; mode 2 has a page per level step and the individual
// and abnormal-value pages, each with one group, subject and message. Groups
// are chosen in the recipient groups window and take effect in the working
// copy at once; the test button composes the page's sample mail and hands
// it to the test mail dialog.

#include "events/widgets/clsEventEditorFrame.h"
#include "mail/clsMailGroups.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class clsEventMailItem;
class clsSensor;

class frmEventMail : public clsEventEditorFrame
{
    Q_OBJECT
public:
    explicit frmEventMail(QWidget *parent = nullptr);

    qint32 GetPageType(qint32 lngPageName) const override;

    // The group grid: rows count from 1 (the first data row), columns as the
    // grid shows them (0 folder, 1 sensor, then the level columns, the
    // hidden group IDs and the hidden sensor ID).
    void gridInit(qint32 lngPageName);
    bool gridIsEmpty() const { return m_gridEmpty; }
    qint32 gridViewCols() const { return m_viewCols; }
    qint32 gridGetCol_SensorID() const;
    qint32 gridGetCol_GroupName(qint32 lngLevel) const { return lngLevel + 1; }
    qint32 gridGetCol_GroupID(qint32 lngLevel) const { return m_viewCols + lngLevel - 1; }
    void gridAddLine(const clsSensor &objSensor);
    void gridRefresh(const clsEventParam &objParam);
    qint32 GetPageName() const { return mySelectedPageName(); }

    QString GroupID() const;
    void setGroupID(const QString &v);
    QString GroupName() const;
    QString FGrid_SensorID(qint32 row) const;
    QString FGrid_GroupID(qint32 row, qint32 level) const;
    void setFGrid_GroupID(qint32 row, qint32 level, const QString &v);

    // The test mail of the shown page: group ID, subject and body.
    struct TestMail
    {
        QString groupId;
        QString subject;
        QString body;
    };
    TestMail myMakeTestMail() const;

public Q_SLOTS:
    void cmdSelect_Click();
    void cmdDel_Click();
    void cmdTest_Click();

protected:
    std::vector<Page> myPageTable(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) const override;
    QString myCaption(const QString &strDialogMode) const override;
    qint32 myHelpId(qint32 lngAlarmMode) const override;
    void myLoadSingle(const clsEventItem &item) override;
    void myStoreSingle(clsEventItem &item) override;
    void myShowListRow(QTreeWidgetItem *, const clsEventItem *) override {}
    bool myCheckPage(qint32 lngPageName) override;
    void myRefreshPayload(bool enabled) override;
    void myLoadPage(qint32 lngPageName, qint32 lngNodeIndex) override;
    void mySavePage(qint32 lngPageName, qint32 lngNodeIndex) override;
    void myRefreshPageControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The item a single page edits (nullptr when the level item is missing).
    clsEventMailItem *myPageItem() const;
    void myShowTexts(const clsEventMailItem &item);
    void myStoreTexts(clsEventMailItem &item) const;
    // The selected cells of level columns: (row 1.., level).
    template <class F> void myForSelectedCells(F &&f);
    void myShowGridKeepingSelection();
    QString myGroupNameOf(const QString &id) const;

    clsMailGroups m_groups;
    bool m_gridEmpty = true;
    qint32 m_viewCols = 3;
    qint32 m_levelCols = 1;
    QWidget *m_body;
    QLabel *lblGroup;
    QPushButton *cmdSelect;
    QPushButton *cmdDel;
    QTableWidget *cFGrid;
    QLineEdit *txtGroupName;
    QLabel *lblSubject;
    QLineEdit *txtSubject;
    QLabel *lblMsg;
    QPlainTextEdit *txtMsg;
    QPushButton *cmdTest;
    QLabel *Label1;
};
