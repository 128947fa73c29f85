// The Options dialog driven through its controls, with real "kelvara.ini"
// and "graphmain.ini" in a temporary data folder and the autostart entry in
// a temporary configuration folder.

#include "mainwindow/widgets/frmOption.h"
#include "mainwindow/widgets/modFrmShowOption.h"

#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "FullTmpfs.h"
#include "TestDataDir.h"
#include "core/clsGraphMainHost.h"
#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/widgets/modFrmShow.h"
#include "customgraph/clsGraphItems.h"
#include "import/modRemovableVolumes.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "web/modWebSetting.h"
#include "QStringPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class FakeMain : public clsMainWindowHost
{
public:
    WindowState windowHostState() const override { return WindowState::Normal; }
    void setWindowHostState(WindowState) override {}
    qint32 hostLeft() const override { return 0; }
    qint32 hostTop() const override { return 0; }
    qint32 hostWidth() const override { return 0; }
    qint32 hostHeight() const override { return 0; }
    void hostMove(qint32, qint32, qint32, qint32) override {}
    qint32 splitVLeft() const override { return 0; }
    void setSplitVLeft(qint32) override {}
    void setViewListMenuChecked(const QString &) override {}
    QString myGetListViewMode() const override { return {}; }
    void mySetAutoMode(bool) override {}
    bool myGetAutoMode() const override { return false; }
    QString SelectedTreeItemTag() const override { return tag; }
    QString SelectedTreeItemKey() const override { return key; }
    qint16 TabSelectedIndex() const override { return 2; }
    // Only index 2 has a real caption, so asking with an index other than the one TabSelectedIndex
    // gives would put "?" into the stored tab name and fail the check on it.
    QString GetTabCaption(qint16 i) const override { return i == 2 ? "時間変位" : "?"; }
    QString tag, key;
};

class FakeGraphMain : public clsGraphMainHost
{
public:
    QString SelectedTreeItemTag() const override { return "ITEM_TVIEW_GRAPHITEM"; }
    QString SelectedTreeItemKey() const override { return "g0007"; }
};

