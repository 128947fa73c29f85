/*
 * Drives the editor dialog for external-program events through its real widgets and compares the
 * screen with the dialog's work copy and with the event itself. The alarm mode and level count are
 * set before an event is made, because the event is initialised from them. The dialog is mostly
 * opened without a modal loop, and replies to nested boxes are queued before the click that opens
 * them, since that click does not return until the box is closed. Program runs are observed
 * through a marker file that a generated shell script leaves in the test directory.
 */
#include "events/widgets/frmEventApp.h"
#include "events/widgets/frmEventAppEdit.h"
#include "events/widgets/modEventDialogs.h"

#include "EventWindowTest.h"
#include "ModalDriver.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modMain.h"
#include "events/clsEventApp.h"
#include "events/clsEvents.h"
#include "model/clsSensors.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

class EventAppTest : public EventWindowTest
{
protected:
    void SetUp() override
    {
        EventWindowTest::SetUp();
        // Ties kind 1 to this dialog class, which lets gShowEventEdit build the dialog from an
        // event alone. TearDown puts an empty factory back so that the registration does not
        // outlast the test.
        gRegisterEventEditor(1, [](QWidget *owner) { return new frmEventApp(owner); });
    }
    void TearDown() override
    {
        gRegisterEventEditor(1, {});
        gSetHelpOpener({});
        gSetHelpDir(QString());
        EventWindowTest::TearDown();
    }
    // Call setUpAlarm first: the mode and level count are read from gAlarm at this moment, and a
    // later change of mode needs its own Init, as the caption test does. The event is added to the
    // global gEvents, and the tests never delete it.
    clsEventApp *newEvent()
    {
        auto *e = static_cast<clsEventApp *>(gEvents.Add(1, QString()));
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        e->setName(QStringLiteral("プログラム"));
        return e;
    }
    // A dialog on the event, not shown modally (the test drives it).
    std::unique_ptr<frmEventApp> open(clsEventApp *e, const QString &mode = QStringLiteral("EDIT"))
    {
        auto d = std::make_unique<frmEventApp>();
        d->InitDialog(e, mode);
        d->show();
        return d;
    }
    // Pages count from 1 and tree items from 0, so index 2 selects topLevelItem(1). Changing the
    // current item makes the dialog leave its page, so this call can raise the length message and
    // end on the old page.
    static void node(frmEventApp &d, int index)
    {
        auto *tree = d.findChild<QTreeWidget *>("cTView");
        tree->setCurrentItem(tree->topLevelItem(index - 1));
    }
    static QTreeWidget *list(frmEventApp &d) { return d.findChild<QTreeWidget *>("cLView"); }
    static QPushButton *button(frmEventApp &d, const char *name) { return d.findChild<QPushButton *>(name); }
    static QLineEdit *path(frmEventApp &d) { return d.findChild<QLineEdit *>("txtPath"); }
    // Sets the small dialog's path (and keeps the path it started with).
    static void answerEdit(const QString &text, QString *startedWith = nullptr, bool ok = true)
    {
        // The captures are copies because the lambda runs after this function has returned, when a
        // button click opens the small dialog. startedWith is copied as a pointer, so the caller's
        // string must still exist at that click.
        gOnNextModal("frmEventAppEdit", [=](QWidget *w) {
            auto *box = w->findChild<QLineEdit *>("txtPath");
            if (startedWith)
                *startedWith = box->text();
            box->setText(text);
            w->findChild<QPushButton *>(ok ? "cmdOK" : "cmdCancel")->click();
        });
    }
    static QStringList paths(const clsEventParam &block)
    {
        QStringList out;
        // Each item becomes one string of level, sensor ID and path, so a whole block compares in
        // one step, order included. The two-argument arg call fills both places in a single pass,
        // so a percent sign inside an ID is not taken for a place marker.
        for (const clsEventItem *i : block.Items())
            out << QStringLiteral("%1 %2 %3").arg(i->Level()).arg(i->SensorID(),
                                                     static_cast<const clsEventAppItem *>(i)->Path());
        return out;
    }
    // A small program that writes a file when it runs.
    QString writeProgram(const QString &name, const QString &marker)
    {
        const QString p = dir.file(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script records its argument count: started with no arguments it leaves "ran 0", with
        // two it leaves "ran 2". That number shows how the path text was split.
        f.write(("#!/bin/sh\necho ran \"$#\" > '" + marker + "'\n").toUtf8());
        f.close();
        // The file is closed before this so that its text is written out and no write handle is
        // left when the program starts. The execute bit is needed because the script is started by
        // its own path.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return p;
    }
    static bool waitForFile(const QString &p)
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(p) && t.elapsed() < 5000)
            gProcessEvents(20);
        // The shell creates the file for the redirection before echo fills it, so existence alone
        // does not mean the text is there. The extra 50 ms give it time to arrive.
        gProcessEvents(50);
        return QFile::exists(p);
    }
};

} // namespace

