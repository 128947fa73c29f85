/*
 * Tests the shared frame of the event editors through a minimal editor for program events. The
 * frame builds its page tree from the alarm mode and level count when it is constructed, so
 * setUpAlarm() comes first. InitDialog() then makes a working copy of the event, leaving a page
 * stores its input there, and OK writes the copy back. Page nodes and sensor rows are counted from
 * 1 in the helpers and in the frame's calls. Modal windows block their caller, so answers and
 * callbacks are queued before the click or call that opens them.
 */
#include "events/widgets/clsEventEditorFrame.h"
#include "events/widgets/modEventDialogs.h"

#include "EventWindowTest.h"
#include "ModalDriver.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modIniFileIO.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modPlainMsgBox.h"
#include "events/clsEventApp.h"
#include "events/clsEvents.h"
#include "model/clsSensors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The smallest kind editor on the frame: a program path as one text box on
// single pages and one column on list pages; the text "bad" fails the page
// check.
class StubEditor : public clsEventEditorFrame
{
public:
    explicit StubEditor(QWidget *parent = nullptr)
        : clsEventEditorFrame(parent, std::make_unique<clsEventApp>(), QStringLiteral("スタブ"))
    {
        setObjectName(QStringLiteral("StubEditor"));
        txtValue = new QLineEdit(fraParam0);
        txtValue->setObjectName(QStringLiteral("txtValue"));
        mySinglePage()->addWidget(txtValue);
        myAddSensorList(2000, 2000, {{QStringLiteral("値"), 3500}});
        // Comes last, when the box of the single page and the columns of the sensor list are in
        // place.
        myFinishLoad();
    }
    // Sets the text on the selected rows ("" removes their items).
    void setRows(const QString &text)
    {
        myApplyToSelectedRows(text.isEmpty(),
                              [&](clsEventItem &i) { static_cast<clsEventAppItem &>(i).setPath(text); });
    }
    QLineEdit *txtValue;

protected:
    // An empty caption leaves the title given to the constructor, as the EDIT case of the launcher
    // test shows.
    QString myCaption(const QString &mode) const override { return mode == "ADD" ? QStringLiteral("新規") : QString(); }
    qint32 myHelpId(qint32) const override { return 0; }
    void myLoadSingle(const clsEventItem &item) override
    {
        txtValue->setText(static_cast<const clsEventAppItem &>(item).Path());
    }
    void myStoreSingle(clsEventItem &item) override
    {
        static_cast<clsEventAppItem &>(item).setPath(txtValue->text());
    }
    void myShowListRow(QTreeWidgetItem *row, const clsEventItem *item) override
    {
        // Columns 0 and 1 hold the site and the sensor, so the editor's own column is 2. A row
        // without an item gets a blank, which replaces what it showed before.
        row->setText(2, item ? static_cast<const clsEventAppItem *>(item)->Path() : QStringLiteral(" "));
    }
    bool myCheckSingle() override
    {
        if (txtValue->text() != QLatin1String("bad"))
            return true;
        gPlainMsgBox(this, QStringLiteral("bad"), QMessageBox::Information);
        return false;
    }
    void myRefreshPayload(bool enabled) override { txtValue->setEnabled(enabled); }
};

class EventEditorFrameTest : public EventWindowTest
{
protected:
    void TearDown() override
    {
        // The editor factories and the web-service switch are global, so they are cleared and no
        // later test inherits them.
        gRegisterEventEditor(1, {});
        gSetDeviceEventsHidden({});
        EventWindowTest::TearDown();
    }
    clsEventApp *newEvent(const QString &name)
    {
        auto *e = static_cast<clsEventApp *>(gEvents.Add(1, QString()));
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        e->setName(name);
        return e;
    }
    static QStringList nodes(StubEditor &d)
    {
        QStringList out;
        auto *tree = d.findChild<QTreeWidget *>("cTView");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    static void clickNode(StubEditor &d, int index)
    {
        auto *tree = d.findChild<QTreeWidget *>("cTView");
        // Making a node current has the effect of a click: the frame stores the page being left
        // and loads the new one.
        tree->setCurrentItem(tree->topLevelItem(index - 1));
    }
    static qint32 currentNode(StubEditor &d)
    {
        auto *tree = d.findChild<QTreeWidget *>("cTView");
        // Qt gives -1 when there is no current item, so 0 means none.
        return tree->indexOfTopLevelItem(tree->currentItem()) + 1;
    }
};

QString appPath(const clsEventItem *item)
{
    return item ? static_cast<const clsEventAppItem *>(item)->Path() : QStringLiteral("<none>");
}

} // namespace