// The dialog loads from and saves to globals and ini files, so SetUp points them at fresh
// temporary folders and restores the defaults, and TearDown unhooks whatever a test installed.
// GoogleTest builds a new fixture object per test, which gives each one its own folders.
class OptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedXdg = qgetenv("XDG_CONFIG_HOME");
        // The folder path ends with a separator, which chopped(1) removes before the path goes
        // into the variable.
        qputenv("XDG_CONFIG_HOME", config.path().chopped(1).toUtf8());
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gIniFile.setFileName(dir.file("kelvara.ini"));
        gLogDebug.Clear();
        // Has to follow setFileName, since it reads through gIniFile. TearDown does not reset the
        // option globals, so this call is also what clears values left by an earlier test, such as
        // 9999 backups or drive "Z".
        gReadIni();   // no file: the defaults
        // No card plugged in, whatever this machine has mounted.
        gSetRemovableVolumeSource([] { return QList<RemovableVolume>{}; });
        gRegisterTiltPipeStrainTypes();
        gFolders.setINIFILENAME("folder_list.ini");
        gCustomGraphFolders.setINIFILENAME("graphitem_folder_list.ini");
    }
    void TearDown() override
    {
        // A driver can still be waiting here: the web service test arms one for a notice that is
        // expected not to appear. Left armed, it could act on a dialog of the next test.
        gCancelModalDrivers();
        // The fake hosts are local variables of the test body and are already destroyed when
        // TearDown runs, so the global pointers to them must be cleared.
        gSetMainWindowHost(nullptr);
        gSetGraphMainHost(nullptr);
        gSetGraphMainFactory({});
        gSetRemovableVolumeSource({});
        gSetHelpOpener({});
        gSetHelpDir(QString());
        // Positions count from 1, so removing item 1 until the count reaches 0 empties the
        // collection. The two folder collections below are emptied the same way.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
        while (gCustomGraphFolders.Count() > 0)
            gCustomGraphFolders.Remove(1);
        gCustomGraphs.Clear();
        // The graph window made by the test's factory has no parent to delete it, so it is found
        // by its object name. topLevelWidgets() returns a list of its own, which makes deleting
        // inside the loop possible.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmGraphMain")
                delete w;
        gIniFile.setFileName(QString());
        clsIniFile::ClearCache();
        qputenv("XDG_CONFIG_HOME", m_savedXdg);
    }
    // Reads a key back as it stands on disk: clearing the cache first keeps a value that was only
    // held in memory from passing as saved. The "<missing>" default tells an absent key from one
    // stored with an empty value.
    QString ini(const QString &file, const QString &section, const QString &key) const
    {
        clsIniFile::ClearCache();
        clsIniFile f(dir.file(file));
        f.setSection(section);
        return f.ReadStr(key, "<missing>");
    }
    // Opens the dialog through its launcher, runs `act` on it and presses OK.
    bool runOk(const std::function<void(frmOption &)> &act)
    {
        // The driver is armed before gShowOption because that call does not return until the
        // dialog closes. The result is false after an OK that saved and true after a cancel, so
        // tests expect false from a successful runOk.
        gOnNextModal("frmOption", [act](QWidget *w) {
            auto *d = static_cast<frmOption *>(w);
            act(*d);
            child<QPushButton>(*d, "cmdOK")->click();
            // If OK was refused, the dialog is still open and the call would never return. Cancel
            // ends it, and the resulting true makes the caller's EXPECT_FALSE fail instead of
            // hanging the run.
            if (d->isVisible())
                child<QPushButton>(*d, "cmdCancel")->click();
        });
        return gShowOption();
    }

    // dir holds the data and ini files; config takes the autostart entry and also the folders that
    // stand in for mounted cards.
    TestDataDir dir;
    TestDataDir config;
    QByteArray m_savedXdg;
};

} // namespace

