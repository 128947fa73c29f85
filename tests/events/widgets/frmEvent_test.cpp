/*
 * Drives the event list window through its launcher and buttons, then checks the rows shown, the
 * selection and the files on disk. A modal window holds up the click that opens it, so the driver
 * or message box answer has to be queued before that click. The starting list is saved and
 * "event.ini" then removed, so finding that file again means that the window wrote it. The tests
 * share gEvents and the global hooks for the event factory, the editors and the help.
 */
#include "events/widgets/frmEvent.h"
#include "events/widgets/modEventDialogs.h"

#include "EventWindowTest.h"
#include "ModalDriver.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modMain.h"
#include "core/widgets/modFrmShow.h"
#include "events/clsEventApp.h"
#include "events/clsEventPhc.h"
#include "events/clsEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

class EventListTest : public EventWindowTest
{
protected:
    void SetUp() override
    {
        EventWindowTest::SetUp();
        // The pair 0, 2 is the one that saved() passes to Init and SaveEventList; change them
        // together.
        setUpAlarm(0, 2);
        gBindEventDialogs();
    }
    void TearDown() override
    {
        // These hooks are global and outlive a test. The help opener of one test holds a reference
        // to a local list, so it must be dropped here.
        gSetEventFactory({});
        for (qint32 kind : {1, 3, 4})
            gRegisterEventEditor(kind, {});
        gSetHelpOpener({});
        gSetHelpDir(QString());
        EventWindowTest::TearDown();
    }
    // Events of kind 1 with these names, saved with their files; then
    // "event.ini" is removed, so that a write shows.
    void saved(const QStringList &names)
    {
        // The clock is set anew after each Add, with the count copied: 00:00:13.340 once one event
        // exists, 00:00:14.340 after two. Events added in turn therefore see different times. The
        // seconds must stay below 60, so at most 47 names fit.
        for (const QString &n : names) {
            clsEvent *e = gEvents.Add(1, QString());
            e->Init(0, 2);
            e->setName(n);
            gEvents.setClock([c = gEvents.Count()] { return QTime(0, 0, 12 + c, 340); });
        }
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(gEvents.SaveEventList(0, 2));
        QFile::remove(clsEvents::FilePath());
    }
    // Opens the list through its launcher and runs the body on it, then
    // closes it with the close button.
    void withList(const std::function<void(QWidget *)> &body)
    {
        // Without this flag a window that never opened would skip every check in the body and
        // still pass.
        bool ran = false;
        gOnNextModal("frmEvent", [&](QWidget *w) {
            body(w);
            ran = true;
            // The body may have closed the window itself, in which case the button is left alone.
            if (w->isVisible())
                w->findChild<QPushButton *>("cmdClose")->click();
        });
        gShowEvent();
        EXPECT_TRUE(ran);
    }
    static QStringList rows(QWidget *w)
    {
        QStringList out;
        auto *list = w->findChild<QTreeWidget *>("cLView");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
        return out;
    }
    // Rows count from 1, and 0 means no selection. The current item can be unselected in Qt, so
    // both states are checked.
    static int selectedRow(QWidget *w)
    {
        auto *list = w->findChild<QTreeWidget *>("cLView");
        QTreeWidgetItem *item = list->currentItem();
        return item && item->isSelected() ? list->indexOfTopLevelItem(item) + 1 : 0;
    }
    static void selectRow(QWidget *w, int row)
    {
        auto *list = w->findChild<QTreeWidget *>("cLView");
        list->setCurrentItem(list->topLevelItem(row - 1));
    }
    static void click(QWidget *w, const char *name) { w->findChild<QPushButton *>(name)->click(); }
    bool listWritten() const { return QFile::exists(clsEvents::FilePath()); }
};

} // namespace