TEST_F(EventEditorFrameTest, PageTreesFollowTheAlarmMode)
{
    struct Case
    {
        qint32 mode, levels;
        QStringList texts;
        QList<qint32> names, types, levelsOfNodes;
    };
    QStringList tenLevels;
    QList<qint32> tenNames, tenTypes, tenLevelList;
    // Ten levels give nine level pages, 1→2 up to 9→10, followed by the two common pages.
    for (int i = 1; i <= 9; ++i) {
        tenLevels << QStringLiteral("全体警戒レベル %1→%2 変動時　設定").arg(i).arg(i + 1);
        tenNames << 20;
        tenTypes << 1;
        tenLevelList << i;
    }
    tenLevels << QStringLiteral("個別警報発生時　設定") << QStringLiteral("異常値発生時　設定");
    tenNames << 21 << 22;
    tenTypes << 1 << 1;
    tenLevelList << 1 << 1;
    // The tens digit of a page name is the alarm mode. Mode 0 has pages 0 and 1, mode 1 has 10 for
    // each level change and 11, mode 2 has 20 for each level change, 21 and 22. Type 0 is a
    // sensor-list page and type 1 a single page.
    const Case cases[] = {
        {0, 2, {"警報発生時　設定", "異常値発生時　設定"}, {0, 1}, {0, 0}, {1, 1}},
        {1, 3, {"警戒レベル 1→2 変動時　設定", "警戒レベル 2→3 変動時　設定", "異常値発生時　設定"}, {10, 10, 11}, {0, 0, 0}, {1, 2, 1}},
        {2, 2, {"全体警戒レベル 1→2 変動時　設定", "個別警報発生時　設定", "異常値発生時　設定"}, {20, 21, 22}, {1, 1, 1}, {1, 1, 1}},
        {2, 10, tenLevels, tenNames, tenTypes, tenLevelList},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " levels " << c.levels);
        setUpAlarm(c.mode, c.levels);
        StubEditor d;
        EXPECT_EQ(nodes(d), c.texts);
        for (int i = 1; i <= d.PageCount(); ++i) {
            EXPECT_EQ(d.PageName(i), c.names[i - 1]);
            EXPECT_EQ(d.GetPageType(d.PageName(i)), c.types[i - 1]);
            // Names 10 and 20 repeat for several levels, so the name alone does not give the level
            // and the node number is passed along. The other pages report 1.
            EXPECT_EQ(d.GetPageLevel(d.PageName(i), i), c.levelsOfNodes[i - 1]);
        }
    }
    // The blocks of the pages are the working copy's.
    setUpAlarm(2, 3);
    clsEventApp *e = newEvent("e");
    StubEditor d;
    d.InitDialog(e, "EDIT");
    auto *work = d.WorkCopy();
    // The block is looked up by the page name alone, so the names of modes 0 and 1 answer too
    // although the alarm is in mode 2.
    EXPECT_EQ(d.GetPageParam(0), &work->KobetuParam());
    EXPECT_EQ(d.GetPageParam(10), &work->KobetuParam());
    EXPECT_EQ(d.GetPageParam(21), &work->KobetuParam());
    EXPECT_EQ(d.GetPageParam(1), &work->BadStatusParam());
    EXPECT_EQ(d.GetPageParam(11), &work->BadStatusParam());
    EXPECT_EQ(d.GetPageParam(22), &work->BadStatusParam());
    EXPECT_EQ(d.GetPageParam(20), &work->ZentaiParam());
    // 5 is no page name: it has no block, and its level is 0.
    EXPECT_EQ(d.GetPageParam(5), nullptr);
    EXPECT_EQ(d.GetPageLevel(5, 3), 0);
}

TEST_F(EventEditorFrameTest, SensorRowsAreTheMonitoredSensorsInRegisterOrder)
{
    setUpAlarm(1, 3);
    clsSensor *a = addSensor("A");
    a->setNameColor(0x0000FF);   // red
    // B is not monitored and gets no row, so C moves up to row 2.
    addPlainSensor("B");
    clsSensor *c = addSensor("C");
    StubEditor d;
    auto *list = d.findChild<QTreeWidget *>("cLView");
    ASSERT_EQ(d.LView_Count(), 2);
    EXPECT_EQ(d.LView_SensorID(1), a->SensorID());
    EXPECT_EQ(d.LView_SensorID(2), c->SensorID());
    EXPECT_EQ(d.LView_SensorID(3), QString());
    QTreeWidgetItem *row = list->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("現場A"));
    EXPECT_EQ(row->text(1), a->NameWithType());
    EXPECT_EQ(row->foreground(1).color(), gColorFromRef(0x0000FF));
    // The sensor's colour applies to the site column as well.
    EXPECT_EQ(row->foreground(0).color(), gColorFromRef(0x0000FF));
    // The ID sits out of sight in the last column, behind two fixed ones and the editor's own.
    EXPECT_TRUE(list->isColumnHidden(3));
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("SensorID"));
}