TEST_F(OptionTest, LoadsTheDefaultsInItsControlsAndTabOrder)
{
    frmOption dlg;
    EXPECT_EQ(dlg.windowTitle(), "環境設定");
    EXPECT_FALSE(dlg.IsCancel());
    auto *drive = child<QComboBox>(dlg, "cmbSdCardDrive");
    // With no removable volume reported, the list holds just the letters A: to Z:.
    ASSERT_EQ(drive->count(), 26);
    EXPECT_EQ(drive->itemText(0), "A:");
    EXPECT_EQ(drive->itemText(25), "Z:");
    // The list shows the letter with a colon, while SdCardDrive() returns it without one, which is
    // also the form stored in the ini file.
    EXPECT_EQ(drive->currentText(), "D:");
    EXPECT_EQ(dlg.SdCardDrive(), "D");
    for (const char *c : {"chkIsTaskTray", "chkIsGraphShowFirst", "chkIsBatuDisabled", "chkIsAutoUpdateCheck", "chkIsWebOutput"})
        EXPECT_FALSE(child<QCheckBox>(dlg, c)->isChecked()) << c;
    EXPECT_EQ(child<QLineEdit>(dlg, "txtSysBackNums")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(dlg, "txtSysBackDir")->text(), gSysBackDir);
    EXPECT_EQ(child<QLineEdit>(dlg, "txtDataDir")->text(), dir.path());
    EXPECT_EQ(child<QComboBox>(dlg, "cmbFrmMainMode")->currentText(), "前回終了時の画面を表示");
    EXPECT_EQ(dlg.FrmMainMode(), "LAST");
    EXPECT_EQ(dlg.FrmGraphMode(), "LAST");
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFrmMainDefault")->text(), "フォルダ：「登録センサ」");
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFrmGraphDefault")->text(), "フォルダ：「登録グラフ」");
    // In LAST mode the default view is not used, so its button and text field are disabled.
    // Switching to DEFAULT below enables them.
    EXPECT_FALSE(child<QPushButton>(dlg, "cmdFrmMainUseCur")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dlg, "txtFrmGraphDefault")->isEnabled());
    EXPECT_EQ(child<QPushButton>(dlg, "cmdRegistStartUp")->text(), "スタートアップへ登録する(&S)");

    // Both modes go to DEFAULT before the tab order is walked: Tab skips disabled widgets, and the
    // expected order includes both "use current" buttons.
    dlg.setFrmMainMode("DEFAULT");
    dlg.setFrmGraphMode("DEFAULT");
    dlg.setFrmGraphMode("OTHER");   // ignored
    EXPECT_EQ(dlg.FrmGraphMode(), "DEFAULT");
    EXPECT_TRUE(child<QPushButton>(dlg, "cmdFrmMainUseCur")->isEnabled());
    dlg.show();
    // Keyboard focus exists only in an active window, so without this wait focusWidget() could be
    // null in the loop.
    ASSERT_TRUE(gWaitActive(&dlg));
    const QStringList order = {"chkIsTaskTray", "chkIsGraphShowFirst", "chkIsBatuDisabled", "chkIsAutoUpdateCheck",
                               "cmbSdCardDrive", "chkIsWebOutput", "cmbFrmMainMode", "cmdFrmMainUseCur",
                               "cmbFrmGraphMode", "cmdFrmGraphUseCur", "txtSysBackDir", "txtSysBackNums",
                               "cmdRegistStartUp", "txtCompanyName", "cmdOK", "cmdCancel", "cmdHelp"};
    child<QWidget>(dlg, order[0])->setFocus();
    // Each pass checks the focused widget first and then presses Tab, so the 17 names are checked
    // with 16 moves between them; where the last Tab leads is not checked.
    for (const QString &name : order) {
        gProcessEvents(5);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        gKeyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    dlg.hide();
}

// Four rounds on the same settings: OK without changes, OK with changes, OK with the update check
// left on, and closing without OK. The stored date of the last check is the probe, with the zero
// date meaning that a check is due.
TEST_F(OptionTest, OkWritesTheOptionsAndMarksTheUpdateCheckDueOnlyWhenSwitchedOn)
{
    const QDateTime checked = *gMakeDateTime(2024, 5, 6, 7, 8);
    // A known date is stored first, so that both keeping it and resetting it can be seen.
    EXPECT_TRUE(gWriteLastBrisk(checked));
    EXPECT_FALSE(runOk([](frmOption &) {}));   // no change
    EXPECT_EQ(gReadLastBrisk(), checked);
    // OK writes the options even when nothing was changed, so the defaults now appear in a file
    // that did not exist before.
    EXPECT_EQ(ini("kelvara.ini", "オプション設定", "SysBackNums"), "1");
    EXPECT_EQ(ini("kelvara.ini", "オプション設定", "SdCardDrive"), "D");

    EXPECT_FALSE(runOk([](frmOption &d) {
        child<QCheckBox>(d, "chkIsAutoUpdateCheck")->click();
        child<QCheckBox>(d, "chkIsTaskTray")->click();
        // Index 25 is "Z:", which is stored as "Z".
        child<QComboBox>(d, "cmbSdCardDrive")->setCurrentIndex(25);
        child<QLineEdit>(d, "txtCompanyName")->setText("株式会社 斜面");
        child<QLineEdit>(d, "txtSysBackDir")->setText("");
        // 9999 is the highest number accepted; the next test shows 10000 being refused.
        child<QLineEdit>(d, "txtSysBackNums")->setText("9999");
    }));
    // Going from off to on replaces the date with the zero date, so the check becomes due at once.
    EXPECT_EQ(gReadLastBrisk(), gZeroDate());
    EXPECT_TRUE(gIsAutoUpdateCheck);
    EXPECT_TRUE(gIsTaskTray);
    EXPECT_EQ(gSdCardDrive, "Z");
    EXPECT_EQ(gCompanyName, "株式会社 斜面");
    EXPECT_EQ(gSysBackDir, "");
    EXPECT_EQ(gSysBackNums, 9999);
    EXPECT_EQ(ini("kelvara.ini", "オプション設定", "CompanyName"), "株式会社 斜面");
    EXPECT_EQ(ini("kelvara.ini", "オプション設定", "SdCardDrive"), "Z");

    EXPECT_TRUE(gWriteLastBrisk(checked));   // left on: not due again
    EXPECT_FALSE(runOk([](frmOption &) {}));
    EXPECT_EQ(gReadLastBrisk(), checked);

    // Cancel stores nothing.
    gOnNextModal("frmOption", [](QWidget *w) {
        // The option was saved as on, so this click switches the box off. gIsTaskTray still being
        // true afterwards shows that the click was discarded.
        child<QCheckBox>(*w, "chkIsTaskTray")->click();
        w->close();
    });
    EXPECT_TRUE(gShowOption());
    EXPECT_TRUE(gIsTaskTray);
}