// Follows an edit from the list through the small dialog into the work copy, and into the event
// only at OK. Just sensor B starts with an item, so the rows cover both changing an item and
// creating one.
TEST_F(EventAppTest, ListRowsGetTheProgramOfTheSmallDialog)
{
    setUpAlarm(1, 3);
    clsSensor *a = addSensor("A");
    clsSensor *b = addSensor("B");
    clsSensor *c = addSensor("C");
    clsEventApp *e = newEvent();
    e->KobetuParam().Items().Add(1, b->SensorID(), &gSensors);
    static_cast<clsEventAppItem *>(e->KobetuParam().Items().Item(1))->setPath("/opt/b");
    auto d = open(e);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("外部プログラムの実行イベントの編集"));
    EXPECT_FALSE(d->findChild<QWidget *>("fraParam_1")->isHidden());
    EXPECT_TRUE(d->findChild<QWidget *>("fraParam_0")->isHidden());
    EXPECT_EQ(d->findChild<QGroupBox *>("fraParam_1")->title(), QStringLiteral("警戒レベル 1→2 変動時　設定"));
    EXPECT_EQ(d->LView_Path(1), QString());
    // A row without a program shows a single space in the path column, while LView_Path reports it
    // as empty. Code that reads the cell text directly has to allow for the difference.
    EXPECT_EQ(list(*d)->topLevelItem(0)->text(2), QStringLiteral(" "));
    EXPECT_EQ(d->LView_Path(2), QStringLiteral("/opt/b"));

    // Rows 2 and 3 selected, row 2 clicked last: the dialog starts with its path.
    auto *l = list(*d);
    l->clearSelection();
    l->topLevelItem(2)->setSelected(true);
    // The Select flag adds row 2 without dropping row 3 and also makes row 2 current. The default
    // selection behaviour could clear row 3, and the edit would then reach one row instead of two.
    l->setCurrentItem(l->topLevelItem(1), 0, QItemSelectionModel::Select);
    QString startedWith;
    answerEdit("/opt/new tool", &startedWith);
    button(*d, "cmdEdit")->click();
    EXPECT_EQ(startedWith, QStringLiteral("/opt/b"));
    EXPECT_EQ(d->LView_Path(2), QStringLiteral("/opt/new tool"));
    EXPECT_EQ(d->LView_Path(3), QStringLiteral("/opt/new tool"));
    // After an accepted edit the selection is row 1 alone. The edits on the second page rely on
    // this, as they select nothing before clicking.
    EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem *>{l->topLevelItem(0)});
    EXPECT_EQ(paths(d->WorkCopy()->KobetuParam()),
              (QStringList{"1 " + b->SensorID() + " /opt/new tool", "1 " + c->SensorID() + " /opt/new tool"}));

    // The second page edits level 2; Cancel of the small dialog changes nothing.
    node(*d, 2);
    EXPECT_EQ(d->LView_Path(2), QString());
    answerEdit("/opt/lv2");
    button(*d, "cmdEdit")->click();   // row 1 alone
    answerEdit("/opt/ignored", nullptr, false);
    button(*d, "cmdEdit")->click();
    EXPECT_EQ(d->LView_Path(1), QStringLiteral("/opt/lv2"));
    // An empty path takes the items of the selected rows out (rows without
    // one stay as they are).
    node(*d, 1);
    // Row 1 has no level 1 item and row 2 has one, so the empty path removes just B's item. A's
    // level 2 item survives although its row is selected, because the edit touches the level of
    // the open page alone.
    l->clearSelection();
    l->topLevelItem(0)->setSelected(true);
    l->topLevelItem(1)->setSelected(true);
    answerEdit("");
    button(*d, "cmdEdit")->click();
    EXPECT_EQ(d->LView_Path(2), QString());
    EXPECT_EQ(d->LView_Path(3), QStringLiteral("/opt/new tool"));
    EXPECT_EQ(paths(d->WorkCopy()->KobetuParam()),
              (QStringList{"1 " + c->SensorID() + " /opt/new tool", "2 " + a->SensorID() + " /opt/lv2"}));
    // Nothing reached the event before OK.
    EXPECT_EQ(paths(e->KobetuParam()), QStringList{"1 " + b->SensorID() + " /opt/b"});
    button(*d, "cmdOK")->click();
    EXPECT_FALSE(d->IsCancel());
    EXPECT_EQ(paths(e->KobetuParam()), paths(d->WorkCopy()->KobetuParam()));
}

