/*
 * Drives the group window and its address dialog through menu actions, buttons and queued box
 * answers, then checks the groups in memory and in the file. The window loads the groups in its
 * constructor, so tests write the file before creating it. Edits go to the groups held by the
 * window and are saved when it closes or is destroyed, which is why several tests reset their
 * pointer before reading the file back. Group and address positions count from 1 in the group
 * classes, but from 0 in the tree widgets.
 */
#include "mail/widgets/frmMailGroup.h"
#include "mail/widgets/frmMailGroupEdit.h"

#include "MailWindowTest.h"
#include "core/modIniFileIO.h"
#include "core/widgets/modFrmShow.h"
#include "mail/clsEventMail.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

class frmMailGroupTest : public MailWindowTest
{
protected:
    // Returns the window by pointer so that a test can choose when to destroy it, which matters
    // because destruction also saves. InitDialog has to run before show, as it sets the mode and
    // the group to select.
    std::unique_ptr<frmMailGroup> open(const QString &mode = "EDIT", const QString &id = "")
    {
        auto g = std::make_unique<frmMailGroup>();
        g->InitDialog(mode, id);
        g->show();
        gWaitActive(g.get());
        return g;
    }
    static QTreeWidget *tree(QWidget *w) { return child<QTreeWidget>(w, "cTView"); }
    static QTreeWidget *list(QWidget *w) { return child<QTreeWidget>(w, "cLView"); }
    static void run(QWidget *w, const char *action) { child<QAction>(w, action)->trigger(); }
    static QStringList names(const clsMailGroups &groups)
    {
        QStringList out;
        for (const auto &g : groups)
            out << g->GroupName();
        return out;
    }
    // "name,address,type" per address of the group.
    static QStringList addresses(const clsMailGroup *g)
    {
        QStringList out;
        for (const auto &a : g->MailItems())
            out << a->Name() + "," + a->MailAddress() + "," + a->HeaderType();
        return out;
    }
    // Both the file dialog handler and the box answers are queued before the action is triggered,
    // because the action blocks on them. The number of boxes must include the closing message that
    // is shown even after an import that stopped early.
    void importFile(frmMailGroup &g, const QString &csv, int boxes, QStringList *texts)
    {
        dir.writeCp932("in.csv", csv);
        gOnNextModal("dlgOpenFile", [this](QWidget *w) { gChooseInFileDialog(w, dir.file("in.csv")); });
        answerBoxes(boxes, texts);
        run(&g, "mnuFileImport");
    }
};

TEST_F(frmMailGroupTest, PickerModeSelectsTheGroupByIdAndTheCloseBoxChoosesIt)
{
    writeGroups({"本社", "現場"}, 2);
    auto g = open("SEL", "mg0002");
    EXPECT_EQ(g->windowTitle(), "通報先グループの選択");
    EXPECT_TRUE(child<QPushButton>(g.get(), "cmdOK")->isVisible());
    EXPECT_EQ(g->SelectedGroupName(), "現場");
    EXPECT_EQ(child<QGroupBox>(g.get(), "fraMailAddress")->title(), "現場");
    EXPECT_EQ(child<QLabel>(g.get(), "lblMsg")->text(), "2件の通報先メールアドレスが登録されています。");
    EXPECT_EQ(list(g.get())->topLevelItem(0)->text(1), "b1@example.com");
    // In picker mode the close box counts as a choice, not as a cancel; only cmdCancel sets
    // IsCancel.
    g->close();
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(g->IsCancel());
    EXPECT_EQ(g->SelectedGroupID(), "mg0002");

    // An id that no group has falls back to the first group.
    auto h = open("SEL", "mg0099");
    EXPECT_EQ(h->SelectedGroupID(), "mg0001");
    child<QPushButton>(h.get(), "cmdCancel")->click();
    EXPECT_TRUE(h->IsCancel());

    auto e = open("EDIT", "");
    EXPECT_EQ(e->windowTitle(), "通報先グループの設定");
    EXPECT_FALSE(child<QPushButton>(e.get(), "cmdOK")->isVisible());
}