// 0 and 10000 lie just outside the accepted 1 to 9999 and get the range message. An empty field is
// not a number and gets a different message.
TEST_F(OptionTest, NumberOfBackupsOutsideItsRangeIsRefused)
{
    struct Case { QString text; QString message; } refused[] = {
        {"0", "入力された数値が入力範囲を超えています。\n1～9999の範囲で入力してください。"},
        {"10000", "入力された数値が入力範囲を超えています。\n1～9999の範囲で入力してください。"},
        {"", "数値でない文字が入力されている項目があります。\n内容を確認してください。"},
    };
    for (const Case &c : refused) {
        frmOption dlg;
        // setText bypasses the filtering of typed keys that is tested at the end, so it is the
        // check made on OK that meets these values.
        child<QLineEdit>(dlg, "txtSysBackNums")->setText(c.text);
        // A second, valid change shows that a refusal stores nothing at all: neither the global
        // nor the ini key may change because of it.
        child<QCheckBox>(dlg, "chkIsTaskTray")->click();
        QString text;
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        dlg.cmdOK_Click();
        EXPECT_EQ(text, c.message) << c.text.toStdString();
        EXPECT_FALSE(gIsTaskTray);
        EXPECT_EQ(ini("kelvara.ini", "オプション設定", "IsTaskTray"), "<missing>");
    }
    frmOption dlg;
    auto *nums = child<QLineEdit>(dlg, "txtSysBackNums");
    nums->clear();
    // The letter and the minus sign are dropped while typing, so "1a-2" leaves "12".
    gKeyClicks(nums, "1a-2");   // only digits are typed
    EXPECT_EQ(nums->text(), "12");
}