TEST_F(EventEditorFrameTest, SinglePagesStoreOnLeaveAndAFailedCheckKeepsThePage)
{
    setUpAlarm(2, 3);
    clsEventApp *e = newEvent("e");
    StubEditor d;
    d.InitDialog(e, "EDIT");
    d.show();
    auto *chk = d.findChild<QCheckBox *>("chkIsEnabled");
    EXPECT_EQ(d.PageShown(), 1);
    EXPECT_TRUE(chk->isHidden());   // level pages have no switch
    d.txtValue->setText("level one");
    clickNode(d, 2);
    // Page 2 has its own, empty item, so the text of page 1 must not carry over. Going back must
    // bring that text up again.
    EXPECT_EQ(d.txtValue->text(), QString());
    clickNode(d, 1);
    EXPECT_EQ(d.txtValue->text(), QStringLiteral("level one"));
    EXPECT_EQ(appPath(d.WorkCopy()->ZentaiParam().Items().Item(1)), QStringLiteral("level one"));

    // Page 21: the switch decides the payload's state and whether it is checked.
    clickNode(d, 3);
    EXPECT_FALSE(chk->isHidden());
    EXPECT_EQ(chk->text(), QStringLiteral("個別警報発生時にイベントを実行する"));
    // The individual block of a new event starts switched off.
    EXPECT_FALSE(d.txtValue->isEnabled());
    chk->click();
    EXPECT_TRUE(d.txtValue->isEnabled());
    d.txtValue->setText("bad");
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    clickNode(d, 1);
    EXPECT_EQ(shown, QStringLiteral("bad"));
    // The refused change puts the tree's current node back on 3, so that tree and page stay in
    // step, and the working copy keeps its old path.
    EXPECT_EQ(currentNode(d), 3);
    EXPECT_EQ(d.PageShown(), 3);
    EXPECT_EQ(d.txtValue->text(), QStringLiteral("bad"));
    EXPECT_EQ(appPath(&d.WorkCopy()->KobetuParam().Common()), QString());
    // Switched off, the same text is not checked and is stored as typed.
    chk->click();
    EXPECT_FALSE(d.txtValue->isEnabled());
    clickNode(d, 4);
    EXPECT_EQ(d.PageShown(), 4);
    EXPECT_EQ(chk->text(), QStringLiteral("異常値発生時にイベントを実行する"));
    EXPECT_FALSE(d.WorkCopy()->KobetuParam().IsEnabled());
    EXPECT_EQ(appPath(&d.WorkCopy()->KobetuParam().Common()), QStringLiteral("bad"));
    // Nothing reached the event.
    EXPECT_EQ(appPath(e->ZentaiParam().Items().Item(1)), QString());
}

TEST_F(EventEditorFrameTest, OnlyOkWritesTheWorkingCopyBack)
{
    setUpAlarm(1, 3);
    clsSensor *a = addSensor("A");
    addSensor("B");
    clsEventApp *e = newEvent("before");
    struct Way
    {
        const char *name;
        std::function<void(StubEditor &)> leave;
    };
    const Way ways[] = {
        {"cancel", [](StubEditor &d) { d.findChild<QPushButton *>("cmdCancel")->click(); }},
        {"escape", [](StubEditor &d) { d.reject(); }},
        {"close box",
         [](StubEditor &d) {
             QCloseEvent ev;
             QApplication::sendEvent(&d, &ev);
             // The close itself is refused and the window is hidden as on Cancel, so IsCancel()
             // can still be read afterwards.
             EXPECT_FALSE(ev.isAccepted());
         }},
    };
    // One event serves all three ways, so a change that leaked through one of them would still
    // show in the next.
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        StubEditor d;
        d.InitDialog(e, "EDIT");
        d.show();
        d.findChild<QLineEdit *>("txtEventName")->setText("after");
        d.setRows("prog");
        w.leave(d);
        EXPECT_TRUE(d.IsCancel());
        EXPECT_TRUE(d.isHidden());
        EXPECT_EQ(e->Name(), QStringLiteral("before"));
        EXPECT_EQ(e->KobetuParam().Items().Count(), 0);
    }

    StubEditor d;
    d.InitDialog(e, "ADD");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新規"));
    d.show();
    auto *name = d.findChild<QLineEdit *>("txtEventName");
    name->clear();
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    d.findChild<QPushButton *>("cmdOK")->click();
    EXPECT_EQ(shown, QStringLiteral("イベント名が入力されていません。"));
    EXPECT_TRUE(d.isVisible());
    // IsCancel() stays true until an OK goes through; one stopped by the name check does not
    // count.
    EXPECT_TRUE(d.IsCancel());

    name->setText("after");
    d.setRows("prog");   // row 1 is selected after the load
    // Leaves the page of level 1 for that of level 2, which stays empty, so exactly one item must
    // come back, with the sensor of row 1.
    clickNode(d, 2);
    d.findChild<QPushButton *>("cmdOK")->click();
    EXPECT_FALSE(d.IsCancel());
    EXPECT_EQ(e->Name(), QStringLiteral("after"));
    ASSERT_EQ(e->KobetuParam().Items().Count(), 1);
    EXPECT_EQ(e->KobetuParam().Items().Item(1)->SensorID(), a->SensorID());
    EXPECT_EQ(appPath(e->KobetuParam().Items().Item(1)), QStringLiteral("prog"));
    // Writing back leaves the event at its place in gEvents.
    EXPECT_EQ(e->Index(), 1);
}