TEST_F(frmMailGroupTest, WithoutGroupsTheAddressCommandsAreOffAndTheWindowCloses)
{
    auto g = open("SEL", "");
    EXPECT_EQ(tree(g.get())->topLevelItemCount(), 0);
    EXPECT_EQ(child<QGroupBox>(g.get(), "fraMailAddress")->title(), "通報先メールアドレス");
    EXPECT_EQ(child<QLabel>(g.get(), "lblMsg")->text(), "0件の通報先メールアドレスが登録されています。");
    // With text on the clipboard, paste can be off only because there is no group to paste into.
    QApplication::clipboard()->setText("a\tb");
    g->myRefreshMenus();
    for (const char *name : {"mnuEditAddressAdd", "mnuEditEdit", "mnuEditDel", "mnuEditCopy", "mnuEditPaste", "mnuSortUp"})
        EXPECT_FALSE(child<QAction>(g.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(child<QAction>(g.get(), "mnuEditGroupAdd")->isEnabled());
    // With no groups there is nothing to pick, but OK still closes the window and the chosen id is
    // empty.
    child<QPushButton>(g.get(), "cmdOK")->click();
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(g->SelectedGroupID(), "");
}

// With 1 and 3 taken the new group is named 4: the gap at 2 is not filled.
TEST_F(frmMailGroupTest, ANewGroupTakesTheFirstFreeNumberAndMustGetAnAddressBeforeClosing)
{
    writeGroups({"新しい通報先グループ 1", "新しい通報先グループ 3"}, 1);
    auto g = open();
    run(g.get(), "mnuEditGroupAdd");
    // The label editor is open on the new node; leave it unchanged.
    if (auto *ed = tree(g.get())->viewport()->findChild<QLineEdit *>())
        gKeyClick(ed, Qt::Key_Escape);
    EXPECT_EQ(names(g->Groups()).last(), "新しい通報先グループ 4");
    EXPECT_EQ(g->SelectedGroupName(), "新しい通報先グループ 4");

    // Moves the selection off the empty group, so that the check after the refused close proves
    // the window went back to it.
    tree(g.get())->setCurrentItem(tree(g.get())->topLevelItem(0));
    QStringList texts;
    answerBoxes(1, &texts);
    g->close();
    EXPECT_TRUE(g->isVisible());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("宛先メールアドレスが登録されていない空のグループがあります。")) << texts[0].toStdString();
    EXPECT_EQ(g->SelectedGroupName(), "新しい通報先グループ 4");

    // An address through the address dialog lets it close.
    gOnNextModal("frmMailGroupEdit", [](QWidget *w) {
        auto *d = static_cast<frmMailGroupEdit *>(w);
        d->txtName->setText("所長");
        d->txtMailAddress->setText("chief@example.com");
        d->setHeaderType("BCC");
        child<QPushButton>(w, "cmdOK")->click();
    });
    // Adds to the selected group, which is the empty one because the refused close has just
    // selected it.
    run(g.get(), "mnuEditAddressAdd");
    run(g.get(), "mnuFileExit");
    EXPECT_FALSE(g->isVisible());
    // The window is destroyed before the file is read, so no later save can change what is
    // compared.
    g.reset();
    clsMailGroups stored;
    readGroups(stored);
    ASSERT_EQ(stored.Count(), 3);
    EXPECT_EQ(addresses(stored.Item(3)), QStringList{"所長,chief@example.com,BCC"});
}

TEST_F(frmMailGroupTest, RenamingRefusesEmptyAndUsedNamesTheUnchangedOneIncluded)
{
    writeGroups({"本社", "現場"}, 1);
    auto g = open();
    // The cases run one after another on the same window. The first three leave the name as it
    // was, and the one that succeeds has to stay last because the others expect 本社.
    const struct
    {
        QString typed;
        QString message;
        QString name;
    } cases[] = {
        {"", "グループ名が入力されていません。", "本社"},
        {"本社", "グループ名「本社」は既に使われています。", "本社"},
        {"現場", "グループ名「現場」は既に使われています。", "本社"},
        {"支社", "", "支社"},
    };
    for (const auto &c : cases) {
        tree(g.get())->setCurrentItem(tree(g.get())->topLevelItem(0));
        tree(g.get())->setFocus();
        run(g.get(), "mnuEditEdit");
        // The tree puts its label editor into the viewport as a line edit, and it exists only
        // while a label is being edited.
        auto *ed = tree(g.get())->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(ed) << c.typed.toStdString();
        ed->setText(c.typed);
        QStringList texts;
        if (!c.message.isEmpty())
            answerBoxes(1, &texts);
        gKeyClick(ed, Qt::Key_Return);
        // Gives the message time to appear and be answered before texts is compared; without a
        // message a short wait is enough.
        gProcessEvents(c.message.isEmpty() ? 30 : 300);
        EXPECT_EQ(texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.typed.toStdString();
        EXPECT_EQ(g->Groups().Item(1)->GroupName(), c.name);
        EXPECT_EQ(tree(g.get())->topLevelItem(0)->text(0), c.name);
    }
    EXPECT_EQ(child<QGroupBox>(g.get(), "fraMailAddress")->title(), "支社");
}

// Two settings of one event point at different groups. Deleting mg0001 must empty the reference to
// it and leave the one to mg0002 alone.
TEST_F(frmMailGroupTest, DeletingAGroupSyncsAndSavesTheEventsWhenTheWindowGoes)
{
    setUpAlarm(2, 3);
    writeGroups({"本社", "現場"}, 1);
    clsEventMail &e = addEvent();
    common(e.KobetuParam()).setGroupID("mg0001");
    common(e.BadStatusParam()).setGroupID("mg0002");
    auto g = open();
    // The edit commands serve the address list as well, so the focus is put on the tree to make
    // the group the target.
    tree(g.get())->setFocus();
    QStringList texts;
    answerBoxes(1, &texts, QMessageBox::Yes);
    run(g.get(), "mnuEditDel");
    EXPECT_EQ(texts, QStringList{"選択された通報先グループを削除します。\nよろしいですか？"});
    EXPECT_EQ(names(g->Groups()), QStringList{"現場"});
    EXPECT_EQ(g->SelectedGroupName(), "現場");
    // The events are checked only after the window is gone, since that is when the deletion has to
    // have reached them.
    g.reset();
    EXPECT_EQ(common(e.KobetuParam()).GroupID(), "");
    EXPECT_EQ(common(e.BadStatusParam()).GroupID(), "mg0002");
    EXPECT_TRUE(QFile::exists(dir.file("event_mail_" + e.EventID() + ".ini")));
    clsMailGroups stored;
    readGroups(stored);
    EXPECT_EQ(names(stored), QStringList{"現場"});
}

// The window saves when it is destroyed. After a failed load it holds no groups, so saving then
// would replace the user's file with an empty list.
TEST_F(frmMailGroupTest, AfterAFailedLoadTheWindowLeavesTheFileAsItWas)
{
    dir.writeCp932("mail_group.ini", "[MailGroups]\r\nListCount=x\r\n");
    const QByteArray before = dir.read("mail_group.ini");
    QStringList texts;
    // Queued before construction, because the constructor itself loads the file and shows the
    // message.
    answerBoxes(1, &texts);
    auto g = std::make_unique<frmMailGroup>();
    EXPECT_EQ(texts, QStringList{"通報先グループの読み込みに失敗しました。"});
    EXPECT_EQ(child<QTreeWidget>(g.get(), "cTView")->topLevelItemCount(), 0);
    g.reset();
    EXPECT_EQ(dir.read("mail_group.ini"), before);
}

TEST_F(frmMailGroupTest, AFailedSaveNamesTheFileAndKeepsTheWindowOpenWithTheEdits)
{
    writeGroups({"本社"}, 1);
    auto g = open("SEL", "mg0001");
    // Changes the group directly, so there is an unsaved edit that each way of leaving the window
    // has to try to write.
    g->Groups().Item(1)->setGroupName("改名");
    const QString file = clsMailGroups::FileName();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    // All four ways out save, cancel included, so each must report the failure and keep the window
    // open. "close box" is no widget name and is handled by calling close.
    for (const char *how : {"cmdOK", "cmdCancel", "close box", "mnuFileExit"}) {
        QStringList texts;
        answerBoxes(1, &texts);
        if (QString(how) == "close box")
            g->close();
        else if (QString(how) == "mnuFileExit")
            run(g.get(), how);
        else
            child<QPushButton>(g.get(), how)->click();
        EXPECT_EQ(texts, QStringList{"一部の設定を保存できませんでした。\n" + file + "\n詳細ログを確認してください。"})
            << how;
        EXPECT_TRUE(g->isVisible()) << how;
    }
    ASSERT_TRUE(QDir().rmdir(file));
    child<QPushButton>(g.get(), "cmdOK")->click();
    EXPECT_FALSE(g->isVisible());
    g.reset();
    clsMailGroups groups;
    readGroups(groups);
    EXPECT_EQ(names(groups), QStringList{"改名"});
}

TEST_F(frmMailGroupTest, AddressesMoveCopyAndPasteWithinTheLimit)
{
    writeGroups({"本社"}, 3);
    auto g = open();
    QTreeWidget *l = list(g.get());
    l->setFocus();
    l->setCurrentItem(l->topLevelItem(2));
    // Making an item current can select it as well; clearing first leaves exactly one selected
    // row, whatever the selection mode did.
    l->clearSelection();
    l->topLevelItem(2)->setSelected(true);
    run(g.get(), "mnuSortUp");
    // Moving the third entry up turns a1, a2, a3 into a1, a3, a2, and the selection follows the
    // moved entry to row 1.
    EXPECT_EQ(g->Groups().Item(1)->MailItems().Item(2)->Name(), "a3");
    EXPECT_TRUE(l->topLevelItem(1)->isSelected());
    l->topLevelItem(0)->setSelected(true);
    run(g.get(), "mnuEditCopy");
    // The copy follows the order of the list, not the order of selection: a3 was selected first
    // but a1 comes first. The header type is left out.
    EXPECT_EQ(QApplication::clipboard()->text(), "a1\ta1@example.com\r\na3\ta3@example.com\r\n");

    // Adds 44 addresses to the 3 there, making 47 and leaving room for three.
    for (int k = 4; k <= 47; ++k)
        g->Groups().Item(1)->MailItems().Add("n", "n@example.com");
    // Three fields add nothing, a lone tab adds an empty address, LF ends
    // a line too, and reaching 50 stops even on the last line.
    QApplication::clipboard()->setText("x\ty\tz\r\n\t\r\nn1\ta1@x.jp\nn2\ta2@x.jp");
    QStringList texts;
    answerBoxes(1, &texts);
    run(g.get(), "mnuEditPaste");
    EXPECT_EQ(texts, QStringList{"通報先メールアドレスの数が最大登録数に達したため、追加を中断します。"});
    const clsMailItems &items = g->Groups().Item(1)->MailItems();
    // The lone tab becomes number 48, n1 number 49 and n2 number 50. The message appears although
    // no line was left to paste.
    ASSERT_EQ(items.Count(), 50);
    EXPECT_EQ(items.Item(48)->Name() + items.Item(48)->MailAddress(), "");
    EXPECT_EQ(items.Item(50)->Name(), "n2");
    EXPECT_EQ(child<QLabel>(g.get(), "lblMsg")->text(), "50件の通報先メールアドレスが登録されています。");

    texts.clear();
    answerBoxes(1, &texts);
    // A full group is refused with a message before the address dialog is opened, so no handler is
    // needed for it.
    run(g.get(), "mnuEditAddressAdd");
    EXPECT_EQ(texts, QStringList{"1つの通報先グループ内に登録可能な通報先メールアドレスは\n最大50件までとなっています。"});
}

TEST_F(frmMailGroupTest, ImportFollowsTheLineRules)
{
    writeGroups({"本社"}, 1);
    auto g = open();
    const QString csv = "\r\n"                                   // empty: skipped
                        "本社,only one field\r\n"                 // too few fields
                        ",x,y@example.com\r\n"                    // no group name
                        "本社,a1,a1@example.com,CC\r\n"          // the group has it already
                        "本社,新人,new@example.com,cc,extra\r\n"  // "cc" stored as typed
                        "本社, 　,blank@example.com\r\n"          // a name of blanks is none
                        "本社,全角,ｚｅｎ＠ｅｘａｍｐｌｅ．ｃｏｍ\r\n"  // stored narrowed
                        "本社,again,ｎｅｗ＠ｅｘａｍｐｌｅ．ｃｏｍ\r\n"   // narrowed, it is there
                        "現場,,nobody@example.com\r\n"            // group made, no address
                        "支社,所長,a1@example.com,BCC\r\n"        // same address, other group
                        "支社,悪い,ﾔﾏﾀﾞ@example.jp\r\n"           // cannot be sent: stops here
                        "支社,後,after@example.com\r\n";
    QStringList texts;
    // Two boxes: the one for the address that cannot be sent, then the completion message that
    // follows even though the import stopped.
    importFile(*g, csv, 2, &texts);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("メールアドレス「ﾔﾏﾀﾞ@example.jp」の書式が適切ではありません。\n"))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith("\n処理を中断します。"));
    EXPECT_EQ(texts[1], "インポート処理を実行しました。");
    EXPECT_EQ(names(g->Groups()), (QStringList{"本社", "現場", "支社"}));
    // The a1 line asks for CC, but the address is already there, so the entry keeps TO. The
    // lower-case "cc" of 新人 reads back as TO, because only the exact CC and BCC count.
    EXPECT_EQ(addresses(g->Groups().Item(1)),
              (QStringList{"a1,a1@example.com,TO", "新人,new@example.com,TO", "全角,zen@example.com,TO"}));
    // A line without an address still creates its group, so 現場 exists but is empty.
    EXPECT_EQ(g->Groups().Item(2)->MailItems().Count(), 0);
    EXPECT_EQ(addresses(g->Groups().Item(3)), QStringList{"所長,a1@example.com,BCC"});
}

