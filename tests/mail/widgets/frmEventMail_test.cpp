/*
 * Tests the editor of mail events by filling its pages, switching between them and comparing the
 * event with the working copy the editor keeps. Leaving a page checks its texts and stores them in
 * that copy; OK writes the copy back to the event, and closing the window drops it. The alarm mode
 * decides which pages exist and whether groups are set per grid cell or once for the page, so each
 * test sets up the alarm before it opens the editor. Modal windows are answered by drivers armed
 * before the call that opens them.
 */
#include "mail/widgets/frmEventMail.h"
#include "mail/widgets/frmMailGroup.h"

#include "ListColumnCuts.h"
#include "MailWindowTest.h"
#include "SmtpTestServer.h"
#include "events/widgets/modEventDialogs.h"
#include "mail/clsMailFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>

namespace {

// Opens the editor on an event and reads its grid, page list and stored items. It relies on the
// fixture having registered the mail kind, as the casts to the mail types are unchecked.
class frmEventMailTest_ : public MailWindowTest
{
protected:
    // The event is handed over before the window is shown. Waiting until it is active matters for
    // the tests that ask which control has the focus. The caller owns the window and must keep the
    // event alive as long as it is open.
    std::unique_ptr<frmEventMail> open(clsEventMail &e, const QString &mode = "EDIT")
    {
        auto f = std::make_unique<frmEventMail>();
        f->InitDialog(&e, mode);
        f->show();
        gWaitActive(f.get());
        return f;
    }
    static QTableWidget *grid(QWidget *w) { return child<QTableWidget>(w, "cFGrid"); }
    static QStringList nodes(QWidget *w)
    {
        QStringList out;
        auto *t = child<QTreeWidget>(w, "cTView");
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            out << t->topLevelItem(i)->text(0);
        return out;
    }
    // Cells (rows and columns as the grid shows them, data rows from 0)
    // selected as a rectangle.
    static void selectCells(QTableWidget *g, int top, int left, int bottom, int right)
    {
        // Setting the current cell also selects it, so the selection is cleared before the
        // rectangle is marked; otherwise the result would depend on where the current cell lies.
        g->setCurrentCell(top, left);
        g->clearSelection();
        g->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }
    // The picker answers with the group at that node (1-based).
    static void pickGroup(int node)
    {
        // Has to be called before the button that opens the picker, since that click doesn't
        // return until the picker is closed.
        gOnNextModal("frmMailGroup", [node](QWidget *w) {
            auto *t = child<QTreeWidget>(w, "cTView");
            t->setCurrentItem(t->topLevelItem(node - 1));
            child<QPushButton>(w, "cmdOK")->click();
        });
    }
    // The items as "level/sensor/group", for example "2/" plus a sensor id plus "/mg0002". They
    // are sorted, so a comparison doesn't depend on the order in which they were added.
    static QStringList items(const clsEventParam &block)
    {
        QStringList out;
        for (qint32 i = 1; i <= block.Items().Count(); ++i) {
            const auto *it = static_cast<const clsEventMailItem *>(block.Items().Item(i));
            out << QString("%1/%2/%3").arg(it->Level()).arg(it->SensorID(), it->GroupID());
        }
        out.sort();
        return out;
    }
    // The measurement block expected at the end of a test mail. An abnormal value has no alarm
    // value line, ignores the limit text and ends with a line break; a normal one ends right after
    // the limit text.
    static QString sample(bool abnormal, const QString &limit)
    {
        QString s = "2013/01/01 12:00\r\nセンサ：SAMPLE-1（伸縮計 時間変位値）\r\n";
        return s + (abnormal ? QString("測定値：OVER_F\r\n") : "測定値：5.8 (mm/h)\r\n警報値：4.0 (mm/h)" + limit);
    }
};

TEST_F(frmEventMailTest_, PagesAndGridColumnsFollowTheAlarmMode)
{
    // Mode 1 has one group column for each step between levels, so 4 levels give 3 columns. Mode 2
    // turns the steps into pages instead: 3 levels give 2 step pages, followed by one for single
    // alarms and one for abnormal values.
    const struct
    {
        qint32 mode, levels;
        QStringList pages;
        QStringList headers;   // of the first page's level columns ("" without grid)
    } cases[] = {
        {0, 2, {"警報発生時　設定", "異常値発生時　設定"}, {"通報先"}},
        {1, 4, {"警報発生時　設定", "異常値発生時　設定"},
         {"LV1→2警報時\n通報先", "LV2→3警報時\n通報先", "LV3→4警報時\n通報先"}},
        {2, 3, {"全体警戒レベル 1→2 変動時　設定", "全体警戒レベル 2→3 変動時　設定", "個別警報発生時　設定", "異常値発生時　設定"}, {}},
    };
    for (const auto &c : cases) {
        setUpAlarm(c.mode, c.levels);
        addSensor("斜面1");
        clsEventMail &e = addEvent();
        auto f = open(e, "ADD");
        EXPECT_EQ(f->windowTitle(), "通報メールの送信イベントの新規作成");
        EXPECT_EQ(nodes(f.get()), c.pages) << c.mode;
        EXPECT_EQ(grid(f.get())->isVisible(), c.mode != 2);
        EXPECT_EQ(child<QLineEdit>(f.get(), "txtGroupName")->isVisible(), c.mode == 2);
        if (c.mode != 2) {
            QStringList headers;
            // The group columns start at index 2, after the leading columns.
            for (qint32 col = 2; col < f->gridViewCols(); ++col)
                headers << grid(f.get())->horizontalHeaderItem(col)->text();
            EXPECT_EQ(headers, c.headers) << c.mode;
            // With three group columns gridViewCols is 5 and the table has 2 x 5 - 1 = 9 columns;
            // with one it is 3 and 5.
            EXPECT_EQ(grid(f.get())->columnCount(), 2 * f->gridViewCols() - 1);
            EXPECT_TRUE(grid(f.get())->isColumnHidden(f->gridGetCol_SensorID()));
            // This accessor counts rows from 1, while the table itself counts from 0.
            EXPECT_EQ(f->FGrid_SensorID(1), gSensors.Item(gSensors.Count())->SensorID());
            // The page for abnormal values has a single group column in mode 1 too, so the count
            // drops from 5 to 3.
            ASSERT_TRUE(f->SwitchPage(2));
            EXPECT_EQ(f->gridViewCols(), 3);
            EXPECT_EQ(grid(f.get())->horizontalHeaderItem(2)->text(), "通報先");
        }
        // The editor was given the event's address, so it goes before the event does. Event and
        // sensor are then removed so that the next mode starts with one sensor again.
        f.reset();
        gEvents.Remove(gEvents.Count());
        gSensors.Remove(gSensors.Item(1)->SensorID());
    }
}

TEST_F(frmEventMailTest_, ARectangleOfCellsTakesTheChosenGroupAndClearRemovesItsItems)
{
    setUpAlarm(1, 4);
    clsSensor *s1 = addSensor("斜面1");
    clsSensor *s2 = addSensor("斜面2");
    clsSensor *s3 = addSensor("斜面3");
    writeGroups({"本社", "現場"}, 1);
    clsEventMail &e = addEvent();
    auto f = open(e);
    QTableWidget *g = grid(f.get());
    ASSERT_EQ(g->rowCount(), 3);
    // Column 3 stands for level 2, so the rectangle covers 3 sensors by 2 levels and must yield
    // six items from one pick.
    selectCells(g, 0, 3, 2, 4);   // levels 2 and 3 of every sensor
    pickGroup(2);
    f->cmdSelect_Click();
    const QStringList six{"2/" + s1->SensorID() + "/mg0002", "2/" + s2->SensorID() + "/mg0002", "2/" + s3->SensorID() + "/mg0002",
                          "3/" + s1->SensorID() + "/mg0002", "3/" + s2->SensorID() + "/mg0002", "3/" + s3->SensorID() + "/mg0002"};
    QStringList expected = six;
    expected.sort();
    auto *work = static_cast<clsEventMail *>(f->WorkCopy());
    EXPECT_EQ(items(work->KobetuParam()), expected);
    EXPECT_EQ(g->item(1, 3)->text(), "現場");
    EXPECT_EQ(f->FGrid_GroupID(2, 3), "mg0002");
    EXPECT_EQ(f->FGrid_GroupID(2, 1), "");
    EXPECT_TRUE(e.KobetuParam().Items().Count() == 0);   // not before 設定

    // Clearing has to remove the items themselves; items left behind with an empty group would
    // still be listed here.
    selectCells(g, 0, 3, 2, 4);
    f->cmdDel_Click();
    EXPECT_TRUE(items(work->KobetuParam()).isEmpty());
    EXPECT_EQ(g->item(0, 3)->text(), "");
}

TEST_F(frmEventMailTest_, TheGridsColumnsFitLongFolderAndGroupNamesOnEveryPage)
{
    setUpAlarm(1, 3);
    gFolders.Item(QStringLiteral("DIR0001"))->setName(QStringLiteral("第1観測所 北側斜面 上段ブロック"));
    addSensor("斜面1");
    writeGroups({"本社 技術部 防災担当グループ"}, 1);
    clsEventMail &e = addEvent();
    auto f = open(e);
    QTableWidget *g = grid(f.get());
    // one line a row: a name is never wrapped out of sight
    EXPECT_FALSE(g->wordWrap());
    // An empty list means that no column cuts its text. It is checked before a group is chosen,
    // after the long group name has come into a cell, and on the second page.
    EXPECT_EQ(gListColumnCuts(f.get()), QStringList());
    selectCells(g, 0, 3, 0, 3);
    pickGroup(1);
    f->cmdSelect_Click();
    EXPECT_EQ(g->item(0, 3)->text(), "本社 技術部 防災担当グループ");
    EXPECT_EQ(gListColumnCuts(f.get()), QStringList());
    ASSERT_TRUE(f->SwitchPage(2));
    EXPECT_EQ(gListColumnCuts(f.get()), QStringList());
}

TEST_F(frmEventMailTest_, WithoutMonitoredSensorsTheGroupButtonsOnlyFocusTheGrid)
{
    setUpAlarm(0, 2);
    clsEventMail &e = addEvent();
    auto f = open(e);
    EXPECT_TRUE(f->gridIsEmpty());
    // An empty grid still has one row, so the row count can't tell whether there are sensors;
    // gridIsEmpty does.
    EXPECT_EQ(grid(f.get())->rowCount(), 1);
    f->cmdSelect_Click();   // no picker opens: a driver would wait in vain
    f->cmdDel_Click();
    EXPECT_EQ(f->focusWidget(), grid(f.get()));
    EXPECT_EQ(f->myMakeTestMail().groupId, "");
}

TEST_F(frmEventMailTest_, PageTextsAreCheckedWhenLeavingAndTheSwitchOffLetsEmptyTextsPass)
{
    setUpAlarm(2, 3);
    writeGroups({"本社"}, 1);
    clsEventMail &e = addEvent();
    auto f = open(e);
    auto *subject = child<QLineEdit>(f.get(), "txtSubject");
    auto *msg = child<QPlainTextEdit>(f.get(), "txtMsg");
    // The rejected texts come first, because each of them must leave page 1 showing; the accepted
    // one is last as it moves on to page 2. 51 wide characters fail while 100 plain letters pass,
    // which fits a limit of 100 with a wide character counted as two: 102 against 100. A message
    // of 1001 letters fails as well.
    const struct
    {
        QString subject, msg;
        bool passes;
        const char *focus;
    } cases[] = {
        {"", "m", false, "txtSubject"},
        {QString(51, QChar(0x3042)), "m", false, "txtSubject"},
        {"s", "", false, "txtMsg"},
        {"s", QString(1001, 'x'), false, "txtMsg"},
        {QString(100, 'a'), "一行\n二行", true, nullptr},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(f->PageShown(), 1);
        subject->setText(c.subject);
        msg->setPlainText(c.msg);
        QStringList texts;
        // Armed just for the rejected texts; with an accepted one no box opens and the driver
        // would be left waiting.
        if (!c.passes)
            answerBoxes(1, &texts);
        EXPECT_EQ(f->SwitchPage(2), c.passes) << c.subject.size();
        if (!c.passes) {
            EXPECT_EQ(texts.size(), 1);
            // The focus goes to the field that was rejected, so the user lands where the text has
            // to be changed.
            EXPECT_EQ(f->focusWidget()->objectName(), c.focus);
        }
    }
    auto *work = static_cast<clsEventMail *>(f->WorkCopy());
    const auto *step1 = static_cast<clsEventMailItem *>(work->ZentaiParam().Items().Item(1));
    // The editor's LF is stored as CRLF, the form the mail body uses.
    EXPECT_EQ(step1->Msg(), "一行\r\n二行");

    // Page 21 with its switch off: empty texts pass and are stored.
    ASSERT_TRUE(f->SwitchPage(3));
    auto *sw = child<QCheckBox>(f.get(), "chkIsEnabled");
    EXPECT_TRUE(sw->isVisible());
    sw->setChecked(false);
    f->setIsEnabled(false);
    subject->clear();
    msg->clear();
    // Leaving page 3 stores its switch and its empty texts, although the same empty subject was
    // rejected on page 1.
    EXPECT_TRUE(f->SwitchPage(4));
    EXPECT_FALSE(work->KobetuParam().IsEnabled());
    EXPECT_EQ(common(work->KobetuParam()).Subject(), "");
    // The same check box serves several pages and by now carries the text of page 4.
    EXPECT_EQ(sw->text(), "異常値発生時にイベントを実行する");
}

TEST_F(frmEventMailTest_, TheGroupOfASinglePageComesFromThePickerAndOkWritesTheEventBack)
{
    setUpAlarm(2, 3);
    writeGroups({"本社", "現場"}, 1);
    clsEventMail &e = addEvent();
    e.setName("通報");
    auto f = open(e);
    // In mode 2 a page has one group, so the pick needs no cell selection and goes to the page
    // being shown.
    pickGroup(2);
    f->cmdSelect_Click();
    EXPECT_EQ(f->GroupID(), "mg0002");
    EXPECT_EQ(f->GroupName(), "現場");
    ASSERT_TRUE(f->SwitchPage(3));
    pickGroup(1);
    f->cmdSelect_Click();
    EXPECT_EQ(f->GroupName(), "本社");
    f->cmdDel_Click();
    EXPECT_EQ(f->GroupID(), "");
    // The pick on page 1 is still in the working copy alone; the event has no group yet.
    EXPECT_EQ(static_cast<clsEventMailItem *>(e.ZentaiParam().Items().Item(1))->GroupID(), "");

    child<QPushButton>(f.get(), "cmdOK")->click();
    EXPECT_FALSE(f->IsCancel());
    // OK writes back all the pages and not just the shown one: the group chosen on page 1 arrives,
    // and the one removed again on page 3 stays empty.
    EXPECT_EQ(static_cast<clsEventMailItem *>(e.ZentaiParam().Items().Item(1))->GroupID(), "mg0002");
    EXPECT_EQ(common(e.KobetuParam()).GroupID(), "");
}

TEST_F(frmEventMailTest_, CancelLeavesTheEventAsItWas)
{
    setUpAlarm(0, 2);
    addSensor("斜面1");
    writeGroups({"本社"}, 1);
    clsEventMail &e = addEvent();
    e.setName("元");
    common(e.KobetuParam()).setSubject("元件名");
    auto f = open(e);
    // Mode 0 has one group column at index 2. The item, the name and the subject are all changed,
    // so each kind of edit is shown to be dropped.
    selectCells(grid(f.get()), 0, 2, 0, 2);
    pickGroup(1);
    f->cmdSelect_Click();
    child<QLineEdit>(f.get(), "txtEventName")->setText("変更");
    child<QLineEdit>(f.get(), "txtSubject")->setText("変更");
    f->close();
    EXPECT_TRUE(f->IsCancel());
    EXPECT_EQ(e.Name(), "元");
    EXPECT_EQ(common(e.KobetuParam()).Subject(), "元件名");
    EXPECT_EQ(e.KobetuParam().Items().Count(), 0);
}

TEST_F(frmEventMailTest_, TheTestMailBodyOfEachPage)
{
    const QString head = "！！－－これはテストメールです－－！！\r\n\r\nメッセージ\r\n\r\n";
    setUpAlarm(2, 3);
    writeGroups({"本社"}, 1);
    {
        clsEventMail &e = addEvent();
        common(e.BadStatusParam()).setGroupID("mg0001");
        common(e.BadStatusParam()).setMsg("メッセージ");
        common(e.BadStatusParam()).setSubject("異常");
        e.BadStatusParam().setIsEnabled(true);
        auto f = open(e);
        ASSERT_TRUE(f->SwitchPage(2));
        // Written straight into the working copy after the page is shown, since the body is built
        // from that copy and not from the text box. Item 2 belongs to page 2, the step from level
        // 2 to 3.
        static_cast<clsEventMailItem *>(static_cast<clsEventMail *>(f->WorkCopy())->ZentaiParam().Items().Item(2))
            ->setMsg("メッセージ");
        EXPECT_EQ(f->myMakeTestMail().body, head + gMakeMailHeadline(2, 0, 3) + sample(false, "（レベル１上限）"));
        ASSERT_TRUE(f->SwitchPage(4));
        const auto mail = f->myMakeTestMail();
        EXPECT_EQ(mail.groupId, "mg0001");
        EXPECT_EQ(mail.subject, "異常");
        // The abnormal sample has no alarm value, so no limit text is given.
        EXPECT_EQ(mail.body, head + gMakeMailHeadline(2, 2, 2) + sample(true, ""));
        EXPECT_TRUE(mail.body.endsWith("測定値：OVER_F\r\n"));
    }
    setUpAlarm(0, 2);
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    common(e.KobetuParam()).setMsg("メッセージ");
    item(e.KobetuParam(), 1, s, "mg0001");
    auto f = open(e);
    const auto mail = f->myMakeTestMail();
    // The common settings were given no group here; it comes from the item of the sensor in the
    // grid.
    EXPECT_EQ(mail.groupId, "mg0001");
    EXPECT_EQ(mail.body, head + gMakeMailHeadline(0, 1, 1) + sample(false, "（上限）"));
    EXPECT_TRUE(mail.body.endsWith("警報値：4.0 (mm/h)（上限）"));
}

TEST_F(frmEventMailTest_, TheTestButtonSendsThePageMailToTheServer)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    writeAccount(server.Port());
    writeGroups({"本社"}, 2);
    setUpAlarm(0, 2);
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    item(e.KobetuParam(), 1, s, "mg0001");
    auto f = open(e);
    child<QLineEdit>(f.get(), "txtSubject")->setText("警報テスト");
    child<QPlainTextEdit>(f.get(), "txtMsg")->setPlainText("至急\n確認");
    QStringList texts;
    // Three modal windows follow one another: the test mail dialog, its confirmation and its
    // outcome. The answers for the two boxes are armed inside the first driver, before its click
    // opens them.
    gOnNextModal("frmEventMailTest", [&texts](QWidget *w) {
        answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &texts);
        child<QPushButton>(w, "cmdOK")->click();
    });
    f->cmdTest_Click();
    EXPECT_EQ(texts.value(1), "テストメールを送信しました。");
    const auto mails = server.Mails();
    // Both addresses of the group go into one mail, as the account doesn't divide.
    ASSERT_EQ(mails.size(), 1);
    clsMailFile m;
    m.Parse(mails[0].bytes, false);
    EXPECT_EQ(m.Header("Subject"), "警報テスト");
    EXPECT_EQ(m.Body(), "！！－－これはテストメールです－－！！\r\n\r\n至急\r\n確認\r\n\r\n" + gMakeMailHeadline(0, 1, 1)
                            + sample(false, "（上限）"));
    // The test button stores the page's texts in the working copy before the mail is built, so
    // what was typed is sent without leaving the page.
    EXPECT_EQ(common(static_cast<clsEventMail *>(f->WorkCopy())->KobetuParam()).Msg(), "至急\r\n確認");
}

TEST_F(frmEventMailTest_, TheMailKindOpensItsEditorFromTheLauncher)
{
    setUpAlarm(0, 2);
    clsEventMail &e = addEvent();
    e.setName("通報");
    EXPECT_TRUE(gIsEventEditorRegistered(2));
    QString caption;
    gOnNextModal("frmEventMail", [&](QWidget *w) {
        caption = w->windowTitle();
        child<QLineEdit>(w, "txtEventName")->setText("改名");
        child<QPushButton>(w, "cmdOK")->click();
    });
    // False is the result after OK, and the new name has reached the event, so it doesn't mean
    // that editing failed.
    EXPECT_FALSE(gShowEventEdit(nullptr, &e, "EDIT"));
    EXPECT_EQ(caption, "通報メールの送信イベントの編集");
    EXPECT_EQ(e.Name(), "改名");
}

} // namespace
