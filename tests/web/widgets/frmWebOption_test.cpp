/*
 * Drives the web output settings dialog through its real widgets and checks what lands in the ini
 * files, the user list and the global settings. The fixture writes a user list of three and dates
 * the files back to 2001, so a later date proves a write. A test then opens the dialog, edits it
 * by clicks and keys, and leaves by OK or by cancelling. Message boxes block the click that raises
 * them, so their answers are armed before that click. Model values that the dialog should show are
 * set before it is opened.
 */
#include "WebOutputTest.h"

#include "FullTmpfs.h"
#include "ModalDriver.h"
#include "core/clsLogs.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/widgets/modFrmShow.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "web/modWebSetting.h"
#include "web/modWebUsers.h"
#include "web/widgets/frmWebOption.h"
#include "web/widgets/modWebDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

// Plain ints, since clickAnswering takes its answers as a vector of int.
const int Ok = QMessageBox::Ok;
const int Cancel = QMessageBox::Cancel;
const int Yes = QMessageBox::Yes;

// One user as the file holds it (the group as text, the memo escaped).
struct FileUser
{
    QByteArray name, pass, group, memo;
};

// Builds a user.config with the same layout and CRLF line ends that the dialog writes. The fields
// go in as raw bytes, so the caller must pass a memo already escaped; the group may be any text,
// which lets a test store "abc" as a group.
QByteArray userFile(const QList<FileUser> &users)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<users>\r\n";
    for (const FileUser &u : users)
        out += "    <user>\r\n        <Name>" + u.name + "</Name>\r\n        <Pass>" + u.pass
            + "</Pass>\r\n        <Group>" + u.group + "</Group>\r\n        <Memo>" + u.memo
            + "</Memo>\r\n    </user>\r\n";
    return out + "</users>\r\n";
}

// Owns the dialog under test and offers short ways to reach its widgets by object name, to answer
// its boxes and to read back what it stored.
class WebOptionTest : public WebOutputTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below already write into its data folder.
        WebOutputTest::SetUp();
        // Two users of group 2 and one of group 0; the memo holds the four
        // characters that the file escapes.
        data.write("user.config", userFile({{"taro", "pw1", "2", ""},
                                            {"anna", "secret", "2", "&lt;a &amp; &apos;b&apos;&gt;"},
                                            {"zed", "zz", "0", "x"}}));
        // Old times, so that every rewrite shows.
        for (const QString &f : settingsFiles() + QStringList{"user.config"})
            touch(data.file(f), QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    }
    void TearDown() override
    {
        // Drivers still waiting are dropped first, so that none fires on a later window. The
        // dialog then goes before the base class takes down what it works on.
        gCancelModalDrivers();
        dlg.reset();
        WebOutputTest::TearDown();
    }
    // Paths relative to the data folder. The user list is left out because it follows another
    // rule: it is written only after a change on the user page.
    static QStringList settingsFiles()
    {
        return {"kelvara.ini",         "folder_list.ini",     "graphitem_folder_list.ini", "graphitem_g0001.ini",
                "KS0001/sensor.ini",   "WL0001/sensor.ini",   "TP0001/sensor.ini",         "SS0001/sensor.ini"};
    }
    // Compares with the year that SetUp stamped on the file. A rewrite with the same bytes counts
    // too, and so does a missing file, whose invalid date has the year 0.
    bool rewritten(const QString &f) const { return QFileInfo(data.file(f)).lastModified().date().year() != 2001; }

    // Uses show() and not exec(), so the test keeps control while the dialog is up. A second call
    // builds the new dialog and then destroys the one before, so pointers to the old widgets must
    // not be used after it. The returned pointer stays owned by the fixture.
    frmWebOption *open(bool debug = false)
    {
        dlg = std::make_unique<frmWebOption>(nullptr, debug);
        dlg->show();
        return dlg.get();
    }
    // Finds a child at any depth by type and object name. A miss is recorded as a failure but null
    // still comes back, so callers that use the result at once rely on the name being right.
    template <typename T>
    T *c(const QString &name) const
    {
        T *w = dlg->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QPushButton *button(const QString &name) const { return c<QPushButton>(name); }
    // Clicks the button and answers the plain boxes it shows in turn; their texts.
    QStringList clickAnswering(const QString &name, std::vector<int> answers)
    {
        QStringList texts;
        // The function holds a pointer to itself, so that the handler of one box can arm the
        // answer for the next. That makes an ownership cycle, which is why the function is emptied
        // at the end.
        auto chain = std::make_shared<std::function<void()>>();
        *chain = [&texts, answers, chain]() mutable {
            // With no answers left nothing more is armed, so an empty list means that no box is
            // expected.
            if (answers.empty())
                return;
            const int b = answers.front();
            answers.erase(answers.begin());
            // Arms one answer for one box. The next is armed inside this handler, before control
            // returns to the code that may show the following box.
            gOnNextModal("kvPlainMsgBox", [&texts, b, chain](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                // The text is read before the click closes the box.
                texts << box->text();
                // button() gives null for a button the box does not have, so an answer must be one
                // that the box offers.
                box->button(QMessageBox::StandardButton(b))->click();
                (*chain)();
            });
        };
        (*chain)();
        button(name)->click();
        // When fewer boxes came up than answers were given, one driver is still waiting; it must
        // not catch a box of a later step.
        gCancelModalDrivers();
        *chain = nullptr;
        return texts;
    }
    void setText(const QString &name, const QString &text) { c<QLineEdit>(name)->setText(text); }
    QString sensorIni(const QString &id) const { return data.readCp932(id + "/sensor.ini"); }
    static QString iniValue(const QString &ini, const QString &key)
    {
        // The carriage returns are taken out first, because "." would match them: "WebTitle=A~%B"
        // with a CRLF end would otherwise give "A~%B" plus a stray carriage return.
        const auto m = QRegularExpression("^" + QRegularExpression::escape(key) + "=(.*)$",
                                          QRegularExpression::MultilineOption)
                           .match(QString(ini).remove('\r'));
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
    }
    // Walks the whole tree, folders and items alike, and compares the key kept in the user role of
    // column 0. Null when no entry has the key.
    QTreeWidgetItem *node(const QString &tree, const QString &key) const
    {
        QTreeWidgetItemIterator it(c<QTreeWidget>(tree));
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    // A user's double-click on a grid cell or a list entry.
    static void doubleClick(QAbstractItemView *view, const QModelIndex &index)
    {
        // Item views take mouse events on their viewport, so both the position and the receiver
        // are those of the viewport.
        const QPoint p = view->visualRect(index).center();
        QWidget *vp = view->viewport();
        // The full sequence of a real double-click: the second press arrives as the double-click
        // event, and a release follows it.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            // A release reports no button as still held, while the other events report the left
            // one.
            QMouseEvent e(t, p, vp->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        }
    }
    // One string per user with the five columns joined by "|", for example "zed|********|グループ
    // 1|x|0". The last column is the hidden group number, which counts from 0 where the default
    // group names count from 1.
    QStringList userRows() const
    {
        QStringList rows;
        auto *list = c<QTreeWidget>("cLViewUser");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = list->topLevelItem(i);
            rows << it->text(0) + "|" + it->text(1) + "|" + it->text(2) + "|" + it->text(3) + "|" + it->text(4);
        }
        return rows;
    }

    std::unique_ptr<frmWebOption> dlg;
};

} // namespace

