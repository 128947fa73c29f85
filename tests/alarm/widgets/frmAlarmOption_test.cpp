/*
 * Operates the alarm option dialog through its widgets and checks what reaches gAlarm, the
 * monitored values and the stored files. The dialog is modal, so a test queues a callback before
 * the call that opens it, and the callback has to close the dialog for gShowAlarmOption to return.
 * Edits go to the dialog's working levels and are stored only when OK goes through. In these tests
 * gShowAlarmOption returns true after Cancel and false after an OK that stored the settings.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/widgets/frmAlarmOption.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/modAlarmDialogs.h"
#include "core/modScreenUnits.h"
#include "core/modMain.h"
#include "core/widgets/modFrmShow.h"
#include "model/clsSensor.h"

#include "AlarmWindowTest.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class AlarmOptionTest : public AlarmWindowTest
{
protected:
    void SetUp() override
    {
        AlarmWindowTest::SetUp();
        gBindAlarmDialogs();
    }
    void TearDown() override
    {
        // Empty functions undo the bindings made in SetUp and drop the help opener, which may hold
        // references to locals of the finished test.
        gSetAlarmOptionFactory({});
        gSetAlarmValueFactory({});
        gSetAlarmResetFactory({});
        gSetHelpOpener({});
        AlarmWindowTest::TearDown();
    }

    static QTreeWidget *tree(QWidget *w) { return child<QTreeWidget>(w, "cTView"); }
    static QStringList nodes(QWidget *w)
    {
        QStringList out;
        for (int i = 0; i < tree(w)->topLevelItemCount(); ++i)
            out << tree(w)->topLevelItem(i)->text(0);
        return out;
    }
    static void click(QWidget *w, const char *name) { child<QPushButton>(w, name)->click(); }
    // Nodes count from 1 here, so a node number equals the level number, while the tree itself
    // counts from 0.
    static void select(QWidget *w, int node) { tree(w)->setCurrentItem(tree(w)->topLevelItem(node - 1)); }
    // Renames the selected node in place as a user would: F2, text, Enter.
    // The tree's line editor, once the editors of earlier edits (deleted
    // later by the view) are gone.
    static QLineEdit *openEditor(QWidget *w)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tree(w)->viewport()->findChild<QLineEdit *>();
    }
    static void rename(QWidget *w, const QString &text)
    {
        click(w, "cmdEdit");
        auto *editor = openEditor(w);
        // A failure leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(editor);
        editor->setText(text);
        gKeyClick(editor, Qt::Key_Return);
        // Qt's item delegates commit on Return through a queued call, so the new name arrives only
        // once events are processed.
        gProcessEvents();
    }
    // Answers the mode question with "はい" (true) or "いいえ" and keeps its text.
    static void answerModeQuestion(bool yes, QString *text = nullptr, bool *focusOnNo = nullptr)
    {
        // Captures by copy because the box opens after this function has returned. The two
        // pointers must therefore stay valid in the caller until the question is answered.
        gOnNextModal("frmMsgBox", [=](QWidget *box) {
            if (text)
                *text = box->findChild<QWidget *>("lblMsg")->property("text").toString();
            // cmdCancel is the "いいえ" button; the focus has to be read before the click closes the
            // box.
            if (focusOnNo)
                *focusOnNo = box->focusWidget() == box->findChild<QWidget *>("cmdCancel");
            child<QPushButton>(box, yes ? "cmdOK" : "cmdCancel")->click();
        });
    }
    // A twip is 1/1440 inch, so 15 twips make one pixel at 96 dpi: 3645 gives 243 pixels and 7110
    // gives 474.
    static int px(int twips) { return gTwipsToPixels(twips, 96); }
};

} // namespace

TEST_F(AlarmOptionTest, OpensLaidOutForTheModeWithTheLevelTree)
{
    struct Case
    {
        qint32 mode;
        bool levelFrame;
        int height;
    } cases[] = {{0, false, 3645}, {1, true, 7110}, {2, true, 7110}};
    for (const Case &c : cases) {
        setUpLevels(c.mode, c.mode == 0 ? 2 : 3);
        // Shows that the callback ran at all; otherwise the checks inside it could be skipped
        // unnoticed.
        bool opened = false;
        gOnNextModal("frmAlarmOption", [&](QWidget *w) {
            opened = true;
            EXPECT_EQ(w->windowTitle(), "警報動作の基本設定");
            EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optAlarmMode%1").arg(c.mode).toLatin1())->isChecked());
            for (int i = 0; i < 3; ++i) {
                // The button and the label of the chosen mode are red, those of the other two keep
                // the normal text colour.
                const QColor expected = i == c.mode ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::ButtonText);
                for (const char *name : {"optAlarmMode%1", "lblAlarmMode%1"}) {
                    QWidget *x = child<QWidget>(w, QString::fromLatin1(name).arg(i).toLatin1());
                    EXPECT_EQ(x->palette().color(QPalette::WindowText), expected) << name << i << " mode " << c.mode;
                }
            }
            EXPECT_EQ(child<QGroupBox>(w, "fraAlarmLevel")->isVisible(), c.levelFrame) << c.mode;
            EXPECT_EQ(w->height(), px(c.height)) << c.mode;
            const QStringList expected = c.mode == 0 ? QStringList{"L1", "L2", "異常値発生状態"}
                                                     : QStringList{"L1", "L2", "L3", "異常値発生状態"};
            EXPECT_EQ(nodes(w), expected);
            QTreeWidget *t = tree(w);
            EXPECT_EQ(t->currentItem(), t->topLevelItem(0));
            // The abnormal-value node follows the levels, so its position depends on their number
            // and it is taken from the end.
            QTreeWidgetItem *last = t->topLevelItem(t->topLevelItemCount() - 1);
            EXPECT_EQ(last->data(0, Qt::UserRole).toString(), "BAD_STATUS");
            EXPECT_EQ(last->data(0, AlarmImageKeyRole).toString(), "IMG_BADSTATUS");
            EXPECT_EQ(t->topLevelItem(0)->data(0, Qt::UserRole).toString(), "ALARM_LEVEL");
            EXPECT_EQ(t->topLevelItem(0)->data(0, AlarmImageKeyRole).toString(), "IMG_ALARM");
            EXPECT_TRUE(child<QPushButton>(w, "cmdEdit")->isEnabled());
            // Renaming is offered for levels only, so selecting the abnormal-value node must
            // disable the button.
            t->setCurrentItem(last);
            EXPECT_FALSE(child<QPushButton>(w, "cmdEdit")->isEnabled());
            click(w, "cmdCancel");
        });
        EXPECT_TRUE(gShowAlarmOption());
        EXPECT_TRUE(opened);
    }
}

TEST_F(AlarmOptionTest, SwitchingModesRelaysTheWindowAndHelpOpensItsTopic)
{
    setUpLevels(0, 2);
    QList<QUrl> opened;
    TestDataDir help;
    help.write("help/1120200.html", "<p>x</p>");
    gSetHelpDir(help.file("help"));
    // Collects the address instead of opening a page, so the test can check the topic afterwards.
    gSetHelpOpener([&](const QUrl &u) { opened << u; });
    gOnNextModal("frmAlarmOption", [&](QWidget *w) {
        auto *dlg = static_cast<frmAlarmOption *>(w);
        child<QRadioButton>(w, "optAlarmMode1")->click();
        EXPECT_EQ(dlg->AlarmMode(), 1);
        EXPECT_TRUE(child<QGroupBox>(w, "fraAlarmLevel")->isVisible());
        EXPECT_EQ(w->height(), px(7110));
        EXPECT_EQ(child<QWidget>(w, "lblAlarmMode1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_NE(child<QWidget>(w, "lblAlarmMode0")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Going from mode 0 to mode 1 shows the level frame but adds no level to the two that were
        // there.
        EXPECT_EQ(nodes(w), QStringList({"L1", "L2", "異常値発生状態"}));
        // Setting the mode from code must lay out the window just as a click on the radio button
        // does.
        dlg->setAlarmMode(0);
        EXPECT_FALSE(child<QGroupBox>(w, "fraAlarmLevel")->isVisible());
        EXPECT_EQ(w->height(), px(3645));
        click(w, "cmdHelp");
        w->close();   // the close box: Cancel
    });
    EXPECT_TRUE(gShowAlarmOption());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("help/1120200.html"));
    // The path points into the folder of a local object, so the global setting is cleared before
    // that object goes.
    gSetHelpDir(QString());
}

TEST_F(AlarmOptionTest, LevelEditsKeepTheirBoundsAndCancelStoresNothing)
{
    setUpLevels(1, 2);
    const auto before = snapshot();
    // Makes sure the snapshot really holds the stored files, since comparing two empty snapshots
    // at the end would prove nothing.
    ASSERT_TRUE(before.contains("alarm_status.ini") && before.contains("event.ini") && before.size() == 6);
    QStringList messages;
    gOnNextModal("frmAlarmOption", [&](QWidget *w) {
        auto *dlg = static_cast<frmAlarmOption *>(w);
        QString text;
        // Two levels cannot lose one.
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        click(w, "cmdDel");
        messages << text;
        // Adds levels 3 to 10. Each new level is selected and sits at index i - 1, just before the
        // abnormal-value node.
        for (int i = 3; i <= 10; ++i) {
            click(w, "cmdAdd");
            EXPECT_EQ(tree(w)->currentItem(), tree(w)->topLevelItem(i - 1));
        }
        EXPECT_EQ(nodes(w).at(9), clsAlarmLevel::DefaultName(10));
        // The answer must be queued before the click, because the click does not return until the
        // box is closed. This eleventh level is refused.
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        click(w, "cmdAdd");
        messages << text;
        EXPECT_EQ(dlg->WorkingLevels().Count(), 10);

        // Level 1 selected: the last level goes, and the selection stays.
        select(w, 1);
        gAnswerNextPlainBox(QMessageBox::No, &text);
        click(w, "cmdDel");
        messages << text;
        EXPECT_EQ(dlg->WorkingLevels().Count(), 10);
        // The same question as before, so its text is not collected a second time.
        gAnswerNextPlainBox(QMessageBox::Yes);
        click(w, "cmdDel");
        EXPECT_EQ(dlg->WorkingLevels().Count(), 9);
        EXPECT_EQ(nodes(w).mid(0, 2), QStringList({"L1", "L2"}));
        EXPECT_EQ(nodes(w).last(), "異常値発生状態");
        EXPECT_EQ(tree(w)->currentItem()->text(0), "L1");

        select(w, 2);
        rename(w, "注意");
        EXPECT_EQ(dlg->WorkingLevels().Item(2)->Name(), "注意");
        EXPECT_EQ(nodes(w).at(1), "注意");
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        // An empty name is refused with a message, and both the working level and the tree node
        // keep the earlier name.
        rename(w, "");
        messages << text;
        EXPECT_EQ(dlg->WorkingLevels().Item(2)->Name(), "注意");
        EXPECT_EQ(nodes(w).at(1), "注意");
        // The abnormal-value node cannot be renamed, not even by the tree.
        select(w, 10);
        // Nine levels are left, so node 10 is the abnormal-value node. This asks the tree
        // directly, without the disabled button.
        tree(w)->editItem(tree(w)->currentItem(), 0);
        EXPECT_FALSE(openEditor(w));
        click(w, "cmdCancel");
    });
    EXPECT_TRUE(gShowAlarmOption());
    EXPECT_EQ(messages, QStringList({"警戒レベルの登録数は2個以下に設定できません。",
                                     "警戒レベルの登録数は最大10個までとなっています。",
                                     "警戒レベルは末尾から削除されます。\n末尾の警戒レベルを削除してよろしいですか？",
                                     "警戒レベル名が入力されていません。"}));
    // Nothing of the added, deleted or renamed levels may have reached gAlarm or the files.
    EXPECT_EQ(gAlarm.AlarmLevels().Count(), 2);
    EXPECT_EQ(gAlarm.AlarmLevels().Item(2)->Name(), "L2");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AlarmOptionTest, OkWithTheSameModeStoresTheLevelsAndFitsEverythingToThem)
{
    setUpLevels(2, 4);
    // The overall level and the first value stand at level 4, the one deleted below, so both have
    // to come down to 3.
    gAlarm.AlarmStatus().setZentaiLevel(4);
    clsAlarmValue *v = ks->AlarmValues()->Item(1);
    v->setLevel(4);
    v->setUpper(1, 10);
    // Four levels have three steps. This limit is on the third step and goes with level 4, while
    // the 10 on step 1 must survive.
    v->setUpper(3, 30);
    // Level 2 still exists after the deletion, so this value must keep it.
    bare->AlarmValues()->Item(1)->setLevel(2);
    saveAll();
    bool asked = false;
    // Catches the mode question should it appear. The mode is unchanged, so it must not, and
    // hiding the box keeps a failing test from hanging.
    gOnNextModal("frmMsgBox", [&](QWidget *box) {
        asked = true;
        box->hide();
    });
    gOnNextModal("frmAlarmOption", [&](QWidget *w) {
        // Answers the question whether to delete the last level.
        gAnswerNextPlainBox(QMessageBox::Yes);
        click(w, "cmdDel");
        click(w, "cmdOK");
    });
    EXPECT_FALSE(gShowAlarmOption());
    EXPECT_FALSE(asked);
    EXPECT_EQ(gAlarm.AlarmMode(), 2);
    EXPECT_EQ(gAlarm.AlarmLevels().Count(), 3);
    EXPECT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 3);
    EXPECT_EQ(v->Level(), 3);
    EXPECT_EQ(v->StepCount(), 2);
    EXPECT_EQ(bare->AlarmValues()->Item(1)->Level(), 2);
    EXPECT_EQ(readIni("alarm_status.ini", "AlarmLevelList", "ListCount"), "3");
    EXPECT_EQ(readIni("alarm_status.ini", "警報設定", "ZentaiLevel"), "3");
    EXPECT_EQ(readIni("alarm_status.ini", "AlarmLevel3", "Name"), "L3");
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "ParamCount"), "2");
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "Level"), "3");
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "Upper1"), "10");
    EXPECT_EQ(sensorKey(wl, "AlarmValue1", "ParamCount"), "2");
    // With the same mode the stored events are kept, so the event still has its ID.
    EXPECT_EQ(readIni("event.ini", "EventIndex1", "EventID"), "ev1234");
    EXPECT_EQ(eventKey("Zentai-Items", "Count"), "2");
}

TEST_F(AlarmOptionTest, ChangedModeAnsweredYesResetsStatesAndEvents)
{
    setUpLevels(2, 5);
    gAlarm.AlarmStatus().setZentaiLevel(4);
    gAlarm.AlarmStatus().setIsKobetuAlarmON(true);
    clsAlarmValue *v = ks->AlarmValues()->Item(2);
    v->setLevel(3);
    v->setIsBadStatus(true);
    saveAll();
    setUpLevels(1, 5);   // events in mode 1 hold the tilt meter's item
    v->setLevel(3);
    v->setIsBadStatus(true);
    saveAll();
    // There must be an item to lose, or the count of 0 at the end would not show that the events
    // were reset.
    ASSERT_EQ(eventKey("Kobetu-Items", "Count"), "1");
    QString question;
    bool focusOnNo = false;
    gOnNextModal("frmAlarmOption", [&](QWidget *w) {
        child<QRadioButton>(w, "optAlarmMode0")->click();
        // Queued before OK is clicked, because that click opens the question and waits for its
        // answer.
        answerModeQuestion(true, &question, &focusOnNo);
        click(w, "cmdOK");
    });
    EXPECT_FALSE(gShowAlarmOption());
    EXPECT_EQ(question, "警報管理モードが変更されています。\n\n"
                        "警報管理モードが変更されると、各種警報状態は初期状態に戻ります。\n"
                        "また、警報イベントの内容は破棄されて初期状態に戻ります。\n\n"
                        "この操作を行うと元に戻すことはできません！　変更を適用してよろしいですか？");
    // The change cannot be undone, so the focus starts on the refusing button.
    EXPECT_TRUE(focusOnNo);
    EXPECT_EQ(gAlarm.AlarmMode(), 0);
    // Mode 0 works with two levels, so the five are cut down to the first two and each value keeps
    // a single step.
    ASSERT_EQ(gAlarm.AlarmLevels().Count(), 2);
    EXPECT_EQ(gAlarm.AlarmLevels().Item(2)->Name(), "L2");
    EXPECT_EQ(v->Level(), 1);
    EXPECT_FALSE(v->IsBadStatus());
    EXPECT_EQ(v->StepCount(), 1);
    EXPECT_FALSE(gAlarm.AlarmStatus().IsKobetuAlarmON());
    EXPECT_EQ(readIni("alarm_status.ini", "警報設定", "AlarmMode"), "0");
    EXPECT_EQ(readIni("alarm_status.ini", "AlarmLevelList", "ListCount"), "2");
    EXPECT_EQ(readIni("alarm_status.ini", "警報設定", "KobetuAlarmON"), "0");
    // The reset must also reach the stored sensor settings, not just the objects in memory.
    EXPECT_EQ(sensorKey(ks, "AlarmValue2", "Level"), "1");
    EXPECT_EQ(sensorKey(ks, "AlarmValue2", "IsBadStatus"), "0");
    EXPECT_EQ(eventKey("Kobetu-Items", "Count"), "0");
}

TEST_F(AlarmOptionTest, ChangedModeAnsweredNoLeavesTheDialogAsTheUserLeftIt)
{
    setUpLevels(0, 2);
    const auto before = snapshot();
    gOnNextModal("frmAlarmOption", [&](QWidget *w) {
        auto *dlg = static_cast<frmAlarmOption *>(w);
        child<QRadioButton>(w, "optAlarmMode2")->click();
        // A second change besides the mode, to show that refusing the question loses neither of
        // them.
        click(w, "cmdAdd");
        answerModeQuestion(false);
        click(w, "cmdOK");
        // After "いいえ" the dialog stays open with mode 2 and three levels, while gAlarm still has
        // mode 0.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(dlg->AlarmMode(), 2);
        EXPECT_EQ(dlg->WorkingLevels().Count(), 3);
        EXPECT_EQ(gAlarm.AlarmMode(), 0);
        // The dialog is still running, so it has to be closed here, and Cancel drops both changes.
        click(w, "cmdCancel");
    });
    EXPECT_TRUE(gShowAlarmOption());
    EXPECT_EQ(gAlarm.AlarmLevels().Count(), 2);
    EXPECT_EQ(snapshot(), before);
}
