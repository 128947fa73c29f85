/*
 * Drives the real main window through its start, the building of its tree, automatic cycles, the
 * tray and its closes, and checks the widgets, the globals and the files left in the data folder.
 * The fixture builds that folder through the sensor register, and a test writes its ini file
 * before load(), because Form_Load reads it. Cycle tests then replace steps of AutoChain() by
 * lambdas and start the chain with cTimer_Timer() or myAutoExecNow(). Registers, logs and mode
 * flags are shared by the whole process, so TearDown resets them and a test that loads repeatedly
 * empties the registers between loads. A message box blocks its caller, so its answer is armed
 * beforehand.
 */
#include "mainwindow/widgets/frmMain.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modDateText.h"
#include "core/clsIniFile.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainWidgets.h"
#include "alarm/modInfoBar.h"
#include "mainwindow/clsSingleInstance.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modStartUp.h"
#include "mainwindow/modSysBack.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "web/modWebSetting.h"

#include "ModalDriver.h"
#include "DataFolderCopy.h"
#include "ScratchUserDirs.h"
#include "ScratchDataFolder.h"
#include "TestDataDir.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QAbstractItemView>
#include <QTreeWidget>
#include <QCloseEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <future>

namespace {

// A close the way a window manager sends it (the close box, its Close,
// Alt+F4): a spontaneous close event at the window's platform window.
// Answers whether the window took it.
bool mySendWindowManagerClose(QWidget *w)
{
    QCloseEvent ev;
    // QWidget::close() makes an event without this flag, and the flag is how a receiver tells the
    // two kinds of close apart. QEvent has no public setter for it, hence the helper from Qt Test.
    QSpontaneKeyEvent::setSpontaneous(&ev);
    // windowHandle() is null until the widget has a native window, so the window must have been
    // shown first, as load() does after a successful start.
    QCoreApplication::instance()->notify(w->windowHandle(), &ev);
    return ev.isAccepted();
}

// Reads the file through a log object of its own, so the global logs stay as they are. The first
// two tab-separated fields of each line are dropped and the rest is kept with its tabs: "a, b, c,
// d" in four fields gives "c, d" with the tab between them.
QStringList myLogTexts(const QString &path)
{
    clsLogs log;
    log.setFileName(path);
    log.LoadFromFile();
    QStringList out;
    // Log lines count from 1, so the loop includes Count() itself.
    for (qint32 i = 1; i <= log.Count(); ++i)
        out << log.Line(i).section(QLatin1Char('\t'), 2);
    return out;
}

// A data folder with one folder holding a tilt meter and a pipe strain
// gauge, and a tilt meter whose folder is not in the list. Built through
// the register in a scratch folder, then copied, so the registers in
// memory start empty.
class MainWindowTest : public ::testing::Test
{
protected:
    // Sensors are added and saved through the register, and their IDs are kept as strings because
    // the pointers are of no use once the registers are emptied. The ini file and the stored data
    // folder are written last, on the published copy that the tests load.
    void SetUp() override
    {
        TestDataDir scratch;
        folderId = gStartScratchDataFolder(scratch, config, runtime, cache, prog);
        clsSensor *ks = gSensors.Add(2, folderId, QString());
        ks->setName(QStringLiteral("孔1"));
        ks->SaveSensorParameter();
        ksId = ks->SensorID();
        {
            // One reading an hour: h = 0 gives 2024/01/01 00:00 and h = 99 gives 2024/01/05 03:00
            // (99 / 24 = 4, remainder 3). The 100 rows are the count the grid test expects. The
            // enclosing block closes the file, and so flushes it, before the folder is published.
            QFile rows(ks->FileNameData());
            rows.open(QIODevice::WriteOnly);
            for (int h = 0; h < 100; ++h)
                rows.write(QStringLiteral("2024/01/%1 %2:00,1.5,2.5,3.5\r\n")
                               .arg(1 + h / 24, 2, 10, QLatin1Char('0'))
                               .arg(h % 24, 2, 10, QLatin1Char('0'))
                               .toLatin1());
        }
        clsSensor *ph = gSensors.Add(1, folderId, QString());
        ph->setName(QStringLiteral("管1"));
        ph->SaveSensorParameter();
        // DIR0999 is not a listed folder. The start test expects this sensor directly under the
        // root and one "FolderID not found" line in the debug log.
        clsSensor *stray = gSensors.Add(2, QStringLiteral("DIR0999"), QString());
        stray->setName(QStringLiteral("迷子"));
        stray->SaveSensorParameter();
        strayId = stray->SensorID();
        gPublishScratchDataFolder(scratch, data);

        data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nSysBackDir=%1\r\nSysBackNums=2\r\n")
                                           .arg(back.path()));
        gSysBackDir.clear();
        storeDataDir(data.path());
        gIsStartupError = false;
        gIsDataDirChange = false;
        gLogNormal.Clear();
        gLogDebug.Clear();
        gLogAlarm.Clear();
    }