// The three ways out are tried after real edits to the title and to a folder mark, so an edit that
// slipped through would show in the globals or in the file dates.
TEST_F(WebOptionTest, TheLauncherOpensTheBoundDialogAndCancelOrTheCloseBoxStoreNothing)
{
    gBindWebDialogs([] { return false; });
    const QString title = gWebTitle;
    for (const char *how : {"cancel", "close box", "escape"}) {
        SCOPED_TRACE(how);
        // Armed before the launcher is called, because the launcher returns only after the dialog
        // has closed.
        gOnNextModal("frmWebOption", [how](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), "WEB出力設定");
            w->findChild<QPlainTextEdit *>("txtWebTitle")->setPlainText("changed");
            w->findChild<QTreeWidget *>("cTViewSensor")->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            if (QString(how) == "cancel")
                w->findChild<QPushButton *>("cmdCancel")->click();
            else if (QString(how) == "close box")
                w->close();
            else
                gKeyClick(w, Qt::Key_Escape);
        });
        // True comes back although the dialog was cancelled, so the result does not tell whether
        // OK was pressed.
        EXPECT_TRUE(gShowWebOption());
        EXPECT_EQ(gWebTitle, title);
        EXPECT_TRUE(gFolders.Item("DIR0001")->IsWebOutput());
    }
    for (const QString &f : settingsFiles() + QStringList{"user.config"})
        EXPECT_FALSE(rewritten(f)) << f.toStdString();
    // The factory is global, so it is emptied again and does not stay bound for the tests that
    // follow.
    gSetWebOptionFactory({});
}

TEST_F(WebOptionTest, OkWithoutChangesLeavesTheSettingsTheUsersAndTheWebFolderAsTheyWere)
{
    // Outside the debug mode the stored folder is neither tested nor made.
    const QString missing = web.path() + "missing/";
    gSetWebDir(missing);
    // The contents are kept as well as the dates, since OK may write a file again as long as its
    // text stays the same.
    QMap<QString, QString> before;
    for (const QString &f : settingsFiles())
        before[f] = data.readCp932(f);
    open();
    EXPECT_FALSE(c<QGroupBox>("fraWebDir")->isVisibleTo(dlg.get()));
    EXPECT_TRUE(c<QFrame>("fraPage0")->isVisible());
    EXPECT_TRUE(dlg->IsUseDelayNotice());
    EXPECT_EQ(dlg->DelayNoticeTime(), 90);
    button("cmdOK")->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->IsCancel());
    // Every value written is the one already stored, so the lists and the
    // sensors' files keep their bytes ("kelvara.ini" gains the keys it
    // lacked; its values are checked below).
    for (const QString &f : settingsFiles()) {
        if (f != "kelvara.ini") {
            EXPECT_EQ(data.readCp932(f), before[f]) << f.toStdString();
        }
    }
    EXPECT_FALSE(rewritten("user.config"));
    // OK stores settings only; it does not produce the web files.
    EXPECT_TRUE(webFiles().isEmpty());
    // The stored folder and title came through unchanged.
    EXPECT_EQ(gGetWebDir(), missing);
    EXPECT_EQ(iniValue(data.readCp932("kelvara.ini"), "WebDir"), missing);
    const QString ini = data.readCp932("kelvara.ini");
    EXPECT_EQ(iniValue(ini, "WebTitle"), "北斜面~%監視 \"A\" & 'B'");
    EXPECT_EQ(iniValue(ini, "WebUserGroupName0"), "グループ 1");
    EXPECT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}