TEST_F(EventListTest, MovesAndDeletionsAreSavedWhenTheWindowCloses)
{
    saved({"A", "B", "C"});
    // Taken now, because after the deletion Item(1) is another event.
    const QString fileOfA = gEvents.Item(1)->IniFileName();
    ASSERT_TRUE(QFile::exists(fileOfA));
    EXPECT_TRUE(gIsEventBound());

    // Up on row 1, Down on the last row and No to the deletion change nothing.
    withList([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("警報イベントの設定"));
        EXPECT_EQ(rows(w), (QStringList{"A 01", "B 02", "C 03"}));
        EXPECT_EQ(selectedRow(w), 1);
        click(w, "cmdUp");
        selectRow(w, 3);
        click(w, "cmdDown");
        QString question;
        gAnswerNextPlainBox(QMessageBox::No, &question);
        click(w, "cmdDel");
        EXPECT_EQ(question, QStringLiteral("選択されたイベントを削除します。よろしいですか？"));
        EXPECT_EQ(rows(w), (QStringList{"A 01", "B 02", "C 03"}));
    });
    EXPECT_FALSE(listWritten());

    // Up on row 3 turns A B C into A C B, and the selection follows C to row 2. Deleting row 1
    // then renumbers the rest, and the selection stays on row 1, now C.
    withList([&](QWidget *w) {
        selectRow(w, 3);
        click(w, "cmdUp");
        EXPECT_EQ(rows(w), (QStringList{"A 01", "C 02", "B 03"}));
        EXPECT_EQ(selectedRow(w), 2);
        selectRow(w, 1);
        gAnswerNextPlainBox(QMessageBox::Yes);
        click(w, "cmdDel");
        EXPECT_FALSE(QFile::exists(fileOfA));   // at once
        EXPECT_EQ(rows(w), (QStringList{"C 01", "B 02"}));
        EXPECT_EQ(selectedRow(w), 1);
        QCloseEvent close;   // the close box saves as well
        QApplication::sendEvent(w, &close);
    });
    ASSERT_TRUE(listWritten());
    EXPECT_EQ(readIni("event.ini", "EventList", "ListCount"), QStringLiteral("2"));
    // The saved order must match the order in memory, so index 1 is C in both.
    EXPECT_EQ(readIni("event.ini", "EventIndex1", "EventID"), gEvents.Item(1)->EventID());
    EXPECT_EQ(gEvents.Item(1)->Name(), QStringLiteral("C"));
}

TEST_F(EventListTest, EqualNamesSelectTheFirstAfterARefill)
{
    // A refill finds the selection again by name. Down on the last row keeps row 3 selected, which
    // shows that it does not refill the list.
    saved({"X", "Y", "X"});
    withList([&](QWidget *w) {
        selectRow(w, 3);
        click(w, "cmdDown");   // the last row: nothing
        EXPECT_EQ(selectedRow(w), 3);
        click(w, "cmdUp");   // X X Y: the first X is selected, not the moved one
        EXPECT_EQ(rows(w), (QStringList{"X 01", "X 02", "Y 03"}));
        EXPECT_EQ(selectedRow(w), 1);
    });
}

TEST_F(EventListTest, AddingStopsAtTenAndCancelledAddsChangeNothing)
{
    // Nine is one below the limit, so the chooser still opens.
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QStringLiteral("E%1").arg(i);
    saved(nine);
    withList([&](QWidget *w) {
        // Nine: the chooser opens; cancelling it, or the new event's
        // editor, leaves the list as it was.
        gOnNextModal("frmEvent_Select", [](QWidget *c) { c->findChild<QPushButton *>("cmdCancel")->click(); });
        click(w, "cmdAdd");
        gOnNextModal("frmEvent_Select", [](QWidget *c) {
            auto *list = c->findChild<QTreeWidget *>("cLView");
            list->setCurrentItem(list->topLevelItem(0));
            // Queued from inside the chooser's driver, since the editor opens while cmdNext is
            // being clicked.
            gOnNextModal("frmEventApp", [](QWidget *e) { e->findChild<QPushButton *>("cmdCancel")->click(); });
            c->findChild<QPushButton *>("cmdNext")->click();
        });
        click(w, "cmdAdd");
        EXPECT_EQ(gEvents.Count(), 9);
        EXPECT_EQ(rows(w).size(), 9);
    });
    EXPECT_FALSE(listWritten());

    // The tenth event goes straight into gEvents without a save, so the file stays absent unless
    // the window writes it.
    gEvents.Add(1, QString())->setName("E10");
    withList([&](QWidget *w) {
        QString shown;
        gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        click(w, "cmdAdd");   // a chooser would fail the test: no driver answers it
        EXPECT_EQ(shown, QStringLiteral("イベントの登録数は最大10までとなっています。"));
    });
    EXPECT_FALSE(listWritten());
}