    // The armed answers go first, so none can act on a box of a later test, and the window goes
    // before the registers it shows are emptied. The loop closes what else is open, such as the
    // log window that an error in a cycle brings up. Clearing the file names detaches the global
    // logs and ini file from this test's folder.
    void TearDown() override
    {
        gCancelModalDrivers();
        form.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        gEmptyRegisters();
        gAlarm.setIsUseAlarm(false);
        gAlarm.AlarmStatus().Init();
        gSetProgramDir(QString());
        gSetSysBackTempDir(QString());
        gIsStartupError = false;
        gIsWebOutput = false;
        gIsBatuDisabled = false;
        gIniFile.setFileName(QString());
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        gLogAlarm.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // Qt builds per-application paths from the organisation and application names, so they are set
    // before the write. A failed ASSERT_TRUE returns from this helper only; the caller goes on.
    void storeDataDir(const QString &dir)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
        ASSERT_TRUE(gWriteDataDir(dir));
    }

    // Returns what Form_Load answered. After a failed start the window is not shown, but form
    // still holds it, so a test can close it and check what that writes.
    bool load(const QString &commandLine = QString())
    {
        // The new window is constructed before the assignment destroys the old one. A test that
        // loads again therefore calls form.reset() first, or two main windows would exist for a
        // moment.
        form = std::make_unique<frmMain>();
        const bool ok = form->Form_Load(commandLine);
        if (ok) {
            form->show();
            gProcessEvents(150);   // the start-up timer builds the right pane
        }
        return ok;
    }

    template <class T>
    T *child(const char *name) const
    {
        // The leading :: picks the free function of the test helpers. Without it the name would
        // find this member, which takes no window argument.
        return ::child<T>(*form, name);
    }

    // Walks the whole tree, children included, and compares the key held in Qt::UserRole: a folder
    // ID, a sensor ID or KEY_ROOT. Gives nullptr when no node has the key, so callers check the
    // result before they rely on it.
    QTreeWidgetItem *node(const QString &key) const
    {
        auto *tree = child<QTreeWidget>("cTView");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }

    TestDataDir config, runtime, cache, prog, data, back;
    QString folderId, ksId, strayId;
    std::unique_ptr<frmMain> form;
};

} // namespace

TEST_F(MainWindowTest, StartShowsTheRegisterAndUnloadSavesInOrder)
{
    // 500 twips is below the smallest left pane of 1500. The first layout raises it and the unload
    // stores the raised value, which the last check of this test reads back.
    data.writeCp932("kelvara.ini", QStringLiteral("[ウィンドウ設定]\r\nSplitVLeft=500\r\n"));
    ASSERT_TRUE(load());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvara Ver ") + gGetAppVersion());
    EXPECT_FALSE(child<QMenu>("mnuPrivate")->menuAction()->isVisible());
    EXPECT_EQ(data.read("version.txt"), gGetAppVersion().toLatin1() + "\r\n");

    // Root, folder with its two sensors, and the stray sensor under the root.
    QTreeWidgetItem *root = node(QStringLiteral("KEY_ROOT"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("登録センサ"));
    EXPECT_EQ(root->data(0, Qt::UserRole + 1).toString(), QStringLiteral("ITEM_TVIEW_ROOT"));
    QTreeWidgetItem *folder = node(folderId);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->parent(), root);
    EXPECT_EQ(folder->childCount(), 2);
    EXPECT_EQ(node(ksId)->text(0), QStringLiteral("孔内傾斜計：孔1"));
    EXPECT_EQ(node(strayId)->parent(), root);
    EXPECT_EQ(child<QTreeWidget>("cTView")->currentItem(), root);
    EXPECT_EQ(child<QAbstractItemView>("cLView")->model()->rowCount(), 3);
    EXPECT_FALSE(child<QFrame>("picInfoBar")->isVisible());
    EXPECT_EQ(child<QLabel>("KEY_MODE")->text(), QString());

    // With the root selected the menus offer neither an import nor properties.
    emit child<QMenu>("mnuFile")->aboutToShow();
    emit child<QMenu>("mnuItem")->aboutToShow();
    EXPECT_FALSE(child<QAction>("mnuFileImportSDCard")->isEnabled());
    EXPECT_FALSE(child<QAction>("mnuItemProperty")->isEnabled());
    EXPECT_TRUE(child<QAction>("mnuFileExit")->isEnabled());

    // A sensor shows its readings in the grid.
    auto *tree = child<QTreeWidget>("cTView");
    // setCurrentItem() does not emit itemClicked, so the signal is sent by hand to act as the
    // user's click.
    tree->setCurrentItem(node(ksId));
    emit tree->itemClicked(node(ksId), 0);
    EXPECT_TRUE(child<QWidget>("cFGrid")->isVisible());
    EXPECT_FALSE(child<QWidget>("cLView")->isVisible());
    EXPECT_EQ(form->FgMain().DataRows(), 100);
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_FALSE(child<QWidget>("picProgMsg")->isVisible());
    gIsDataDirChange = true;   // a confirmed change of the data folder
    // With no operation running the unload happens inside close(), so the checks below need no
    // event processing before them.
    form->close();
    EXPECT_EQ(gReadDataDir(), QString()) << "the next start asks for the folder";
    EXPECT_TRUE(form->myIsUnloaded());

    const QStringList debug = myLogTexts(data.file("log_debug.txt"));
    ASSERT_FALSE(debug.isEmpty());
    EXPECT_TRUE(debug.first().startsWith(QStringLiteral("AppStart-Ver") + gGetAppVersion()));
    EXPECT_EQ(debug.last(), QStringLiteral("AppEnd"));
    EXPECT_TRUE(debug.filter(QStringLiteral("FolderID not found = DIR0999")).size() == 1);
    // The cache is dropped so that the values below come from the file the unload wrote and not
    // from what was read earlier in the process.
    clsIniFile::ClearCache();
    clsIniFile ini(data.file("kelvara.ini"));
    ini.setSection(QStringLiteral("起動時画面"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("LastItemType"), QString()), QStringLiteral("ITEM_TVIEW_SENSOR"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("LastItemID"), QString()), ksId);
    ini.setSection(QStringLiteral("ウィンドウ設定"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("SplitVLeft"), QString()), QStringLiteral("1500")) << "raised at the first layout";
}