TEST_F(WebOptionTest, BasicPageEditsTheTitleAndTheDelayNotice)
{
    open();
    auto *minutes = c<QLineEdit>("txtDelayNoticeTime");
    // Writing the box refreshes the controls even when its value stays.
    dlg->setIsUseDelayNotice(false);
    EXPECT_FALSE(minutes->isEnabled());
    EXPECT_FALSE(c<QWidget>("lblDelayNotice3")->isEnabled());
    c<QCheckBox>("chkIsUseDelayNotice")->click();
    EXPECT_TRUE(minutes->isEnabled());

    // The box drops what is no digit as it is typed: "1a2-" leaves "12", Backspace makes it "1",
    // and "5" makes it "15".
    minutes->clear();
    gKeyClicks(minutes, "1a2-");
    gKeyClick(minutes, Qt::Key_Backspace);
    gKeyClicks(minutes, "5");
    EXPECT_EQ(minutes->text(), "15");

    // Enter makes a new line in the title; elsewhere it is OK.
    auto *title = c<QPlainTextEdit>("txtWebTitle");
    // Focus and default button are checked below, and both depend on the dialog being the active
    // window.
    ASSERT_TRUE(gWaitActive(dlg.get()));
    title->setFocus();
    title->selectAll();
    gKeyClicks(title, "A");
    gKeyClick(title, Qt::Key_Return);
    gKeyClicks(title, "B");
    EXPECT_TRUE(dlg->isVisible());
    // While the title has the focus OK is not the default button, so Return goes into the text.
    // Once the focus moves to the minutes box OK is the default again, and Return there closes the
    // dialog.
    EXPECT_FALSE(button("cmdOK")->isDefault());
    minutes->setFocus();
    EXPECT_TRUE(button("cmdOK")->isDefault());
    gKeyClick(minutes, Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    // In memory the line break is CRLF. In the ini file it becomes "~%", which keeps the title on
    // one line.
    EXPECT_EQ(gWebTitle, "A\r\nB");
    const QString ini = data.readCp932("kelvara.ini");
    EXPECT_EQ(iniValue(ini, "WebTitle"), "A~%B");
    EXPECT_EQ(iniValue(ini, "DelayNoticeTime"), "15");
    EXPECT_EQ(iniValue(ini, "IsUseDelayNotice"), "1");
}

TEST_F(WebOptionTest, BadMinutesKeepTheDialogOpenOnTheFirstPage)
{
    const QString range = "入力された数値が入力範囲を超えています。\n1～9999の範囲で入力してください。";
    // The text is checked even when the notice is switched off: 10000 is refused with notice
    // false, just as 0 is with notice true. The flag only decides which control gets the focus
    // afterwards.
    const struct
    {
        const char *text;
        bool notice;
        QString message;
    } cases[] = {{"", true, "値が入力されていません。"},
                 {"0", true, range},
                 {"10000", false, range},
                 {"1 2", false, "数値でない文字が入力されている項目があります。\n内容を確認してください。"}};
    open();
    ASSERT_TRUE(gWaitActive(dlg.get()));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        // Starts from another page, so that the return to the first page is a real move.
        button("optTab4")->click();
        dlg->setIsUseDelayNotice(k.notice);
        setText("txtDelayNoticeTime", k.text);
        EXPECT_EQ(clickAnswering("cmdOK", {Ok}), QStringList{k.message});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(c<QFrame>("fraPage0")->isVisible());
        EXPECT_TRUE(button("optTab0")->isChecked());
        // The minutes box, or the check box that enables it.
        EXPECT_EQ(dlg->focusWidget(), c<QWidget>(k.notice ? "txtDelayNoticeTime" : "chkIsUseDelayNotice"));
    }
    for (const QString &f : settingsFiles())
        EXPECT_FALSE(rewritten(f)) << f.toStdString();
    // The refused "0" did not reach the global value either.
    EXPECT_NE(gDelayNoticeTime, 0);
}