TEST_F(frmMailGroupTest, ImportStopsAtTheTenthGroupKeepingWhatCameBefore)
{
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QString("G%1").arg(i);
    writeGroups(nine, 1);
    auto g = open();
    QStringList texts;
    // G10 becomes the tenth group and G11 is one too many. The import ends there, so the G1 line
    // is not read even though its group exists and has room.
    importFile(*g, "G10,n,n@example.com\r\nG11,m,m@example.com\r\nG1,late,late@example.com\r\n", 2, &texts);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("通報先グループが最大登録可能数に達しているため")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "インポート処理を実行しました。");
    EXPECT_EQ(g->Groups().Count(), 10);
    EXPECT_EQ(g->Groups().Item(1)->MailItems().Count(), 1);
}

TEST_F(frmMailGroupTest, ExportWritesCp932LinesThatImportReadsBack)
{
    clsMailGroups groups;
    clsMailGroup *a = groups.Add("本社", "mg0001");
    a->MailItems().Add("所長", "chief@example.com")->setHeaderType("CC");
    a->MailItems().Add("係", "staff@example.com");
    // A group without addresses yields no line in the export, so it does not come back with the
    // import.
    groups.Add("空", "mg0002");
    groups.Add("現場", "mg0003")->MailItems().Add("班長", "lead@example.com")->setHeaderType("BCC");
    ASSERT_TRUE(groups.SaveMailGroups());
    auto g = open();
    gOnNextModal("dlgSaveFile", [this](QWidget *w) { gChooseInFileDialog(w, dir.file("out.csv")); });
    QStringList texts;
    answerBoxes(1, &texts);
    run(g.get(), "mnuFileExport");
    EXPECT_EQ(texts, QStringList{"エクスポートを実行しました。"});
    EXPECT_EQ(dir.readCp932("out.csv"), "本社,所長,chief@example.com,CC\r\n本社,係,staff@example.com,TO\r\n"
                                       "現場,班長,lead@example.com,BCC\r\n");

    // Removing the first entry moves the others down, so position 1 is valid until the list is
    // empty. The import then has to rebuild the groups from the file alone.
    while (g->Groups().Count() > 0)
        g->Groups().Remove(1);
    texts.clear();
    gOnNextModal("dlgOpenFile", [this](QWidget *w) { gChooseInFileDialog(w, dir.file("out.csv")); });
    answerBoxes(1, &texts);
    run(g.get(), "mnuFileImport");
    EXPECT_EQ(names(g->Groups()), (QStringList{"本社", "現場"}));
    EXPECT_EQ(addresses(g->Groups().Item(1)), (QStringList{"所長,chief@example.com,CC", "係,staff@example.com,TO"}));
    EXPECT_EQ(addresses(g->Groups().Item(2)), QStringList{"班長,lead@example.com,BCC"});
}