// Every node's texts, colour and images as the tree was built are those a
// refresh of the same registers sets (in auto mode too, where a sensor that
// imports shows another image).
TEST_F(MainWindowTest, BuiltTreeShowsWhatARefreshShows)
{
    ASSERT_TRUE(load());
    clsSensor *ks = gSensors.Item(ksId);
    // The colour keeps red in its low byte: 0x0000FF appears on the node as QColor(255, 0, 0), as
    // checked below.
    ks->setNameColor(0x0000FF);
    ks->setIsAutoImport(true);
    gFolders.Item(folderId)->setName(QStringLiteral("斜面A"));
    auto *tree = child<QTreeWidget>("cTView");
    // Makes one string per node from its texts, data roles, text colour, icon and expanded state,
    // so two states of the tree compare as string lists. Icons have no comparison of their own;
    // the colour of the middle pixel at 16 by 16 represents the image.
    const auto shown = [&] {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QTreeWidgetItem *n = *it;
            out << n->text(0) + u'|' + n->data(0, Qt::UserRole).toString() + u'|'
                       + n->data(0, Qt::UserRole + 1).toString() + u'|' + n->data(0, Qt::UserRole + 2).toString()
                       + u'|' + n->foreground(0).color().name() + u'|'
                       + QString::number(n->icon(0).pixmap(16, 16).toImage().pixel(8, 8), 16) + u'|'
                       + QString::number(n->isExpanded());
        }
        return out;
    };
    // The mode is set before the tree is built, since it decides the image of a sensor that
    // imports. The names and the colour are also checked against fixed values, because two equal
    // lists alone would not show that the changed sensor and folder were picked up.
    for (const bool autoMode : {false, true}) {
        form->mySetAutoMode(autoMode);
        form->myBuildSensorTree();
        const QStringList built = shown();
        // Five nodes: the root, the folder, its two sensors and the stray sensor.
        ASSERT_EQ(built.size(), 5);
        EXPECT_EQ(node(ksId)->text(0), QStringLiteral("孔内傾斜計：孔1"));
        EXPECT_EQ(node(ksId)->foreground(0).color(), QColor(255, 0, 0));
        EXPECT_EQ(node(folderId)->text(0), QStringLiteral("斜面A"));
        form->myRefreshSensorTree();
        EXPECT_EQ(shown(), built) << "auto mode " << autoMode;
    }
    form->mySetAutoMode(false);
}

// A stored default item that exists is selected at the start and its tab index goes to the sensor;
// KS9999 is in no register, so the selection falls back to the root.
TEST_F(MainWindowTest, DefaultFirstViewSelectsItsNodeOrTheRoot)
{
    const struct
    {
        QString id;
        bool found;
    } cases[] = {{ksId, true}, {QStringLiteral("KS9999"), false}};
    for (const auto &c : cases) {
        data.writeCp932("kelvara.ini", QStringLiteral("[起動時画面]\r\nFirstViewMode=DEFAULT\r\nDefaultItemType=ITEM_TVIEW_SENSOR\r\n"
                                                      "DefaultItemID=%1\r\nDefaultTabIndex=2\r\n")
                                           .arg(c.id));
        // The file was written behind the ini cache, so the cache is cleared before Form_Load
        // reads it.
        clsIniFile::ClearCache();
        ASSERT_TRUE(load());
        QTreeWidgetItem *cur = child<QTreeWidget>("cTView")->currentItem();
        ASSERT_NE(cur, nullptr);
        EXPECT_EQ(cur->data(0, Qt::UserRole).toString(), c.found ? c.id : QStringLiteral("KEY_ROOT"));
        if (c.found) {
            EXPECT_EQ(gSensors.Item(ksId)->LastTabIndex(), 2);
        }
        form->close();
        form.reset();
        // The registers outlive the window. They are emptied here so that the next load does not
        // add to the sensors and folders of this pass.
        gEmptyRegisters();
    }
}

