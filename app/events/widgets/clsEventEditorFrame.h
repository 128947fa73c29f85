#pragma once

// The frame of every event editor: a base-settings frame with the event
// name, a tree of pages on the left (one per situation in which the event
// runs, chosen by the alarm mode), the page frames at its right, and
// 設定(&O), キャンセル(&C) and ヘルプ(&H). The editor works on a working copy
// of the event (CopyToMe in InitDialog) and writes the copy back into the
// event only on 設定(&O); Cancel, Esc and the close box leave the event as
// it was. It writes no file.
//
// Pages. Each node carries its page name; the standard table (StandardPages)
// by alarm mode, n alarm levels:
//   mode 0  0  "警報発生時　設定"                         list    Kobetu, level 1
//           1  "異常値発生時　設定"                       list    BadStatus, level 1
//   mode 1  10 "警戒レベル i→i+1 変動時　設定" i=1..n-1    list    Kobetu, level i
//           11 "異常値発生時　設定"                       list    BadStatus, level 1
//   mode 2  20 "全体警戒レベル i→i+1 変動時　設定"         single  Zentai item i
//           21 "個別警報発生時　設定"                     single  Kobetu common + switch
//           22 "異常値発生時　設定"                       single  BadStatus common + switch
// A kind with other pages (the mail editor) overrides myPageTable and the
// three GetPage... mappings.
//
// A single page shows fraParam_0 with the block's switch chkIsEnabled (pages
// 21 and 22 only) and the kind's payload controls; a list page shows
// fraParam_1, typically with the sensor list cLView (myAddSensorList): one
// row per sensor of gSensors with monitored values, in register order, the
// folder name, NameWithType in the sensor's NameColor, the kind's payload
// cells, and the hidden SensorID.
//
// The page switch (a node chosen, or node 1 at InitDialog): nothing for the
// page shown; else the shown page is checked (myCheckPage; a failure selects
// its node again and the switch ends) and stored (mySavePage), the new page
// loaded (myLoadPage) and the controls refreshed (myRefreshPageControls).
//
// Building a kind's editor: the constructor adds its base-settings rows to
// myBaseGrid(), its payload controls to mySinglePage() and myListPage()
// (myAddSensorList for the sensor list), then calls myFinishLoad().

#include "events/widgets/clsEventEditor.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class clsEventFrame;
class clsEventItem;
class clsEventParam;

class clsEventEditorFrame : public clsEventEditor
{
    Q_OBJECT
public:
    // One node of the page tree; image 1 the alarm picture, 2 the
    // abnormal-value picture.
    struct Page
    {
        qint32 name;
        QString text;
        qint32 image;
    };
    // The standard table for the mode and level count (none for another
    // mode).
    static std::vector<Page> StandardPages(qint32 lngAlarmMode, qint32 lngAlarmLevelCount);

    ~clsEventEditorFrame() override;

    void InitDialog(clsEvent *objEvent, const QString &strDialogMode) override;

    // 1 single page (20, 21, 22), 0 list page.
    virtual qint32 GetPageType(qint32 lngPageName) const;
    // 1 for 0, 1, 11, 21, 22; the node's index for 10 and 20; else 0.
    virtual qint32 GetPageLevel(qint32 lngPageName, qint32 lngPageIndex) const;
    // The working copy's block of the page, nullptr for an unknown page.
    virtual clsEventParam *GetPageParam(qint32 lngPageName) const;

    bool IsEnabled() const;
    void setIsEnabled(bool v);

    // The 1-based index of the page shown (0 while none), its page name.
    qint32 PageShown() const { return m_pageShown; }
    qint32 PageName(qint32 nodeIndex) const;
    qint32 PageCount() const;
    // The page switch to a node; False when the check kept the old page.
    bool SwitchPage(qint32 nodeIndex);

    // The working copy and the edited event (nullptr before InitDialog).
    clsEventFrame *WorkCopy() const { return m_work.get(); }
    clsEventFrame *EditedEvent() const { return m_event; }

    // Sensor list rows (1-based): the hidden SensorID.
    qint32 LView_Count() const;
    QString LView_SensorID(qint32 lngListIndex) const;

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdHelp_Click();

protected:
    // workCopy: a new event of the kind edited (an empty working copy).
    clsEventEditorFrame(QWidget *parent, std::unique_ptr<clsEventFrame> workCopy, const QString &designedCaption);

    // ---- Building ----------------------------------------------------------
    QGridLayout *myBaseGrid() const { return m_baseGrid; }
    QVBoxLayout *mySinglePage() const { return m_singleLayout; }
    QVBoxLayout *myListPage() const { return m_listLayout; }
    struct Column
    {
        QString header;
        qint32 twips;
        bool centred = false;
    };
    // The sensor list with its rows: "フォルダ名" and "センサ名" of the given
    // widths, the payload columns, then the hidden "SensorID".
    QTreeWidget *myAddSensorList(qint32 folderTwips, qint32 sensorTwips, const std::vector<Column> &payload);
    // The page tree and the sensor rows; the end of the kind's constructor.
    void myFinishLoad();