TEST_F(WebOptionTest, InDebugModeAMissingOutputFolderIsOfferedForCreation)
{
    open(true);
    EXPECT_TRUE(c<QGroupBox>("fraWebDir")->isVisible());
    ASSERT_TRUE(gWaitActive(dlg.get()));
    const QString fresh = web.path() + "new";
    // A full-width space alone counts as no input.
    setText("txtWebDir", "　");
    EXPECT_EQ(clickAnswering("cmdOK", {Ok}), QStringList{"出力先フォルダが入力されていません。"});
    setText("txtWebDir", fresh);
    // Leaves the first page, so that the refused creation has to bring it back along with the
    // focus on the folder box.
    button("optTab1")->click();
    EXPECT_EQ(clickAnswering("cmdOK", {Cancel}),
              QStringList{fresh + "\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？"});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(c<QFrame>("fraPage0")->isVisible());
    EXPECT_EQ(dlg->focusWidget(), c<QWidget>("txtWebDir"));
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // The parent was not created in the step before, so making "deeper" fails. The first box asks
    // for consent and the second reports the failure.
    setText("txtWebDir", fresh + "/deeper");
    EXPECT_EQ(clickAnswering("cmdOK", {Ok, Ok}).value(1), "フォルダの作成に失敗しました。\nパスを確認してください。");
    EXPECT_TRUE(dlg->isVisible());

    gLogDebug.Clear();
    setText("txtWebDir", fresh);
    EXPECT_EQ(clickAnswering("cmdOK", {Ok}).size(), 1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    // The folder is stored with a slash at its end although it was typed without one.
    EXPECT_EQ(gGetWebDir(), fresh + "/");
    EXPECT_EQ(iniValue(data.readCp932("kelvara.ini"), "WebDir"), fresh + "/");
}

TEST_F(WebOptionTest, MarksSpreadBetweenFoldersAndItemsAndOkStoresThem)
{
    // A sensor whose folder is not listed shows after the folders on its own.
    gSensors.Item("TP0001")->setFolderID("DIR0099");
    open();
    auto *tree = c<QTreeWidget>("cTViewSensor");
    // The two folders, and the sensor that has no listed folder.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->data(0, Qt::UserRole).toString(), "TP0001");
    QTreeWidgetItem *dir1 = node("cTViewSensor", "DIR0001");
    QTreeWidgetItem *dir2 = node("cTViewSensor", "DIR0002");
    QTreeWidgetItem *ks = node("cTViewSensor", "KS0001");
    QTreeWidgetItem *wl = node("cTViewSensor", "WL0001");
    QTreeWidgetItem *ss = node("cTViewSensor", "SS0001");
    EXPECT_EQ(dir2->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(ks->text(0).endsWith("：" + gSensors.Item("KS0001")->Name()));

    // A change on a folder goes down to the items below it.
    dir1->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(ks->checkState(0), Qt::Unchecked);
    EXPECT_EQ(wl->checkState(0), Qt::Unchecked);
    // Setting a mark that an item already has raises no change signal, so the item is switched off
    // and on again to make the folder follow.
    ss->setCheckState(0, Qt::Unchecked);
    ss->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dir2->checkState(0), Qt::Checked);
    wl->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dir1->checkState(0), Qt::Checked);
    EXPECT_EQ(ks->checkState(0), Qt::Unchecked);   // the folder's mark reached no sibling
    // This was the last marked sensor in the folder, so the folder loses its mark as well.
    wl->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(dir1->checkState(0), Qt::Unchecked);
    node("cTViewGraph", "g0001")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(node("cTViewGraph", "DIR0001")->checkState(0), Qt::Unchecked);

    button("cmdOK")->click();
    // KS0001 lost its mark through its folder and not by a click of its own; the stored value
    // shows that marks set this way are saved too.
    EXPECT_EQ(iniValue(sensorIni("KS0001"), "IsWebOutput"), "0");
    EXPECT_EQ(iniValue(sensorIni("SS0001"), "IsWebOutput"), "1");
    EXPECT_EQ(iniValue(sensorIni("TP0001"), "IsWebOutput"), "1");
    const QString folders = data.readCp932("folder_list.ini").remove('\r');
    EXPECT_TRUE(folders.contains("ID=DIR0001\nName=北斜面\nIsWebOutput=0")) << folders.toStdString();
    // Stored as 1 because marking SS0001 marked its folder, which was off when the dialog opened.
    EXPECT_TRUE(folders.contains("ID=DIR0002\nName=非公開\nIsWebOutput=1")) << folders.toStdString();
    EXPECT_EQ(iniValue(data.readCp932("graphitem_folder_list.ini"), "IsWebOutput"), "0");
    EXPECT_EQ(iniValue(data.readCp932("graphitem_g0001.ini"), "IsWebOutput"), "0");
}