TEST_F(frmMailGroupTest, TheLauncherOpensTheWindowAndSavesAfterCancel)
{
    writeGroups({"本社"}, 1);
    gOnNextModal("frmMailGroup", [](QWidget *w) {
        auto *g = static_cast<frmMailGroup *>(w);
        // The rename must survive cancel: in this window cancel only means that no group was
        // chosen, not that edits are dropped.
        g->Groups().Item(1)->setGroupName("改名");
        child<QPushButton>(w, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowMailGroup("SEL", "mg0001"));
    clsMailGroups stored;
    readGroups(stored);
    EXPECT_EQ(stored.Item(1)->GroupName(), "改名");
}

// ---- The address dialog ---------------------------------------------------------

TEST_F(frmMailGroupTest, TheAddressDialogChecksNameThenAddressThenAsksAboutTheAccountPart)
{
    // An answer of 0 means that no box may appear. A message of "*" means that one box is expected
    // but its text is not compared.
    const struct
    {
        QString name, address;
        int answer;
        QString message;
        bool closes;
        QString stored;   // the address the caller reads after OK
    } cases[] = {
        {"", "", QMessageBox::Ok, "名前が入力されていません！", false, ""},
        // Blanks alone would be lost at the next load: empty too.
        {" ", "a@example.com", QMessageBox::Ok, "名前が入力されていません！", false, ""},
        {"　 ", "a@example.com", QMessageBox::Ok, "名前が入力されていません！", false, ""},
        {" n", "a@example.com", 0, "", true, "a@example.com"},
        {"n", QString(190, 'a') + "@example.com", QMessageBox::Ok, "*", false, ""},
        {"n", "a.@example.com", QMessageBox::No, "*", false, ""},
        {"n", "a.@example.com", QMessageBox::Yes, "*", true, "a.@example.com"},
        // Kept in the narrowed form that was checked, which is what is sent;
        // what cannot be sent is refused here.
        {"n", "ｙａｍａｄａ＠ｅｘａｍｐｌｅ．ｊｐ", 0, "", true, "yamada@example.jp"},
        {"n", "ﾔﾏﾀﾞ@example.jp", QMessageBox::Ok, "*", false, ""},
        {"n", "ヤマダ@example.jp", QMessageBox::Ok, "*", false, ""},
        {"n", "yamada\t@example.jp", QMessageBox::Ok, "*", false, ""},
    };
    // A fresh dialog for each case, because IsCancel and visibility must start from the state
    // before any OK.
    for (const auto &c : cases) {
        frmMailGroupEdit d;
        d.InitDialog("MAILADDRESS_EDIT");
        EXPECT_EQ(d.windowTitle(), "通報先メールアドレスの編集");
        d.show();
        gWaitActive(&d);
        d.txtName->setText(c.name);
        d.txtMailAddress->setText(c.address);
        QStringList texts;
        if (c.answer)
            answerBoxes(1, &texts, c.answer);
        d.cmdOK_Click();
        EXPECT_EQ(texts.size(), c.answer ? 1 : 0) << c.address.toStdString();
        if (c.message != "*" && c.answer) {
            EXPECT_EQ(texts.value(0), c.message);
        }
        EXPECT_EQ(d.isVisible(), !c.closes) << c.address.toStdString();
        EXPECT_EQ(d.IsCancel(), !c.closes);
        if (!c.closes) {
            // trimmed also strips the full-width blank, so the names made of blanks alone expect
            // the focus in the name box, as the empty one does.
            EXPECT_EQ(d.focusWidget(), c.name.trimmed().isEmpty() ? d.txtName : d.txtMailAddress)
                << c.address.toStdString();
        } else {
            EXPECT_EQ(d.txtMailAddress->text(), c.stored);
        }
    }
    frmMailGroupEdit d;
    EXPECT_EQ(d.windowTitle(), "通報先メールアドレスの設定");
    // Only the exact upper-case CC and BCC are kept; anything else, lower case and empty included,
    // becomes TO.
    for (const auto &[typed, shown] : {std::pair{"CC", "CC"}, {"BCC", "BCC"}, {"cc", "TO"}, {"", "TO"}}) {
        d.setHeaderType(typed);
        EXPECT_EQ(d.HeaderType(), shown);
    }
    d.show();
    d.close();
    // Closing without OK counts as a cancel.
    EXPECT_TRUE(d.IsCancel());
}

} // namespace

TEST_F(frmMailGroupTest, EveryAddressColumnShowsWithoutScrollingSideways)
{
    // The group needs addresses, or the close at the end of each round would be refused.
    writeGroups({"本社"}, 2);
    for (const char *mode : {"EDIT", "SEL"}) {
        SCOPED_TRACE(mode);
        auto g = open(mode, "mg0001");
        QTreeWidget *l = list(g.get());
        int columns = 0;
        for (int c = 0; c < l->columnCount(); ++c)
            columns += l->columnWidth(c);
        // If the columns together are no wider than the viewport, no horizontal scrolling is
        // needed. Both modes are measured.
        EXPECT_GE(l->viewport()->width(), columns);
        g->close();
    }
}