    // ---- Hooks of the kind -------------------------------------------------
    virtual std::vector<Page> myPageTable(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) const;
    // The caption for "ADD" / "EDIT" ("" keeps the designed caption).
    virtual QString myCaption(const QString &strDialogMode) const = 0;
    // The help topic of the alarm mode (0: none).
    virtual qint32 myHelpId(qint32 lngAlarmMode) const = 0;
    // The kind's base settings from / into the event (after / besides the
    // name).
    virtual void myLoadBase(const clsEventFrame &objEvent);
    virtual void myStoreBase(clsEventFrame &objWork);
    // A single page's payload controls from / into an item (the level item
    // of page 20, the common item of 21 and 22).
    virtual void myLoadSingle(const clsEventItem &item) = 0;
    virtual void myStoreSingle(clsEventItem &item) = 0;
    // A list row's payload cells from an item (nullptr: no item).
    virtual void myShowListRow(QTreeWidgetItem *row, const clsEventItem *item) = 0;
    // The input of the shown page before it is left or stored by OK. By
    // default a list page passes, a single page with its switch shown and
    // off passes, any other single page asks myCheckSingle.
    virtual bool myCheckPage(qint32 lngPageName);
    virtual bool myCheckSingle();
    // The payload controls' enabled state after a refresh: True while the
    // switch is ticked or hidden.
    virtual void myRefreshPayload(bool enabled) = 0;
    // Loads / stores the page (the defaults handle the standard table);
    // myRefreshPageControls sets frames, captions, the switch and the
    // payload state.
    virtual void myLoadPage(qint32 lngPageName, qint32 lngNodeIndex);
    virtual void mySavePage(qint32 lngPageName, qint32 lngNodeIndex);
    virtual void myRefreshPageControls();

    // ---- Helpers -----------------------------------------------------------
    QTreeWidget *cTView = nullptr;
    QTreeWidget *cLView = nullptr;
    QLineEdit *txtEventName = nullptr;
    QGroupBox *fraBase = nullptr;
    QGroupBox *fraParam0 = nullptr;
    QGroupBox *fraParam1 = nullptr;
    QCheckBox *chkIsEnabled = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

    // True while the switch is shown on the page.
    bool mySwitchShown() const { return m_switchShown; }
    // The page name, level and block of the selected node.
    qint32 mySelectedPageName() const;
    qint32 mySelectedLevel() const;
    clsEventParam *mySelectedParam() const;
    // The item of the shown single page (nullptr on a list page or a
    // missing level item).
    clsEventItem *mySingleItem() const;
    // Shows every row's payload for the block and level, then selects row
    // 1 alone.
    void myShowListPage(const clsEventParam &block, qint32 level);
    void mySelectFirstRowOnly();
    // The row 編集 and the tests use: the current row (the one last
    // clicked), else the first selected row, else row 1; nullptr without
    // rows.
    QTreeWidgetItem *myCurrentRow() const;
    // The question before a device test of the single page (index 0) or of
    // the list page's current row (index 1; without a row the list takes
    // the focus and nothing is asked). True after Yes, with the row to test
    // (nullptr for the single page); after No the focus goes back to the
    // list or, for the single page, to `singlePageFocus`.
    bool myAskDeviceTest(qint32 index, QWidget *singlePageFocus, QTreeWidgetItem *&row);
    // Sets the selected rows (in list order) on the selected node's block
    // and level: with remove, each row's item is taken out; otherwise a
    // missing item is added (in level and sensor order) and set. Then the
    // rows are shown again.
    void myApplyToSelectedRows(bool remove, const std::function<void(clsEventItem &)> &set);
    // The sensor list's payload column of relay / payload position (0-based
    // among the payload columns).
    qint32 myPayloadColumn(qint32 position) const { return 2 + position; }
    qint32 mySensorIdColumn() const;
    // "イベント名が入力されていません。" when the name is empty (focus to the box).
    bool myCheckEventName();
    // The alarm mode and level count the editor was built for.
    qint32 myAlarmMode() const { return m_alarmMode; }
    qint32 myAlarmLevels() const { return m_alarmLevels; }

private:
    void myInitPageTree();
    void myInitSensorRows();
    void myOnNodeChanged(QTreeWidgetItem *current);

    std::unique_ptr<clsEventFrame> m_work;
    clsEventFrame *m_event = nullptr;
    QString m_designedCaption;
    qint32 m_pageShown = 0;
    qint32 m_alarmMode = 0;
    qint32 m_alarmLevels = 2;
    bool m_switchShown = false;
    bool m_inSwitch = false;
    qint32 m_payloadColumns = 0;
    QGridLayout *m_baseGrid = nullptr;
    QVBoxLayout *m_singleLayout = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};