TEST_F(WebOptionTest, TheUserFileLoadsInOrderAndIsWrittenOnlyAfterAChange)
{
    open();
    button("optTab3")->click();
    // The rows are ordered by group and then by name, not as in the file: zed of group 0 comes
    // first, then anna and taro of group 2. The password column shows eight stars for "zz" and
    // "secret" alike.
    EXPECT_EQ(userRows(), (QStringList{"zed|********|グループ 1|x|0", "anna|********|グループ 3|<a & 'b'>|2",
                                       "taro|********|グループ 3||2"}));
    EXPECT_EQ(c<QLineEdit>("txtUserPass")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(c<QTreeWidget>("cLViewUser")->isColumnHidden(4));

    // A double-click fills the fields; the overwrite keeps the own name.
    auto *list = c<QTreeWidget>("cLViewUser");
    doubleClick(list, list->model()->index(1, 0));
    EXPECT_EQ(c<QLineEdit>("txtUserName")->text(), "anna");
    EXPECT_EQ(c<QLineEdit>("txtUserPass")->text(), "secret");
    EXPECT_EQ(c<QComboBox>("cmbGroupForUserPage")->currentIndex(), 2);
    EXPECT_EQ(c<QLineEdit>("txtUserMemo")->text(), "<a & 'b'>");
    // Index 5 is the sixth group, shown as "グループ 6". The overwritten user moves to the end of the
    // list because the rows are ordered by group again.
    c<QComboBox>("cmbGroupForUserPage")->setCurrentIndex(5);
    EXPECT_EQ(clickAnswering("cmdUserEdit", {Yes}),
              QStringList{"現在選択されているユーザー「anna」を\n「anna」で上書きします。\nよろしいですか？"});
    EXPECT_EQ(userRows().last(), "anna|********|グループ 6|<a & 'b'>|5");

    // Renaming a group shows on the user page; the numbers stay.
    button("optTab2")->click();
    setText("txtUserGroupName2", "現場");
    button("optTab3")->click();
    EXPECT_EQ(userRows().value(1), "taro|********|現場||2");
    EXPECT_EQ(c<QComboBox>("cmbGroupForUserPage")->itemText(2), "現場");

    button("cmdOK")->click();
    // The whole file is compared byte for byte. The users stand in the order of the list, and the
    // memo is escaped again on the way out.
    EXPECT_EQ(data.read("user.config"),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<users>\r\n"
              "    <user>\r\n        <Name>zed</Name>\r\n        <Pass>zz</Pass>\r\n        <Group>0</Group>\r\n"
              "        <Memo>x</Memo>\r\n    </user>\r\n"
              "    <user>\r\n        <Name>taro</Name>\r\n        <Pass>pw1</Pass>\r\n        <Group>2</Group>\r\n"
              "        <Memo></Memo>\r\n    </user>\r\n"
              "    <user>\r\n        <Name>anna</Name>\r\n        <Pass>secret</Pass>\r\n        <Group>5</Group>\r\n"
              "        <Memo>&lt;a &amp; &apos;b&apos;&gt;</Memo>\r\n    </user>\r\n"
              "</users>\r\n");
    // The file holds the passwords, so its mode must give access to the owner alone.
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(data.file("user.config")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(iniValue(data.readCp932("kelvara.ini"), "WebUserGroupName2"), "現場");
    // No password reached a log.
    for (const clsLogs *log : {&gLogDebug, &gLogNormal})
        for (qint32 i = 1; i <= log->Count(); ++i)
            EXPECT_FALSE(log->Line(i).contains("secret"));
}

TEST_F(WebOptionTest, ALongOrOddFileLoadsWhatTheRulesAllow)
{
    // Groups run from 0 to 5. "abc" is no number and 7 and -1 lie outside, so all three read 0,
    // while 4 is kept. In the second case u3 is lost although it is complete, because reading
    // stops at u2.
    const struct
    {
        const char *what;
        QList<FileUser> users;
        QStringList rows;
    } cases[] = {
        {"groups that are no group read 0",
         {{"u1", "p1", "abc", ""}, {"u2", "p2", "7", ""}, {"u3", "p3", "-1", ""}, {"u4", "p4", "4", ""}},
         {"u1|********|グループ 1||0", "u2|********|グループ 1||0", "u3|********|グループ 1||0",
          "u4|********|グループ 5||4"}},
        {"an empty password ends the list",
         {{"u1", "p1", "1", ""}, {"u2", "", "1", ""}, {"u3", "p3", "1", ""}},
         {"u1|********|グループ 2||1"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        data.write("user.config", userFile(k.users));
        open();
        EXPECT_EQ(userRows(), k.rows);
    }

    // 120 users: the first 99 load, and the page then refuses more.
    QList<FileUser> many;
    // Names run from user000 to user119, so the 99th is user098.
    for (int i = 0; i < 120; ++i)
        many.append({QString("user%1").arg(i, 3, 10, QChar('0')).toLatin1(), "pw", "1", ""});
    data.write("user.config", userFile(many));
    open();
    button("optTab3")->click();
    EXPECT_EQ(userRows().size(), 99);
    EXPECT_EQ(userRows().last(), "user098|********|グループ 2||1");
    setText("txtUserName", "newone");
    setText("txtUserPass", "pw");
    EXPECT_EQ(clickAnswering("cmdUserAdd", {Ok}),
              QStringList{"ユーザーの登録数は50人までとなっています。\n現在50人登録されているため、これ以上登録出来ません。"});
    EXPECT_EQ(userRows().size(), 99);
    // A refused user is no change, so OK would not write the file.
    EXPECT_FALSE(dlg->IsUserListChanged());
}

TEST_F(WebOptionTest, TheUserPageChecksItsFieldsInOrder)
{
    open();
    button("optTab3")->click();
    ASSERT_TRUE(gWaitActive(dlg.get()));
    // A full-width character counts as two, so 128 of them make exactly the 256 that a memo may
    // have. One more makes 258 and is refused.
    const QString memo128(128, QChar(0x3042));
    // The name is checked for being empty, for its characters and for its length, then the
    // password in the same way, then the memo, and last for a name already taken.
    // "abcdefghijklmnopq" has 17 characters, one too many. "Taro" is added beside "taro", so names
    // differ by case. After a success the focus goes back to the name.
    const struct
    {
        const char *name, *pass;
        QString memo;
        const char *focus;
        QString message;   // "" added
    } cases[] = {
        {"", "pw", "", "txtUserName", "ユーザー名が入力されていません。"},
        {"ａb", "pw", "", "txtUserName", "ユーザー名に全角文字が使われています。半角英数文字で入力してください。"},
        {"a", "pw", "", "txtUserName", "ユーザー名は半角2文字～16文字の範囲で入力してください。"},
        {"abcdefghijklmnopq", "pw", "", "txtUserName", "ユーザー名は半角2文字～16文字の範囲で入力してください。"},
        // Control characters (pasted, they pass the box) are no half-width
        // characters: the user list could not hold them.
        {"\x01\x02", "pw", "", "txtUserName", "ユーザー名に全角文字が使われています。半角英数文字で入力してください。"},
        {"ab\t", "pw", "", "txtUserName", "ユーザー名に全角文字が使われています。半角英数文字で入力してください。"},
        {"ok", "", "", "txtUserPass", "パスワードが入力されていません。"},
        {"ok", "p\x7f", "", "txtUserPass", "パスワードに全角文字が使われています。半角英数文字で入力してください。"},
        {"ok", "pあ", "", "txtUserPass", "パスワードに全角文字が使われています。半角英数文字で入力してください。"},
        {"ok", "p", "", "txtUserPass", "パスワードは半角2文字～16文字の範囲で入力してください。"},
        {"ok", "pw", memo128 + "あ", "txtUserMemo",
         "設定できる文字数をオーバーしています。\n半角相当で256文字以内で入力してください。"},
        {"taro", "pw", "", "txtUserName", "既に同じ名前のユーザー「taro」が登録されています。"},
        {"Taro", "pw", memo128, "txtUserName", ""},
        {"ｶﾀｶﾅ ok!", "p w", "", "txtUserName", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        setText("txtUserName", k.name);
        setText("txtUserPass", k.pass);
        setText("txtUserMemo", k.memo);
        const int before = userRows().size();
        const QStringList boxes = clickAnswering("cmdUserAdd", {Ok});
        // Without a box value(0) is an empty string, which matches the empty message of the cases
        // that succeed.
        EXPECT_EQ(boxes.value(0), k.message);
        EXPECT_EQ(userRows().size(), before + (k.message.isEmpty() ? 1 : 0));
        EXPECT_EQ(dlg->focusWidget(), c<QWidget>(k.focus));
    }
    EXPECT_TRUE(dlg->IsUserListChanged());

    // Pasted into the box as a user pastes, the same check holds.
    setText("txtUserName", "");
    setText("txtUserPass", "pw");
    QApplication::clipboard()->setText(QStringLiteral("\x1b\x1b"));
    c<QLineEdit>("txtUserName")->paste();
    // Proves that the box itself kept the pasted characters, so the refusal below comes from the
    // check behind the button.
    ASSERT_EQ(c<QLineEdit>("txtUserName")->text(), QStringLiteral("\x1b\x1b"));
    const int before = userRows().size();
    EXPECT_EQ(clickAnswering("cmdUserAdd", {Ok}).value(0),
              "ユーザー名に全角文字が使われています。半角英数文字で入力してください。");
    EXPECT_EQ(userRows().size(), before);

    // Overwriting with the name of another entry is refused; deleting asks.
    auto *list = c<QTreeWidget>("cLViewUser");
    list->setCurrentItem(list->findItems("zed", Qt::MatchExactly).value(0));
    setText("txtUserName", "taro");
    EXPECT_EQ(clickAnswering("cmdUserEdit", {Ok}), QStringList{"既に同じ名前のユーザー「taro」が登録されています。"});
    EXPECT_EQ(clickAnswering("cmdUserDel", {Yes}), QStringList{"ユーザー「zed」を削除します。\nよろしいですか？"});
    EXPECT_TRUE(list->findItems("zed", Qt::MatchExactly).isEmpty());
}

TEST_F(WebOptionTest, TheRightsGridTogglesAndStoresOnlyTheGroupBits)
{
    // KS0001 is closed to group 2, its second data type open to groups 0
    // and 2 only. Bit 8 of WL0001 is none of the dialog's and stays.
    gSensors.Item("WL0001")->setWebPermission(8, true);
    open();
    // An unmarked sensor has no rows and keeps its masks.
    node("cTViewSensor", "SS0001")->setCheckState(0, Qt::Unchecked);
    // Changed in the model while the dialog is open. The sensor has no rows in the grid, so OK
    // must leave this value alone: 255 without bit 1 is 253.
    gSensors.Item("SS0001")->setWebPermission(1, false);
    button("optTab4")->click();
    auto *grid = c<QTableWidget>("cGridPermission");
    // Looks a row up by the hidden columns 7 and 8, the sensor and its data type. An empty type
    // means the row of the sensor itself; -1 means no such row.
    auto rowOf = [grid](const QString &id, const QString &type) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 7)->text() == id && grid->item(r, 8)->text() == type)
                return r;
        return -1;
    };
    // Six characters for groups 0 to 5, which sit in columns 1 to 6. The index is therefore the
    // group and one less than the column: "oo.ooo" is closed to group 2, and marks(ks)[3] belongs
    // to column 4.
    auto marks = [grid](int row) {
        QString s;
        for (int col = 1; col <= 6; ++col)
            s += grid->item(row, col)->text().isEmpty() ? '.' : 'o';
        return s;
    };
    auto space = [grid](int row, int col) {
        grid->setCurrentCell(row, col);
        gKeyClick(grid, Qt::Key_Space);
    };
    // One row for each of the three marked sensors, plus one for each of their data types. SS0001
    // adds none.
    EXPECT_EQ(grid->rowCount(), 3 + gSensors.Item("KS0001")->DataTypeCount()
                                    + gSensors.Item("WL0001")->DataTypeCount()
                                    + gSensors.Item("TP0001")->DataTypeCount());
    EXPECT_EQ(rowOf("SS0001", ""), -1);
    const int ks = rowOf("KS0001", "");
    const int t1 = rowOf("KS0001", "1"), t2 = rowOf("KS0001", "2"), t3 = rowOf("KS0001", "3");
    ASSERT_EQ(ks, 0);
    ASSERT_EQ(t3, 3);
    EXPECT_EQ(grid->item(ks, 0)->text(), gSensors.Item("KS0001")->NameWithType());
    EXPECT_TRUE(grid->item(ks, 0)->font().bold());
    EXPECT_FALSE(grid->item(t1, 0)->font().bold());
    EXPECT_EQ(grid->item(t1, 0)->text(), "- - " + gSensors.Item("KS0001")->DataTypeName(1));
    EXPECT_EQ(grid->item(ks, 1)->background().color(), QColor(192, 192, 192));
    EXPECT_EQ(grid->item(t1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid->item(t1, 1)->text(), "○");
    EXPECT_EQ(marks(ks), "oo.ooo");
    EXPECT_EQ(marks(t2), "o.o...");
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "グループ 4");
    EXPECT_TRUE(grid->isColumnHidden(7));
    EXPECT_TRUE(grid->isColumnHidden(8));

    // Group 3: unmarking its last marked data type unmarks the sensor row;
    // marking one marks it again.
    space(t1, 4);
    // The third data type is still open to group 3, so the sensor row keeps its mark for now.
    EXPECT_EQ(marks(ks)[3], 'o');
    doubleClick(grid, grid->model()->index(t3, 4));
    EXPECT_EQ(marks(t3)[3], '.');
    EXPECT_EQ(marks(ks)[3], '.');
    space(t2, 4);
    EXPECT_EQ(marks(ks)[3], 'o');
    space(t2, 4);
    EXPECT_EQ(marks(ks)[3], '.');
    // A sensor row carries its change down to its data types only.
    space(ks, 2);
    for (int r : {ks, t1, t2, t3})
        EXPECT_EQ(marks(r)[1], '.') << r;
    // Another sensor in the same column is not touched.
    EXPECT_EQ(marks(rowOf("WL0001", ""))[1], 'o');
    space(t2, 2);
    EXPECT_EQ(marks(ks)[1], 'o');
    // The header row and the item column toggle nothing.
    space(t1, 0);
    EXPECT_EQ(grid->item(t1, 0)->text(), "- - " + gSensors.Item("KS0001")->DataTypeName(1));

    // Bulk: clear group 4, copy from group 5 (the last: nothing), then from
    // group 4 down to 5, then set group 5 again.
    auto *group = c<QComboBox>("cmbGroupForPermissionPage");
    // No single toggle above changed WL0001, so its row shows the effect of the bulk buttons
    // alone.
    const int wl = rowOf("WL0001", "");
    group->setCurrentIndex(4);
    button("cmdPermissionClearAll")->click();
    EXPECT_EQ(marks(wl), "oooo.o");
    group->setCurrentIndex(5);
    button("cmdPermissionCopy")->click();
    EXPECT_EQ(marks(wl), "oooo.o");
    group->setCurrentIndex(4);
    // Group 5 takes over the marks of group 4, which were just cleared, so it goes blank as well.
    button("cmdPermissionCopy")->click();
    EXPECT_EQ(marks(wl), "oooo..");
    group->setCurrentIndex(5);
    button("cmdPermissionSetAll")->click();
    EXPECT_EQ(marks(wl), "oooo.o");

    button("cmdOK")->click();
    const QString k = sensorIni("KS0001");
    // KS0001 starts at 251, which is 255 without group 2. Group 3 takes 8 and group 4 takes 16,
    // while group 1 was cleared and set again: 251 - 8 - 16 = 227.
    EXPECT_EQ(iniValue(k, "WebPermission"), "227");            // 0, 1, 5 and bits 6, 7
    EXPECT_EQ(iniValue(k, "WebDataTypePermission_1"), "229");  // 0, 2, 5 and bits 6, 7
    // Starts with groups 0 and 2, which is 5. The space key added group 1 (2) and the bulk button
    // group 5 (32): 5 + 2 + 32 = 39.
    EXPECT_EQ(iniValue(k, "WebDataTypePermission_2"), "39");   // 0, 1, 2, 5
    EXPECT_EQ(iniValue(k, "WebDataTypePermission_3"), "229");
    // Bits 0 to 8 make 511. Only group 4, bit 4 with the value 16, was cleared, and bit 8 came
    // through although the grid has no column for it.
    EXPECT_EQ(iniValue(sensorIni("WL0001"), "WebPermission"), QString::number(511 - 16));
    EXPECT_EQ(iniValue(sensorIni("SS0001"), "WebPermission"), "253");
}

TEST_F(WebOptionTest, WithNothingPublishedTheGridHasOneEmptyRowThatStoresNothing)
{
    gSensors.Item("SS0001")->setWebPermission(1, false);
    open();
    node("cTViewSensor", "DIR0001")->setCheckState(0, Qt::Unchecked);
    node("cTViewSensor", "SS0001")->setCheckState(0, Qt::Unchecked);   // its folder is off already
    button("optTab4")->click();
    auto *grid = c<QTableWidget>("cGridPermission");
    // With no sensor marked the grid still keeps one row, so the bulk buttons have something to
    // work on.
    ASSERT_EQ(grid->rowCount(), 1);
    button("cmdPermissionSetAll")->click();
    EXPECT_EQ(grid->item(0, 1)->text(), "○");
    button("cmdOK")->click();
    // The values from before the dialog: 255 without bit 1, and for KS0001 below 255 without bit
    // 2. The circles set in the empty row belong to no sensor.
    EXPECT_EQ(iniValue(sensorIni("SS0001"), "WebPermission"), "253");
    EXPECT_EQ(iniValue(sensorIni("KS0001"), "WebPermission"), "251");
}

// A file that cannot be written is told with its name, and the dialog stays
// open with the edits; once the file can be written, OK saves everything
// and closes. Cases: a folder standing where the user list goes, and a full
// disk under a sensor's settings file.
TEST_F(WebOptionTest, AFailedSaveIsToldWithTheFileAndKeepsTheDialogOpen)
{
    // Puts a small file system of its own under the sensor's folder, so that it can be filled
    // without touching the real disk.
    FullTmpfs disk(data.file("KS0001"));
    struct Case {
        const char *what;
        QString file;
        std::function<void()> block, unblock;
        QByteArray user;
    };
    const Case cases[] = {
        {"a folder in the way", data.file("user.config"),
         [&] {
             // The file has to go before a folder can take its name; with the folder there, the
             // list cannot be written under that name.
             QFile::remove(data.file("user.config"));
             QDir().mkdir(data.file("user.config"));
         },
         [&] { QDir().rmdir(data.file("user.config")); }, "ab"},
        {"a full disk", data.file("KS0001/sensor.ini"), [&] { disk.Fill(); }, [&] { disk.Free(); }, "cd"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.file.contains("KS0001") && !disk.mounted())
            continue;   // no right to mount here
        gLogDebug.Clear();
        open();
        c<QPlainTextEdit>("txtWebTitle")->setPlainText("changed");
        QTreeWidgetItem *ks = node("cTViewSensor", "KS0001");
        // Flips the current mark and does not set a fixed one, because the first round has already
        // stored its own. That way both rounds have a real change to save.
        ks->setCheckState(0, ks->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        button("optTab3")->click();
        // The two rounds use different names, since the user saved in the first is loaded again in
        // the second and would be refused as a duplicate.
        setText("txtUserName", QString::fromLatin1(k.user));
        setText("txtUserPass", "cd");
        button("cmdUserAdd")->click();
        // Comes after the edits, so that the dialog has loaded its files undisturbed and only the
        // saving fails.
        k.block();
        const QStringList told = clickAnswering("cmdOK", {Ok});
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first(), "一部の設定を保存できませんでした。\n「" + k.file + "」\n詳細ログを確認してください。");
        EXPECT_TRUE(dlg->isVisible()) << "the edits stay";
        EXPECT_EQ(c<QPlainTextEdit>("txtWebTitle")->toPlainText(), "changed");
        // Everything else was saved all the same.
        EXPECT_EQ(iniValue(data.readCp932("kelvara.ini"), "WebTitle"), "changed");
        k.unblock();
        // No answer is armed here: the second OK has to go through without a box.
        EXPECT_TRUE(clickAnswering("cmdOK", {}).isEmpty());
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(dlg->IsCancel());
        // The user added before the failure is still there to be saved, so the failed attempt did
        // not drop the change.
        EXPECT_TRUE(data.read("user.config").contains("<Name>" + k.user + "</Name>"));
        EXPECT_TRUE(data.readCp932("KS0001/sensor.ini").contains("WebPermission"));
        dlg.reset();
    }
}