// A full-width character counts as two toward the limit of 1000, so 500 of them pass and 501,
// counting 1002, do not. The check runs when a page is left, when OK is pressed and in the small
// dialog.
TEST_F(EventAppTest, PathLengthIsCheckedOnSwitchedOnPagesAndInTheSmallDialog)
{
    setUpAlarm(2, 2);
    clsEventApp *e = newEvent();
    auto d = open(e);
    auto *chk = d->findChild<QCheckBox *>("chkIsEnabled");
    const QString tooLong = QStringLiteral("設定できる文字数をオーバーしています。\n半角相当で1000文字以内で入力してください。");
    struct Case
    {
        const char *name;
        QString text;
        bool passes;
    };
    const Case cases[] = {
        {"1000 half-width", QString(1000, 'a'), true},
        {"1001 half-width", QString(1001, 'a'), false},
        {"500 full-width", QString(500, QChar(0x3042)), true},
        {"501 full-width", QString(501, QChar(0x3042)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        node(*d, 2);   // page 21
        // A failing case ends with the switch off and a passing one with it on, so the click
        // depends on the present state. An unconditional click would turn the check off for some
        // cases.
        if (!chk->isChecked())
            chk->click();
        path(*d)->setText(c.text);
        QString shown;
        // An answer is queued just for the cases that should fail. In the others shown stays
        // empty, which is what the comparison below expects.
        if (!c.passes)
            gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        node(*d, 1);
        EXPECT_EQ(d->PageShown(), c.passes ? 1 : 2);
        EXPECT_EQ(shown, c.passes ? QString() : tooLong);
        if (!c.passes) {
            // Switched off, the same path is stored as typed.
            chk->click();
            EXPECT_FALSE(path(*d)->isEnabled());
            EXPECT_FALSE(button(*d, "cmdBrowse")->isEnabled());
            EXPECT_FALSE(button(*d, "cmdTest_0")->isEnabled());
            node(*d, 1);
            EXPECT_EQ(d->PageShown(), 1);
            EXPECT_EQ(static_cast<clsEventAppItem &>(d->WorkCopy()->KobetuParam().Common()).Path(), c.text);
        }
    }
    // The level page has no switch and is always checked, also by OK.
    path(*d)->setText(QString(1001, 'b'));
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    // A refused OK leaves the dialog open and still reporting cancel, so a caller cannot mistake
    // the attempt for an accepted edit.
    button(*d, "cmdOK")->click();
    EXPECT_EQ(shown, tooLong);
    EXPECT_TRUE(d->IsCancel());
    EXPECT_TRUE(d->isVisible());

    frmEventAppEdit edit;
    edit.show();
    edit.setPath(QString(1001, 'c'));
    shown.clear();
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    edit.findChild<QPushButton *>("cmdOK")->click();
    EXPECT_EQ(shown, tooLong);
    EXPECT_TRUE(edit.isVisible());
    // An empty path is accepted here because it has a meaning of its own: it removes the items of
    // the selected rows.
    edit.setPath(QString());
    edit.findChild<QPushButton *>("cmdOK")->click();
    EXPECT_FALSE(edit.IsCancel());
}

// Uses the path typed on the screen, not the stored one, and shows from the script's argument
// count that the text is split into program and arguments without a shell.
TEST_F(EventAppTest, TestRunStartsTheProgramWithoutAShell)
{
    setUpAlarm(2, 2);
    clsEventApp *e = newEvent();
    auto d = open(e);
    const QString marker = dir.file("ran.txt");
    const QString program = writeProgram("tool.sh", marker);

    // No: nothing starts.
    path(*d)->setText(program);
    QString question;
    gAnswerNextPlainBox(QMessageBox::No, &question);
    button(*d, "cmdTest_0")->click();
    EXPECT_EQ(question, QStringLiteral("この内容で動作テストを実行します。\nよろしいですか？"));
    // Events are processed for a while before the check, as a program started by mistake would
    // need time to leave its marker.
    gProcessEvents(200);
    EXPECT_FALSE(QFile::exists(marker));

    gAnswerNextPlainBox(QMessageBox::Yes);
    button(*d, "cmdTest_0")->click();
    ASSERT_TRUE(waitForFile(marker));
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ran 0\n"));
    // Neither tested nor stored.
    EXPECT_EQ(static_cast<clsEventAppItem *>(d->WorkCopy()->ZentaiParam().Items().Item(1))->Path(), QString());

    struct Case
    {
        QString path;
        QString message;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("プログラムの実行パスが入力されていません。")},
        {dir.file("missing-tool"), QStringLiteral("動作テストに失敗しました。\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        path(*d)->setText(c.path);
        // Two boxes follow each other, so two answers are queued in that order: Yes to the
        // question, then OK to the error. The question therefore comes even when the path is
        // empty.
        gAnswerNextPlainBox(QMessageBox::Yes);
        QString shown;
        gAnswerNextPlainBox(QMessageBox::Ok, &shown, 5000);
        button(*d, "cmdTest_0")->click();
        EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
        // The start failure message ends in a line break followed by further detail. The detail
        // may vary, so the test asks only that some text follows.
        if (c.message.endsWith('\n')) {
            EXPECT_GT(shown.size(), c.message.size());
        }
    }
    // Shell syntax is only arguments: no redirection happens.
    QFile::remove(marker);
    // Split at the spaces, the text gives the program plus two arguments, the ">" sign and the
    // file name, hence "ran 2". A shell would have consumed both and created shell.txt instead.
    path(*d)->setText(program + " > " + dir.file("shell.txt"));
    gAnswerNextPlainBox(QMessageBox::Yes);
    button(*d, "cmdTest_0")->click();
    ASSERT_TRUE(waitForFile(marker));
    QFile g(marker);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("ran 2\n"));
    EXPECT_FALSE(QFile::exists(dir.file("shell.txt")));
}

// An edit applies to all selected rows, but a test run starts one program: that of the current
// row, even when several rows are selected.
TEST_F(EventAppTest, ListTestRunsOnlyTheRowLastClicked)
{
    setUpAlarm(0, 2);
    clsEventApp *e = newEvent();
    auto empty = open(e);
    // Without rows nothing happens, not even the question.
    button(*empty, "cmdTest_1")->click();
    button(*empty, "cmdEdit")->click();
    EXPECT_TRUE(empty->isVisible());
    empty.reset();

    clsSensor *a = addSensor("A");
    clsSensor *b = addSensor("B");
    auto *items = &e->KobetuParam().Items();
    for (clsSensor *s : {a, b}) {
        items->Add(1, s->SensorID(), &gSensors);
    }
    static_cast<clsEventAppItem *>(items->Item(1))->setPath(writeProgram("a.sh", dir.file("a.txt")));
    static_cast<clsEventAppItem *>(items->Item(2))->setPath(writeProgram("b.sh", dir.file("b.txt")));
    auto d = open(e);
    auto *l = list(*d);
    l->topLevelItem(0)->setSelected(true);
    // Row 2 becomes current while row 1 stays selected, so two rows are selected and b.sh should
    // be the one to run. Each script has its own marker, which shows which of them started.
    l->setCurrentItem(l->topLevelItem(1), 0, QItemSelectionModel::Select);
    EXPECT_EQ(l->selectedItems().size(), 2);
    gAnswerNextPlainBox(QMessageBox::Yes);
    button(*d, "cmdTest_1")->click();
    ASSERT_TRUE(waitForFile(dir.file("b.txt")));
    EXPECT_FALSE(QFile::exists(dir.file("a.txt")));
}

TEST_F(EventAppTest, LauncherCaptionsHelpAndBrowse)
{
    setUpAlarm(1, 2);
    clsEventApp *e = newEvent();
    QStringList opened;
    gSetHelpDir(dir.path());
    // The help file name depends on the alarm mode: modes 0, 1 and 2 lead to 1120611, 1120621 and
    // 1120631. The opener replaced below records the names, so no viewer is started.
    for (const char *id : {"1120611", "1120621", "1120631"})
        dir.write(QString::fromLatin1(id) + ".html", "x");
    gSetHelpOpener([&](const QUrl &url) { opened << url.fileName(); });
    struct Case
    {
        qint32 mode;
        const char *dialogMode;
        QString caption;
    };
    const Case cases[] = {
        {0, "ADD", "外部プログラムの実行イベントの新規作成"},
        {1, "EDIT", "外部プログラムの実行イベントの編集"},
        {2, "OTHER", "外部プログラムの実行イベント"},
    };
    for (const Case &c : cases) {
        // The global alarm and the event are both moved to the new mode, so that the dialog finds
        // them in agreement.
        setUpAlarm(c.mode, 2);
        e->Init(c.mode, 2);
        QString caption;
        gOnNextModal("frmEventApp", [&](QWidget *w) {
            caption = w->windowTitle();
            w->findChild<QPushButton *>("cmdHelp")->click();
            w->close();
        });
        // The result is true although the handler closes the window without OK. It therefore does
        // not tell whether the edit was accepted.
        EXPECT_TRUE(gShowEventEdit(nullptr, e, c.dialogMode));
        EXPECT_EQ(caption, c.caption);
    }
    EXPECT_EQ(opened, (QStringList{"1120611.html", "1120621.html", "1120631.html"}));

    // 参照: the executable filter first; the chosen file replaces the path.
    setUpAlarm(2, 2);
    e->Init(2, 2);
    auto d = open(e);
    const QString program = writeProgram("chosen.sh", dir.file("unused"));
    QString filter;
    gOnNextModal("dlgOpenFile", [&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        // The filter is read before a file is chosen, while the file dialog is still open. The
        // file chosen next ends in .sh, so the path is taken over even when it does not match the
        // filter.
        filter = fd->selectedNameFilter();
        gChooseInFileDialog(fd, program);
    });
    button(*d, "cmdBrowse")->click();
    EXPECT_EQ(filter, QStringLiteral("実行ファイル (*.exe)"));
    EXPECT_EQ(path(*d)->text(), program);
}