TEST_F(EventEditorFrameTest, LaunchersOpenTheRegisteredEditorOfTheKind)
{
    setUpAlarm(0, 2);
    clsEventApp *e = newEvent("e");
    // Nothing registered: nothing opens, cancelled.
    EXPECT_TRUE(gShowEventEdit(nullptr, e, "EDIT"));

    gRegisterEventEditor(1, [](QWidget *owner) { return new StubEditor(owner); });
    EXPECT_TRUE(gIsEventEditorRegistered(1));
    QString title;
    gOnNextModal("StubEditor", [&](QWidget *w) {
        title = w->windowTitle();
        w->findChild<QLineEdit *>("txtEventName")->setText("renamed");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    // The launchers return true for cancelled, so false means that the editor was left with OK.
    EXPECT_FALSE(gShowEventEdit(nullptr, e, "EDIT"));
    EXPECT_EQ(title, QStringLiteral("スタブ"));
    EXPECT_EQ(e->Name(), QStringLiteral("renamed"));

    // The chooser: web-service mode hides the device kinds; row 2 starts selected.
    struct Case
    {
        bool web;
        QStringList rows;
    };
    const Case cases[] = {
        {false, {"外部プログラムの実行", "通報メールの送信", "接点出力の作動（パトライト社 PHC-100A）",
                 "警告灯の作動（パトライト社 PHE-3FBE1）"}},
        {true, {"外部プログラムの実行", "通報メールの送信"}},
    };
    for (const Case &c : cases) {
        // The flag is captured by value, so the hook does not depend on the loop variable.
        gSetDeviceEventsHidden([web = c.web] { return web; });
        QStringList rows;
        QString selected;
        gOnNextModal("frmEvent_Select", [&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("イベントの選択"));
            auto *list = w->findChild<QTreeWidget *>("cLView");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(0);
            selected = list->currentItem()->text(0);
            w->close();   // the close box cancels
        });
        EXPECT_TRUE(gShowNewEvent(nullptr, gEventKindIcons()));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(selected, QStringLiteral("通報メールの送信"));
        // Cancelling the chooser adds no event; the one counted is e.
        EXPECT_EQ(gEvents.Count(), 1);
    }
    gSetDeviceEventsHidden({});

    // Next with no row selected does nothing; the editor's Cancel takes the
    // new event out again, its OK keeps it.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        gOnNextModal("frmEvent_Select", [&](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            // Clearing the selection leaves Qt's current item in place, so Next has to go by the
            // selection.
            list->clearSelection();
            w->findChild<QPushButton *>("cmdNext")->click();
            EXPECT_TRUE(w->isVisible());
            list->setCurrentItem(list->topLevelItem(0));
            // Queued just before the second click on Next, which leads on to the editor.
            gOnNextModal("StubEditor", [ok](QWidget *ed) {
                EXPECT_EQ(ed->windowTitle(), QStringLiteral("新規"));
                ed->findChild<QPushButton *>(ok ? "cmdOK" : "cmdCancel")->click();
            });
            w->findChild<QPushButton *>("cmdNext")->click();
        });
        EXPECT_EQ(gShowNewEvent(nullptr, gEventKindIcons()), !ok);
        // Cancel runs first and the count stays at 1, then OK makes it 2. The reverse order would
        // give other numbers.
        EXPECT_EQ(gEvents.Count(), ok ? 2 : 1);
    }
    EXPECT_EQ(gEvents.Item(2)->EventType(), 1);
    // The event kept after OK still has the default name of its kind, read here from a fresh
    // object.
    EXPECT_EQ(gEvents.Item(2)->Name(), static_cast<clsEventApp *>(clsEventApp::Make().get())->Name());
}