TEST_F(MainWindowTest, FailedStartShowsWhyAndWritesNothingButTheLogs)
{
    data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nSysBackNums=abc\r\n"));
    // Taken before the start, so that the comparison after the close shows that neither the failed
    // start nor the close saved settings over a file that could not be read.
    const QByteArray before = data.read("kelvara.ini");
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    EXPECT_FALSE(load());
    EXPECT_EQ(text, QStringLiteral("設定ファイルが正常に読み込めませんでした。\n起動を中断します。"));
    EXPECT_TRUE(gIsStartupError);
    form->close();
    form.reset();
    EXPECT_EQ(data.read("kelvara.ini"), before);
    EXPECT_TRUE(QFile::exists(data.file("log_debug.txt")));
    const QStringList debug = myLogTexts(data.file("log_debug.txt"));
    EXPECT_TRUE(debug.filter(QStringLiteral("AppEnd")).isEmpty());
}

// The stored data folder does not exist, so the start opens the folder dialog, which the test
// cancels. The start-up file must keep its bytes, and neither the version file nor the debug log
// may appear.
TEST_F(MainWindowTest, CancelledDataFolderDialogEndsWithoutAFile)
{
    storeDataDir(data.file("gone/"));
    QFile f(gGetStartupIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    f.close();
    // The handler is registered before load(), because the dialog runs inside Form_Load and would
    // otherwise wait for a user.
    gOnNextModal(QStringLiteral("frmOptionDataDir"), [](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_FALSE(load());
    form->close();
    form.reset();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored);
    EXPECT_FALSE(QFile::exists(data.file("version.txt")));
    EXPECT_FALSE(QFile::exists(data.file("log_debug.txt")));
}

TEST_F(MainWindowTest, SecondStartBringsTheFirstBackOrIsTold)
{
    ASSERT_TRUE(load());
    form->showMinimized();
    gProcessEvents(50);
    // The second start runs in another thread because the first window answers it from this
    // thread's event loop. A direct call would block the loop it waits for. The loop below polls
    // the result for 5 ms at a time and handles events in between.
    auto later = std::async(std::launch::async, [] {
        return clsSingleInstance(gGetAppVersion(), false).Start();
    });
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(later.get(), clsSingleInstance::Result::Activated);
    gProcessEvents(50);
    EXPECT_FALSE(form->isMinimized());

    // A start in another debug state finds nobody to answer.
    frmMain second;
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text, 10000);
    EXPECT_FALSE(second.Form_Load(QStringLiteral("/d")));
    EXPECT_EQ(text, QStringLiteral("このアプリケーションは既に起動されています。"));
    // The refused start sets this process-wide flag while the first window is still running, so it
    // is put back here.
    gIsStartupError = false;
}

TEST_F(MainWindowTest, AutomaticCycleRunsTheChainInOrderAndMakesABackup)
{
    data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nSysBackDir=%1\r\nSysBackNums=2\r\n").arg(back.path()));
    gSetSysBackTempDir(cache.file("sysback"));
    ASSERT_TRUE(load());
    QStringList calls;
    bool due = false;
    // The steps are replaced after load() and hold references to locals of this test, so no cycle
    // may run once the body has returned. The backup step is wrapped and not replaced: it records
    // its call and then makes the real zip in the backup folder.
    clsAutoChain &c = form->AutoChain();
    c.CheckUpdate = [&](bool b) {
        calls << QStringLiteral("check %1").arg(b);
        return due;
    };
    c.ImportExec = [&] {
        calls << "import";
        EXPECT_TRUE(form->myIsActiveMode());
        // An error line in the normal log, written during the import, is what makes the cycle open
        // the log window, checked further down.
        gLogNormal.Add(1, QStringLiteral("ロガーファイルが読めません"));
    };
    c.IsNewDataImported = [] { return true; };
    c.AnalyzeAlarms = [&] { calls << "alarms"; };
    c.WriteAutoOption = [&] {
        calls << "auto option";
        return true;
    };
    c.ExecWebOutput = [&] { calls << "web"; };
    c.FinishAlarmPass = [&] { calls << "finish"; };
    auto realBackup = c.SysBackAuto;
    c.SysBackAuto = [&] {
        calls << "backup";
        realBackup();
    };

    // Nothing new, active mode and edit mode: the tick does nothing.
    form->cTimer_Timer();
    form->mySetActiveMode(true);
    form->cTimer_Timer();
    form->mySetActiveMode(false);
    form->mySetEditMode(true);
    due = true;
    form->cTimer_Timer();
    form->mySetEditMode(false);
    // Of the three ticks only the first got as far as the check, and it found nothing due. Active
    // mode and edit mode stop a tick before the check, the last one even with due already true.
    // The argument of 1 marks a tick; run-now passes 0.
    EXPECT_EQ(calls, QStringList{"check 1"});

    calls.clear();
    form->cTimer_Timer();
    EXPECT_EQ(calls, (QStringList{"check 1", "import", "alarms", "auto option", "finish", "backup"}));
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_TRUE(gIsLogLoaded()) << "an error of the cycle opens the log window";
    const QStringList backups = QDir(back.path()).entryList({QStringLiteral("*-sysbackup.zip")}, QDir::Files);
    EXPECT_EQ(backups.size(), 1);

    const QStringList debug = myLogTexts(data.file("log_debug.txt"));
    // Four ticks have run so far, but the start and end lines appear once, since they belong to a
    // cycle that really ran.
    EXPECT_EQ(debug.filter(QStringLiteral("cTimer_Timer()AutoProcStart")).size(), 1);
    const QStringList ends = debug.filter(QRegularExpression(QStringLiteral("^cTimer_Timer\\(\\)AutoProcEnd=\\d+sec$")));
    EXPECT_EQ(ends.size(), 1);

    // In web-service mode the output runs before the alarm pass closes;
    // run-now makes neither a backup nor a log save.
    gIsWebOutput = true;
    calls.clear();
    form->cTimer_Timer();
    // Only the first six calls are compared here, so this check says nothing of what follows
    // "finish". The run-now list below is compared whole, which proves that no backup follows
    // there.
    EXPECT_EQ(calls.mid(0, 6), (QStringList{"check 1", "import", "alarms", "auto option", "web", "finish"}));
    calls.clear();
    // Run-now is entered with active mode already on, set by its caller, and has switched it off
    // when it returns.
    form->mySetActiveMode(true);
    form->myAutoExecNow();
    EXPECT_EQ(calls, (QStringList{"check 0", "import", "alarms", "auto option", "web", "finish"}));
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(MainWindowTest, CloseDuringAnOperationAsksAndUnloadsAfterIt)
{
    ASSERT_TRUE(load());
    QStringList calls;
    clsAutoChain &c = form->AutoChain();
    c.CheckUpdate = [](bool) { return true; };
    // The close is called from inside the import, with the cycle still on the stack and active
    // mode on. That is why it asks. After No the remaining steps run as usual.
    c.ImportExec = [&] {
        calls << "import";
        gAnswerNextPlainBox(QMessageBox::No);
        form->close();
        EXPECT_FALSE(form->myIsUnloaded());
    };
    c.AnalyzeAlarms = [&] { calls << "alarms"; };
    c.WriteAutoOption = [] { return true; };
    c.FinishAlarmPass = [] {};
    c.SysBackAuto = [&] { calls << "backup"; };
    form->cTimer_Timer();
    EXPECT_EQ(calls, (QStringList{"import", "alarms", "backup"})) << "No keeps the cycle running";
    EXPECT_FALSE(form->myIsUnloaded());

    calls.clear();
    c.ImportExec = [&] {
        calls << "import";
        QString text;
        gAnswerNextPlainBox(QMessageBox::Yes, &text);
        form->close();
        EXPECT_EQ(text, QStringLiteral("現在ソフトウェアは処理動作実行中です。\nアプリケーションを強制終了してもよろしいですか？"));
        EXPECT_FALSE(form->myIsUnloaded()) << "never from inside the operation";
    };
    form->cTimer_Timer();
    EXPECT_EQ(calls, (QStringList{"import", "alarms"})) << "the alarm pass of what was taken runs, the backup waits";
    // The confirmed quit cuts the chain short, but the unload itself waits for the event loop: it
    // has not happened when cTimer_Timer() returns, and it has after events are processed.
    EXPECT_FALSE(form->myIsUnloaded());
    gProcessEvents(50);
    EXPECT_TRUE(form->myIsUnloaded());
    EXPECT_EQ(myLogTexts(data.file("log_debug.txt")).last(), QStringLiteral("AppEnd"));
}

// After its operation a chain still uses the window (the views' refresh,
// the alarm pass's end): a close then asks nothing and waits for the chain.
TEST_F(MainWindowTest, ACloseInsideAChainAfterItsOperationWaitsForTheChain)
{
    ASSERT_TRUE(load());
    clsAutoChain &c = form->AutoChain();
    c.CheckUpdate = [](bool) { return true; };
    c.ImportExec = [] {};
    c.AnalyzeAlarms = [] {};
    c.WriteAutoOption = [] { return true; };
    // Both flags start with the value that fails the checks below, so a FinishAlarmPass that was
    // never called cannot pass unnoticed.
    bool activeInside = true;
    bool unloadedInside = true;
    c.FinishAlarmPass = [&] {
        // Active mode is already off at this point, which is why the close asks nothing and no
        // answer is armed. The window must still stay loaded until the chain has returned.
        activeInside = form->myIsActiveMode();
        form->close();
        gProcessEvents(50);   // the yields of what follows
        unloadedInside = form->myIsUnloaded();
    };
    form->mySetActiveMode(true);
    form->myAutoExecNow();
    EXPECT_FALSE(activeInside);
    EXPECT_FALSE(unloadedInside);
    EXPECT_TRUE(form->isVisible());
    gProcessEvents(50);
    EXPECT_TRUE(form->myIsUnloaded());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, EditModeQuestionComesFirstThenTheOperationQuestion)
{
    ASSERT_TRUE(load());
    form->mySetEditMode(true);
    QString text;
    gAnswerNextPlainBox(QMessageBox::No, &text);
    form->close();
    EXPECT_EQ(text, QStringLiteral("現在ソフトウェアは編集モード中です。\n編集内容を破棄してアプリケーションを終了してもよろしいですか？"));
    EXPECT_FALSE(form->myIsUnloaded());

    // Yes to the first question still asks the second while an operation runs.
    form->mySetActiveMode(true);
    QString first, second;
    // The second answer is armed from inside the first box, before Yes is clicked, since the click
    // lets close() go straight on to the second question. No to that one keeps the window loaded
    // although the first was answered with Yes.
    gOnNextModal(QStringLiteral("kvPlainMsgBox"), [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        first = box->text();
        gAnswerNextPlainBox(QMessageBox::No, &second);
        box->button(QMessageBox::Yes)->click();
    });
    form->close();
    EXPECT_TRUE(first.startsWith(QStringLiteral("現在ソフトウェアは編集モード中です。")));
    EXPECT_TRUE(second.startsWith(QStringLiteral("現在ソフトウェアは処理動作実行中です。")));
    EXPECT_FALSE(form->myIsUnloaded());
}

TEST_F(MainWindowTest, InfoBarShowsAndFlashesTheStoredAlarmState)
{
    data.writeCp932("alarm_status.ini", QStringLiteral("[警報設定]\r\nIsUseAlarm=1\r\nAlarmMode=0\r\nIsFlash=1\r\nKobetuAlarmON=1\r\n"));
    ASSERT_TRUE(load());
    auto *bar = child<QFrame>("picInfoBar");
    auto *label = child<QLabel>("lblInfoBarMsg");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(form->myInfoBarIsFlash());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->text(), QStringLiteral("警報が発生しました！"));
    // Tree below the bar with a 40-twip gap.
    auto *tree = child<QTreeWidget>("cTView");
    // The bar takes 435 twips and the gap 40, so the tree starts at 475 twips. The sum is
    // converted in one step, as two separate conversions could round differently.
    EXPECT_EQ(tree->y(), form->myTwipsToPx(435 + 40));

    // The comma operator runs one flash tick and then reads the colour it left. The test does not
    // fix which of the two colours comes first, so either may be the pink one.
    const QColor first = (form->cTimerInfoBar_Timer(), bar->palette().color(QPalette::Window));
    const QColor second = (form->cTimerInfoBar_Timer(), bar->palette().color(QPalette::Window));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == QColor(255, 192, 192) || second == QColor(255, 192, 192));

    gInfoBarVisibleAll(false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(form->myInfoBarIsFlash());
    EXPECT_FALSE(label->font().bold());
    // The flash may stop in its coloured phase, so hiding the bar has to put the white background
    // back.
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(MainWindowTest, SplitterClampsAndBusyBoxSitsBottomRight)
{
    ASSERT_TRUE(load());
    form->resize(form->myTwipsToPx(12000), form->myTwipsToPx(8000));
    gProcessEvents(30);
    const double W = form->myPxToTwips(form->centralWidget()->width());
    const struct
    {
        double in, out;
    } cases[] = {{500, 1500}, {4000, 4000}, {W, W - 1500}};
    for (const auto &c : cases) {
        // The layout writes the clamped position back into its argument, so a variable is passed
        // and read afterwards. The left pane keeps at least 1500 twips and so does the right: 500
        // becomes 1500, 4000 stays, and the full width W becomes W - 1500.
        double split = c.in;
        form->myLayoutPanes(split);
        EXPECT_DOUBLE_EQ(split, c.out) << c.in;
        EXPECT_EQ(child<QFrame>("imgSplitV")->x(), form->myTwipsToPx(c.out));
        EXPECT_EQ(child<QTreeWidget>("cTView")->y(), 0) << "no info bar: directly under the toolbar";
    }

    form->myProgSetMsgB(QStringLiteral("二行目"));
    // Setting the first line empties the second, so the second line set just before is gone. Code
    // that wants both lines has to set the first one first.
    form->myProgSetMsgA(QStringLiteral("一行目"));
    EXPECT_EQ(child<QLabel>("lblProgMsgSub")->text(), QString());
    gProgStartAll();
    auto *box = child<QFrame>("picProgMsg");
    EXPECT_TRUE(box->isVisible());
    const QWidget *client = form->centralWidget();
    EXPECT_EQ(box->x() + box->width(), client->width() - form->myTwipsToPx(80));
    EXPECT_EQ(box->y() + box->height(), client->height() - form->myTwipsToPx(80));
    // The mail event's second line, longer than the box's design: whole,
    // the box still at the bottom right.
    gProgSetMsgBAll(QStringLiteral("「通報メールの送信」イベントの実行中．．．通報先グループ「東斜面 第2工区 "
                                   "夜間連絡班」へ送信中（1回目）"));
    const auto *sub = child<QLabel>("lblProgMsgSub");
    EXPECT_LE(sub->fontMetrics().horizontalAdvance(sub->text()), sub->width());
    EXPECT_EQ(box->x() + box->width(), client->width() - form->myTwipsToPx(80));
    EXPECT_EQ(box->y() + box->height(), client->height() - form->myTwipsToPx(80));
    form->mProgBar.ProgStart(4);
    EXPECT_TRUE(child<QProgressBar>("cProgBar")->isVisible());
    // The stop for all hides the progress bar too, although it was started separately with
    // ProgStart(4).
    gProgStopAll();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(child<QProgressBar>("cProgBar")->isVisible());

    form->mySetActiveMode(true);
    EXPECT_FALSE(form->menuBar()->isEnabled());
    form->mySetActiveMode(false);
    EXPECT_TRUE(form->menuBar()->isEnabled());
}

TEST_F(MainWindowTest, TrayHidesTheControlsAndBringsThemBack)
{
    ASSERT_TRUE(load());
    // The checks look at the enabled state of the controls, not at their visibility.
    form->myEnterTray();
    EXPECT_TRUE(form->myIsTaskTrayActive());
    for (const char *n : {"cToolBar", "cTView", "cLView", "cFGrid", "fraTab", "picPanel"})
        EXPECT_FALSE(child<QWidget>(n)->isEnabled()) << n;
    form->myLeaveTray();
    EXPECT_FALSE(form->myIsTaskTrayActive());
    for (const char *n : {"cToolBar", "cTView", "cLView", "cFGrid", "fraTab", "picPanel"})
        EXPECT_TRUE(child<QWidget>(n)->isEnabled()) << n;

    // Auto mode shows on the toolbar's auto button.
    form->mySetAutoMode(true);
    EXPECT_TRUE(form->myGetAutoMode());
    // The action carries the name of its image in a property, so the test compares names and not
    // pixels.
    EXPECT_EQ(child<QAction>("BTN_AUTO")->property("kvImage").toString(), QStringLiteral("IMG_AUTO_ON"));
    form->mySetAutoMode(false);
    EXPECT_EQ(child<QAction>("BTN_AUTO")->property("kvImage").toString(), QStringLiteral("IMG_AUTO_OFF"));
}

TEST_F(MainWindowTest, WebServiceModeAndDebugCaption)
{
    // The ini file asks for the update check, yet the flag ends up false, because web-service mode
    // overrides the option. The same mode turns the close box off without any option for it.
    data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nIsAutoUpdateCheck=1\r\n[WEB出力設定]\r\nIsWebOutput=1\r\n"));
    ASSERT_TRUE(load(QStringLiteral("/D")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvara （社内用デバッグモード） Ver ") + gGetAppVersion());
    EXPECT_TRUE(child<QMenu>("mnuPrivate")->menuAction()->isVisible());
    EXPECT_TRUE(child<QMenu>("mnuWeb")->menuAction()->isVisible());
    EXPECT_EQ(child<QLabel>("KEY_MODE")->text(), QStringLiteral("Tavelモード"));
    EXPECT_FALSE(gIsAutoUpdateCheck);
    EXPECT_TRUE(gIsBatuDisabled);
    EXPECT_TRUE(gIsZeroDate(gReadLastBrisk())) << "no update check in web-service mode";
}

TEST_F(MainWindowTest, BalloonOnlyForNewDataWhileInTheTray)
{
    ASSERT_TRUE(load());
    clsAutoChain &c = form->AutoChain();
    bool imported = false;
    c.CheckUpdate = [](bool) { return true; };
    c.ImportExec = [] {};
    c.IsNewDataImported = [&] { return imported; };
    c.AnalyzeAlarms = [] {};
    c.WriteAutoOption = [] { return true; };
    c.FinishAlarmPass = [] {};
    c.SysBackAuto = [] {};
    const struct
    {
        bool tray, imported, balloon;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto &k : cases) {
        // The balloon text stays after it was shown, so it is cleared before each pass. Only the
        // pass that is in the tray and has new data may set it again.
        gTrayIconData.balloonText.clear();
        if (k.tray)
            form->myEnterTray();
        imported = k.imported;
        form->cTimer_Timer();
        EXPECT_EQ(gTrayIconData.balloonText == QStringLiteral("自動取込によりデータが更新されました。"), k.balloon)
            << "tray " << k.tray << " imported " << k.imported;
        form->myLeaveTray();
    }
}

TEST_F(MainWindowTest, NoMinimisingInEditModeAndAMinimumWidth)
{
    ASSERT_TRUE(load());
    form->mySetEditMode(true);
    QString text;
    // The refusal comes in a box while events are processed, so its answer is armed before the
    // window is minimised. Afterwards the window must be back in its normal state.
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    form->showMinimized();
    gProcessEvents(300);
    EXPECT_EQ(text, QStringLiteral("編集モード中は最小化できません。"));
    EXPECT_FALSE(form->isMinimized());
    form->mySetEditMode(false);

    form->resize(form->myTwipsToPx(3000), form->height());
    gProcessEvents(50);
    // A width of 3000 twips was asked for and 4500 is the minimum. One pixel less is accepted for
    // the rounding between twips and pixels.
    EXPECT_GE(form->width(), form->myTwipsToPx(4500) - 1);
}

// While the close box is off (the option, and always in web-service mode)
// the window manager's close is refused, asks nothing and changes nothing;
// the File menu still ends the program, and a session's quit still unloads.
TEST_F(MainWindowTest, CloseBoxEndsTheProgramOnlyWhileItIsOn)
{
    struct Case {
        const char *ini;
        bool boxOff;
    };
    const Case cases[] = {
        {"[オプション設定]\r\nIsBatuDisabled=0\r\n", false},
        {"[オプション設定]\r\nIsBatuDisabled=1\r\n", true},
        {"[オプション設定]\r\nIsBatuDisabled=0\r\n[WEB出力設定]\r\nIsWebOutput=1\r\n", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.ini);
        clsIniFile::ClearCache();
        data.writeCp932("kelvara.ini", QString::fromUtf8(k.ini));
        ASSERT_TRUE(load());
        ASSERT_NE(form->windowHandle(), nullptr);
        EXPECT_EQ(gIsBatuDisabled, k.boxOff);
        // No answer is armed, so in these cases the close must pass or be refused without a
        // question. The result tells whether the event was accepted; the unload is checked
        // separately.
        const bool accepted = mySendWindowManagerClose(form.get());
        EXPECT_EQ(accepted, !k.boxOff);
        EXPECT_EQ(form->myIsUnloaded(), !k.boxOff);
        if (k.boxOff) {
            // Not even the questions: in edit mode a refused close asks nothing.
            form->mySetEditMode(true);
            EXPECT_FALSE(mySendWindowManagerClose(form.get()));
            // Edit mode is switched off before the menu's exit is used, since that way of closing
            // would ask whether to discard the edits.
            form->mySetEditMode(false);
            gProcessEvents(50);
            EXPECT_TRUE(form->isVisible());
            EXPECT_NE(myLogTexts(data.file("log_debug.txt")).last(), QStringLiteral("AppEnd"));
            child<QAction>("mnuFileExit")->trigger();
            EXPECT_TRUE(form->myIsUnloaded());
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(myLogTexts(data.file("log_debug.txt")).last(), QStringLiteral("AppEnd"));
        form.reset();
        gEmptyRegisters();
        // The last case turned web-service mode on. It is cleared so that it does not carry over
        // into the session part below.
        gIsWebOutput = false;
    }

    // The quit of a session (logout, shutdown) unloads with the saves.
    clsIniFile::ClearCache();
    data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nIsBatuDisabled=1\r\n"));
    ASSERT_TRUE(load());
    // Edit mode is left on with no answer armed, to show that a session's quit unloads without the
    // edit question.
    form->mySetEditMode(true);
    // aboutToQuit is a private signal of Qt and cannot be emitted from here, so it is invoked by
    // name. The direct connection runs its receivers before the call returns, and the test program
    // itself does not quit.
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    EXPECT_TRUE(form->myIsUnloaded());
    EXPECT_EQ(myLogTexts(data.file("log_debug.txt")).last(), QStringLiteral("AppEnd"));
    EXPECT_TRUE(mySendWindowManagerClose(form.get())) << "an unloaded window closes";
}