TEST_F(EventListTest, NewAndEditedEventsReachTheirFilesOnClose)
{
    // The help page exists in the test folder, and the opener only records the file name.
    gSetHelpDir(dir.path());
    dir.write("1120500.html", "x");
    QStringList opened;
    gSetHelpOpener([&](const QUrl &url) { opened << url.fileName(); });
    // This only queues the drivers; the work happens at the next click on cmdAdd. The lambdas copy
    // their values because they run after this call has returned. kindRow is the chooser row,
    // counted from 1.
    auto add = [](int kindRow, const QString &name) {
        gOnNextModal("frmEvent_Select", [=](QWidget *c) {
            auto *list = c->findChild<QTreeWidget *>("cLView");
            list->setCurrentItem(list->topLevelItem(kindRow - 1));
            const char *editor = kindRow == 1 ? "frmEventApp" : "frmEventPhc";
            gOnNextModal(editor, [=](QWidget *e) {
                e->findChild<QLineEdit *>("txtEventName")->setText(name);
                e->findChild<QPushButton *>("cmdOK")->click();
            });
            c->findChild<QPushButton *>("cmdNext")->click();
        });
    };
    withList([&](QWidget *w) {
        add(1, "program");
        click(w, "cmdAdd");
        add(4, "tower");
        click(w, "cmdAdd");
        EXPECT_EQ(rows(w), (QStringList{"program 01", "tower 02"}));
        EXPECT_EQ(selectedRow(w), 2);
        EXPECT_FALSE(w->findChild<QTreeWidget *>("cLView")->topLevelItem(1)->icon(0).isNull());
        // Editing the selected warning light.
        QString title;
        gOnNextModal("frmEventPhc", [&](QWidget *e) {
            title = e->windowTitle();
            e->findChild<QLineEdit *>("txtEventName")->setText("tower 2");
            e->findChild<QPushButton *>("cmdOK")->click();
        });
        click(w, "cmdEdit");
        EXPECT_EQ(title, QStringLiteral("警告灯イベント（パトライト社 PHE-3FBE1）の編集"));
        EXPECT_EQ(rows(w), (QStringList{"program 01", "tower 2 02"}));
        click(w, "cmdHelp");
    });
    EXPECT_EQ(opened, QStringList{"1120500.html"});
    ASSERT_EQ(gEvents.Count(), 2);
    EXPECT_EQ(readIni("event.ini", "EventList", "ListCount"), QStringLiteral("2"));
    EXPECT_EQ(readIni("event.ini", "EventIndex2", "EventType"), QStringLiteral("4"));
    // The file name joins a prefix for the kind with the event's ID, so renaming "tower" to "tower
    // 2" changes the content and not the name.
    const QString tower = "event_phe_" + gEvents.Item(2)->EventID() + ".ini";
    EXPECT_EQ(readIni(tower, "共通設定", "Name"), QStringLiteral("tower 2"));
    EXPECT_EQ(readIni("event_app_" + gEvents.Item(1)->EventID() + ".ini", "共通設定", "Name"), QStringLiteral("program"));
}