// Covers the two ways into the mode: a click, which shows the notice, and loading a dialog with
// the option already on, which applies the same forced values silently.
TEST_F(OptionTest, WebServiceModeForcesTwoOptionsAndShowsItsNoticeOnlyWhenClicked)
{
    QString notice;
    int notices = 0;
    {
        frmOption dlg;
        gOnNextModal("frmMsgBox", [&](QWidget *w) {
            ++notices;
            notice = w->findChild<QLabel *>("lblMsg")->text();
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
        // Switched on first so that being forced off is visible. The other forced option starts
        // off and is forced on.
        child<QCheckBox>(dlg, "chkIsAutoUpdateCheck")->setChecked(true);
        child<QCheckBox>(dlg, "chkIsWebOutput")->click();
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(notice.startsWith("「Tavelモードで使用する」がONに設定されました。\n\n"));
        EXPECT_TRUE(notice.endsWith("◆「起動時に最新バージョンの有無を確認」はOFFに設定されます"));
        EXPECT_TRUE(dlg.IsBatuDisabled());
        EXPECT_FALSE(dlg.IsAutoUpdateCheck());
        for (const char *c : {"chkIsBatuDisabled", "chkIsAutoUpdateCheck", "txtSysBackDir"})
            EXPECT_FALSE(child<QWidget>(dlg, c)->isEnabled()) << c;
        // Off again: enabled, the forced values stay.
        child<QCheckBox>(dlg, "chkIsWebOutput")->click();
        EXPECT_TRUE(child<QWidget>(dlg, "chkIsBatuDisabled")->isEnabled());
        EXPECT_TRUE(dlg.IsBatuDisabled());
        // Still 1, so switching the mode off shows no notice.
        EXPECT_EQ(notices, 1);
    }
    // Set before the dialog is built, since it takes its values from the globals. The update check
    // is on here as well, to show that loading also forces it off.
    gIsWebOutput = true;
    gIsAutoUpdateCheck = true;
    gOnNextModal("frmMsgBox", [&](QWidget *w) {
        ++notices;
        static_cast<clsModalDialog *>(w)->cmdOK_Click();
    }, 300);
    frmOption dlg;
    // Lets events run for a while so that a delayed notice would reach the driver and raise the
    // count to 2.
    gProcessEvents(400);
    EXPECT_EQ(notices, 1);   // none at load
    EXPECT_TRUE(dlg.IsWebOutput());
    EXPECT_TRUE(dlg.IsBatuDisabled());
    EXPECT_FALSE(dlg.IsAutoUpdateCheck());
    EXPECT_FALSE(child<QWidget>(dlg, "txtSysBackDir")->isEnabled());
}

TEST_F(OptionTest, DriveLetterShownAndStored)
{
    // The global holds the bare letter "F", and the dialog selects the matching "F:" entry when it
    // is built.
    gSdCardDrive = "F";
    frmOption dlg;
    EXPECT_EQ(child<QComboBox>(dlg, "cmbSdCardDrive")->currentText(), "F:");
    dlg.setSdCardDrive("Z");
    EXPECT_EQ(dlg.SdCardDrive(), "Z");
    dlg.setSdCardDrive("5");   // not a capital letter: kept
    EXPECT_EQ(dlg.SdCardDrive(), "Z");
}

// A stored default view is shown by the name of its item. Once that item no longer exists, the
// dialog shows the root folder instead, and OK writes that fallback to the file.
TEST_F(OptionTest, FirstViewDefaultsShowTheirItemsAndFallBackToTheRoot)
{
    clsSensor *s = gSensors.Add(2, "DIR0001", "KS0001");
    ASSERT_TRUE(s);
    s->setName("B-1");
    FirstViewSetting main;
    // Reading first fills the whole structure, so fields not set below are written back as they
    // were read.
    gReadFirstView(main);
    main.FirstViewMode = "DEFAULT";
    main.DefaultItemType = "ITEM_TVIEW_SENSOR";
    main.DefaultItemID = "KS0001";
    main.DefaultTabName = "測定値";
    EXPECT_TRUE(gWriteFirstView_Default(main));
    // The graph window's default is looked up among the custom graph folders and kept in
    // graphmain.ini, separate from the main window's folders and kelvara.ini.
    gCustomGraphFolders.Add("DIR0002")->setName("斜面グラフ");
    FirstViewSetting graph;
    gGraphMain_ReadFirstView(graph);
    graph.FirstViewMode = "DEFAULT";
    graph.DefaultItemType = "ITEM_TVIEW_FOLDER";
    graph.DefaultItemID = "DIR0002";
    EXPECT_TRUE(gGraphMain_WriteFirstView_Default(graph));
    {
        frmOption dlg;
        EXPECT_EQ(dlg.FrmMainMode(), "DEFAULT");
        // For a sensor the text joins its name with type and the stored tab name. The graph
        // default below is a folder and shows only the folder name.
        EXPECT_EQ(child<QLineEdit>(dlg, "txtFrmMainDefault")->text(),
                  "センサ：「" + s->NameWithType() + "」　－　「測定値」");
        EXPECT_TRUE(child<QLineEdit>(dlg, "txtFrmMainDefault")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(dlg, "txtFrmGraphDefault")->text(), "フォルダ：「斜面グラフ」");
    }
    // Removes the sensor that the stored default still points to by its ID.
    gSensors.Remove("KS0001");
    EXPECT_FALSE(runOk([](frmOption &d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtFrmMainDefault")->text(), "フォルダ：「登録センサ」");
    }));
    // Only the item falls back: the mode stays DEFAULT, and the graph window's default, whose
    // folder still exists, is left as it was.
    EXPECT_EQ(ini("kelvara.ini", "起動時画面", "DefaultItemType"), "ITEM_TVIEW_ROOT");
    EXPECT_EQ(ini("kelvara.ini", "起動時画面", "FirstViewMode"), "DEFAULT");
    EXPECT_EQ(ini("graphmain.ini", "起動時画面", "DefaultItemID"), "DIR0002");
}

TEST_F(OptionTest, CurrentViewsBecomeTheDefaults)
{
    // The host supplies only the key DIR0003, so the folder has to be in gFolders for the dialog
    // to show its name.
    gFolders.Add("DIR0003")->setName("北斜面");
    FakeMain host;
    host.tag = "ITEM_TVIEW_FOLDER";
    host.key = "DIR0003";
    gSetMainWindowHost(&host);
    frmOption dlg;
    // Needed before the clicks, because click() does nothing on a disabled button.
    dlg.setFrmMainMode("DEFAULT");
    dlg.setFrmGraphMode("DEFAULT");
    child<QPushButton>(dlg, "cmdFrmMainUseCur")->click();
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFrmMainDefault")->text(), "フォルダ：「北斜面」");
    EXPECT_EQ(dlg.MainFirstView().DefaultItemID, "DIR0003");
    // The tab's caption and its index 2 are both taken from FakeMain.
    EXPECT_EQ(dlg.MainFirstView().DefaultTabName, "時間変位");
    EXPECT_EQ(dlg.MainFirstView().DefaultTabIndex, 2);

    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    // No graph window is open yet, so the button answers with a message and the graph default
    // stays at the root.
    child<QPushButton>(dlg, "cmdFrmGraphUseCur")->click();
    EXPECT_EQ(text, "カスタムグラフ管理画面が表示されていません。\nこの操作はカスタムグラフ管理画面を表示してから行ってください。");
    EXPECT_EQ(dlg.GraphFirstView().DefaultItemType, "ITEM_TVIEW_ROOT");

    gCustomGraphs.Add("DIR0002", "g0007")->setName("全体");
    FakeGraphMain graphHost;
    gSetGraphMainHost(&graphHost);
    // A plain widget is enough to stand for the graph window. Its object name matters, since
    // TearDown finds and deletes it by that name.
    gSetGraphMainFactory([] {
        auto *w = new QWidget(nullptr, Qt::Window);
        w->setObjectName("frmGraphMain");
        return w;
    });
    gShowGraphMain();
    child<QPushButton>(dlg, "cmdFrmGraphUseCur")->click();
    EXPECT_EQ(child<QLineEdit>(dlg, "txtFrmGraphDefault")->text(), "グラフ：「全体」");
    EXPECT_EQ(dlg.GraphFirstView().DefaultItemID, "g0007");
}

// Registration acts at once and does not wait for OK. Answering No writes nothing, while an entry
// written after Yes outlives cancelling the dialog.
TEST_F(OptionTest, StartUpRegistrationWritesTheEntryAtOnceAndHelpOpensItsPage)
{
    // The entry is named after the running program without its extension, so a program "abc" gets
    // autostart/abc.desktop.
    const QString entry = config.file("autostart/") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".desktop";
    QString text;
    {
        frmOption dlg;
        gAnswerNextPlainBox(QMessageBox::No, &text);
        child<QPushButton>(dlg, "cmdRegistStartUp")->click();
        EXPECT_TRUE(text.endsWith("\nスタートアップに登録するとWindows起動時に自動的にソフトが立ち上がります。"));
        EXPECT_FALSE(QFile::exists(entry));
    }
    gOnNextModal("frmOption", [&](QWidget *w) {
        // Two boxes follow each other and are answered in this order: the question with Yes, then
        // the confirmation, whose text is kept for the check below.
        gAnswerNextPlainBox(QMessageBox::Yes);
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        child<QPushButton>(*w, "cmdRegistStartUp")->click();
        child<QPushButton>(*w, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowOption());
    EXPECT_EQ(text, "スタートアップへ登録しました！");
    ASSERT_TRUE(QFile::exists(entry));   // kept after Cancel
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The path stands in double quotes so that a program folder with spaces in its name still
    // works in the Exec line.
    EXPECT_TRUE(f.readAll().contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));

    dir.write("help/1130300.html", "x");
    gSetHelpDir(dir.file("help/"));
    QString opened;
    // The opener only records the file name of the page, so the test starts no browser.
    gSetHelpOpener([&opened](const QUrl &url) { opened = url.fileName(); });
    frmOption dlg;
    child<QPushButton>(dlg, "cmdHelp")->click();
    EXPECT_EQ(opened, "1130300.html");
}

// The option can hold either a drive letter or a volume's mount point. The same setting is
// followed through a mounted card, a removed card and back to a letter.
TEST_F(OptionTest, OffersTheMountedRemovableVolumesByLabelAndKeepsOneNotPluggedIn)
{
    // Two folders stand in for cards that the desktop mounted.
    const QString logger = config.file("media/kelvara/LOGGER01/");
    const QString other = config.file("media/kelvara/3F2A-11C0/");
    gSetRemovableVolumeSource([&] {
        return QList<RemovableVolume>{{"LOGGER01", logger}, {"3F2A-11C0", other}};
    });
    {
        frmOption dlg;
        auto *drive = child<QComboBox>(dlg, "cmbSdCardDrive");
        // 26 letters plus 2 volumes. The letters keep their indexes, so D: is still at 3, and the
        // volumes follow in label order although the source names LOGGER01 first.
        ASSERT_EQ(drive->count(), 28);
        EXPECT_EQ(drive->itemText(3), "D:");
        EXPECT_EQ(drive->itemText(26), "3F2A-11C0");
        EXPECT_EQ(drive->itemText(27), "LOGGER01");
        // The entry shows only the label, so the tooltip carries the full mount point.
        EXPECT_EQ(drive->itemData(27, Qt::ToolTipRole).toString(), logger);
        EXPECT_EQ(dlg.SdCardDrive(), "D");
    }

    // Chosen by its label, the volume's mount point is stored and chosen again.
    EXPECT_FALSE(runOk([](frmOption &d) {
        auto *drive = child<QComboBox>(d, "cmbSdCardDrive");
        drive->setCurrentIndex(drive->findText("LOGGER01"));
    }));
    EXPECT_EQ(gSdCardDrive, logger);
    EXPECT_EQ(ini("kelvara.ini", "オプション設定", "SdCardDrive"), logger);
    QString shown;
    EXPECT_FALSE(runOk([&](frmOption &d) { shown = child<QComboBox>(d, "cmbSdCardDrive")->currentText(); }));
    EXPECT_EQ(shown, "LOGGER01");

    // With the card pulled out it stays the choice, marked as such.
    gSetRemovableVolumeSource([] { return QList<RemovableVolume>{}; });
    EXPECT_FALSE(runOk([&](frmOption &d) { shown = child<QComboBox>(d, "cmbSdCardDrive")->currentText(); }));
    // The source no longer reports the volume, yet its label is still shown, with a suffix saying
    // it is not connected. Pressing OK in this state keeps the stored mount point.
    EXPECT_EQ(shown, "LOGGER01（未接続）");
    EXPECT_EQ(gSdCardDrive, logger);

    // A letter of an older settings file is still a letter.
    EXPECT_FALSE(runOk([](frmOption &d) { d.setSdCardDrive("E"); }));
    EXPECT_EQ(ini("kelvara.ini", "オプション設定", "SdCardDrive"), "E");
}

// A settings file that cannot be written is told with its name, and the
// dialog stays open with what was typed; once the file can be written, OK
// saves it and closes. Cases: a folder standing where the file goes, and a
// full disk (a tmpfs of its own as the data folder).
TEST_F(OptionTest, AFailedSaveIsToldWithTheFileAndKeepsTheDialogOpen)
{
    FullTmpfs disk;
    struct Case {
        const char *what;
        bool fullDisk;
    };
    for (const Case &k : {Case{"a folder in the way", false}, Case{"a full disk", true}}) {
        SCOPED_TRACE(k.what);
        // Only the full disk case depends on the mount; the folder case runs everywhere.
        if (k.fullDisk && !disk.mounted())
            continue;   // no right to mount here
        const QString folder = k.fullDisk ? disk.path() : dir.path();
        // The second round uses another folder, so the cache, the data folder and the ini file
        // name all have to change together.
        clsIniFile::ClearCache();
        gSetDataDir(folder);
        gIniFile.setFileName(folder + "kelvara.ini");
        const QString file = gIniFile.FileName();
        // A folder with the ini file's own name makes opening that file for writing fail. This
        // works only while the file does not exist yet, which holds here because nothing has been
        // saved before the first OK.
        const auto block = [&] { k.fullDisk ? disk.Fill() : void(QDir().mkdir(file)); };
        const auto unblock = [&] { k.fullDisk ? disk.Free() : void(QDir().rmdir(file)); };
        QString told;
        bool openAfterFailure = false, typedKept = false, closedAfterFix = false;
        gOnNextModal("frmOption", [&](QWidget *w) {
            auto *d = static_cast<frmOption *>(w);
            child<QLineEdit>(*d, "txtCompanyName")->setText("株式会社 斜面");
            // Blocked only once the dialog is open, so that loading is not affected and the
            // failure comes from saving.
            block();
            gAnswerNextPlainBox(QMessageBox::Ok, &told);
            child<QPushButton>(*d, "cmdOK")->click();
            // The states are recorded in flags here, while the dialog exists, and checked after
            // gShowOption has returned.
            openAfterFailure = d->isVisible();
            typedKept = child<QLineEdit>(*d, "txtCompanyName")->text() == "株式会社 斜面";
            unblock();
            // The same dialog is used again without retyping, so this save depends on the typed
            // name having been kept.
            child<QPushButton>(*d, "cmdOK")->click();
            closedAfterFix = !d->isVisible();
            if (d->isVisible())
                child<QPushButton>(*d, "cmdCancel")->click();
        });
        // False although the first attempt failed, because the second OK saved and closed the
        // dialog.
        EXPECT_FALSE(gShowOption());
        EXPECT_TRUE(told.startsWith("一部の設定を保存できませんでした。\n「" + file + "」\n")) << told.toStdString();
        EXPECT_TRUE(told.endsWith("\n詳細ログを確認してください。")) << told.toStdString();
        EXPECT_TRUE(openAfterFailure);
        EXPECT_TRUE(typedKept);
        EXPECT_TRUE(closedAfterFix);
        // Clearing the cache makes the last check read the file itself, which shows that the
        // second OK reached the disk.
        clsIniFile::ClearCache();
        clsIniFile f(file);
        f.setSection("オプション設定");
        EXPECT_EQ(f.ReadStr("CompanyName", "<missing>"), "株式会社 斜面");
    }
}
