// The main window's commands driven as a user would: menus opened, items
// and toolbar buttons triggered by their names, the dialogs they open
// answered by the modal driver.

#include "PaneFixture.h"

#include "core/clsDlgArgs.h"
#include "core/clsGraphMainHost.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/widgets/clsModalDialog.h"
#include "core/widgets/modFrmShow.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "mainwindow/widgets/clsGraphPane.h"
#include "mainwindow/widgets/clsMainCommands.h"
#include "model/widgets/clsDataGrid.h"
#include "web/modWebSetting.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// Takes the place of the real dialogs in the factories, so a test can see what a command passes to
// a dialog and choose how it ends without the real window.
class FakeDialog : public clsModalDialog
{
public:
    explicit FakeDialog(QWidget *parent) : clsModalDialog(parent, true)
    {
        // answerFake() arms the driver under this same name, so the two strings have to change
        // together.
        setObjectName(QStringLiteral("frmFake"));
        // Copied while the dialog is being built, so the values are the ones the command had put
        // into gDlgArgs before it called the factory. A later change to that global does not reach
        // them.
        arg1 = gDlgArgs.Arg1;
        arg2 = gDlgArgs.Arg2;
    }
    QString arg1, arg2;
};

// Swaps three steps of the form's automatic chain for recorders, so a test reads from steps which
// of them ran and in what order, and no real analysis or output takes place in them.
class CommandsTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        clsAutoChain &c = form->AutoChain();
        c.AnalyzeAlarms = [this] { steps << QStringLiteral("alarms"); };
        c.ExecWebOutput = [this] { steps << QStringLiteral("web"); };
        c.FinishAlarmPass = [this] { steps << QStringLiteral("finish"); };
    }
    // The factories and gIsWebOutput are global and outlive the fixture. An empty factory means
    // unbound, so the next test does not meet a fake dialog, or a lambda that refers to locals of
    // a finished test.
    void TearDown() override
    {
        gSetExportManyCsvFactory({});
        gSetExportManyZelFactory({});
        gSetExportManyTalvFactory({});
        gSetWebOptionFactory({});
        gSetGraphMainFactory({});
        gIsWebOutput = false;
        PaneFixture::TearDown();
    }

    // Finds the node by the key kept in column 0 under Qt::UserRole and goes through the whole
    // tree. A key that is not there leaves the selection as it was and reports nothing.
    void select(const QString &key)
    {
        auto *tree = child<QTreeWidget>("cTView");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) {
                tree->setCurrentItem(*it);
                // setCurrentItem() does not emit itemClicked, so the click is sent by hand for the
                // code that listens to it.
                emit tree->itemClicked(*it, 0);
            }
    }
    QString folderKey() const { return sensor->FolderID(); }

    // Opens the menu (its opening rule runs) and triggers the item when it is
    // enabled; false when it was not.
    bool run(const char *menu, const char *item)
    {
        // The menu is not really shown, so its signal is emitted here. Without it the item would
        // keep the enabled state of an earlier moment.
        emit child<QMenu>(menu)->aboutToShow();
        QAction *a = child<QAction>(item);
        if (!a || !a->isEnabled())
            return false;
        // The command runs inside trigger(), its modal dialogs included. Whatever is to answer a
        // dialog must therefore be armed before run() is called.
        a->trigger();
        return true;
    }

    // Arms the driver for the fake dialog: records its arguments and whether
    // the window was busy, then presses OK or Cancel.
    void answerFake(bool ok)
    {
        // This runs while the dialog is open, in the middle of the command, which is the one
        // moment when the busy state can be observed. One call arms one answer, so a test calls it
        // again before each dialog.
        gOnNextModal(QStringLiteral("frmFake"), [this, ok](QWidget *w) {
            // The cast is unchecked and relies on no other dialog bearing the name frmFake.
            auto *d = static_cast<FakeDialog *>(w);
            seen = {d->arg1, d->arg2};
            busyDuring = form->myIsActiveMode();
            ok ? d->cmdOK_Click() : d->cmdCancel_Click();
        });
    }

    // Answers the next save dialog with path. When suggested is given, it must stay valid until
    // the dialog has opened, because it is filled then and not during this call.
    void chooseFile(const QString &path, QString *suggested = nullptr)
    {
        gOnNextModal(QStringLiteral("dlgSaveFile"), [path, suggested](QWidget *w) {
            auto *d = static_cast<QFileDialog *>(w);
            // Read before gChooseInFileDialog() puts the test's own path in. Only the file name is
            // kept, and value(0) gives an empty string when nothing is proposed.
            if (suggested)
                *suggested = QFileInfo(d->selectedFiles().value(0)).fileName();
            gChooseInFileDialog(d, path);
        });
    }

    // Each call of the factory builds a new dialog, so every opening reads gDlgArgs afresh.
    static ModalDialogFactory fake()
    {
        return [](QWidget *owner) { return new FakeDialog(owner); };
    }

    // Returns the first of the tab indexes 0 to 7 whose kind is "G", or -1 when there is none. The
    // caller has to check for -1 before it uses the index.
    qint16 graphTab() const
    {
        for (qint16 i = 0; i < 8; ++i)
            if (form->GetTabKind(i) == QLatin1String("G"))
                return i;
        return -1;
    }

    QStringList steps;
    // Arg1 and Arg2 of the fake dialog answered last, in that order.
    QStringList seen;
    // Keeps its value until the next fake dialog is answered. A test that wants proof that a
    // dialog really opened sets it to false first.
    bool busyDuring = false;
};

// Flattens a menu into names that can be compared in one go: "-" for a separator, the QMenu's own
// name for a submenu, the action's name otherwise. A moved separator thus shows up as well as a
// moved item.
QStringList actionNames(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    return out;
}

} // namespace

TEST_F(CommandsTest, MenusAndToolbarStandInTheirOrderWithCaptionsAndImages)
{
    EXPECT_EQ(actionNames(child<QMenu>("mnuFile")),
              (QStringList{"mnuFileLog", "mnuFileLogDetail", "-", "mnuFileImport", "mnuFileExport", "-",
                           "mnuFileOutput", "-", "mnuFilePrintGraph", "-", "mnuFileSysBack", "mnuFileBackup", "-",
                           "mnuFileDataDirChange", "-", "mnuFileExit"}));
    EXPECT_EQ(child<QAction>("mnuViewGraph")->text(), QStringLiteral("カスタムグラフ管理画面(G)..."));
    EXPECT_EQ(child<QMenu>("mnuGraph")->title(), QStringLiteral("グラフ操作(&G)"));
    EXPECT_EQ(child<QMenu>("mnuFileImport")->title(), QStringLiteral("インポート(&I)"));

    QStringList keys;
    for (QAction *a : child<QToolBar>("cToolBar")->actions()) {
        if (a->isSeparator())
            continue;
        keys << a->objectName();
        // BTN_XSCALE is left out because the bar shows the widget picToolXScale in its place, as
        // checked further down, and not a button with an image.
        if (a->objectName() != QLatin1String("BTN_XSCALE")) {
            EXPECT_FALSE(a->icon().isNull()) << qPrintable(a->objectName());
        }
    }
    EXPECT_EQ(keys, (QStringList{"BTN_LOG", "BTN_IMPORT", "BTN_EXPORT", "BTN_PROPERTY", "BTN_EDITMODE", "BTN_AUTO",
                                 "BTN_AUTO_OPTION", "BTN_LIST", "BTN_GRAPHFORM", "BTN_XBB", "BTN_XB", "BTN_XF",
                                 "BTN_XFF", "BTN_XSCALE", "BTN_FITY", "BTN_FITX"}));
    auto *bar = child<QToolBar>("cToolBar");
    EXPECT_EQ(bar->widgetForAction(child<QAction>("BTN_XSCALE")), child<QWidget>("picToolXScale"));
    EXPECT_EQ(child<QAction>("BTN_IMPORT")->text(), QStringLiteral("ｲﾝﾎﾟｰﾄ"));
    EXPECT_EQ(child<QAction>("BTN_IMPORT")->toolTip(), QStringLiteral("SDカード生データファイルをインポート"));
    auto *exportButton = qobject_cast<QToolButton *>(bar->widgetForAction(child<QAction>("BTN_EXPORT")));
    ASSERT_NE(exportButton, nullptr);
    // In this mode the button face triggers the action and only the arrow beside it opens the
    // menu, so one button can both export at once and offer the formats.
    EXPECT_EQ(exportButton->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(actionNames(child<QAction>("BTN_EXPORT")->menu()),
              (QStringList{"BTNM_ExportCsv", "BTNM_ExportZel", "BTNM_ExportTalven"}));
}

TEST_F(CommandsTest, WindowsOfOtherLibrariesAreUsableOnlyOnceBound)
{
    // Unbound: the export items, their buttons and the web settings stay off
    // (the windows the program binds at start are unbound here first).
    gSetExportManyCsvFactory({});
    gSetExportManyZelFactory({});
    gSetExportManyTalvFactory({});
    gSetWebOptionFactory({});
    gSetGraphMainFactory({});
    EXPECT_FALSE(run("mnuFileExport", "mnuFileExportManyCsv"));
    // Menu items get their state when run() opens the menu. The toolbar has no such moment, so the
    // buttons are brought up to date by this call before they are read.
    form->myChangWindowEnabled();
    EXPECT_FALSE(child<QAction>("BTN_EXPORT")->isEnabled());
    EXPECT_FALSE(run("mnuWeb", "mnuWebOption"));
    EXPECT_FALSE(child<QAction>("BTN_GRAPHFORM")->isEnabled());

    gSetExportManyCsvFactory(fake());
    gSetExportManyZelFactory(fake());
    gSetExportManyTalvFactory(fake());
    form->myChangWindowEnabled();
    EXPECT_TRUE(child<QAction>("BTN_EXPORT")->isEnabled());
    for (const char *item : {"mnuFileExportManyCsv", "mnuFileExportManyZel", "mnuFileExportManyTalv"}) {
        SCOPED_TRACE(item);
        answerFake(false);
        // Cleared on each round, so the check after run() holds only if this round's dialog
        // opened.
        busyDuring = false;
        ASSERT_TRUE(run("mnuFileExport", item));
        EXPECT_TRUE(busyDuring);
        EXPECT_FALSE(form->myIsActiveMode());   // also after a cancelled export
    }
    // The button runs the CSV export, its drop-down each format.
    answerFake(true);
    child<QAction>("BTN_EXPORT")->trigger();
    EXPECT_TRUE(busyDuring);
    busyDuring = false;
    answerFake(true);
    // The drop-down has its own opening rule, which is run by hand here for the same reason as in
    // run().
    emit child<QAction>("BTN_EXPORT")->menu()->aboutToShow();
    child<QAction>("BTNM_ExportTalven")->trigger();
    EXPECT_TRUE(busyDuring);

    // The web settings: the output runs after OK in web-service mode only.
    gSetWebOptionFactory(fake());
    gIsWebOutput = true;
    answerFake(false);
    ASSERT_TRUE(run("mnuWeb", "mnuWebOption"));
    // The mode is on and the dialog was cancelled, so an empty list shows that the mode alone does
    // not start the output.
    EXPECT_TRUE(steps.isEmpty());
    answerFake(true);
    ASSERT_TRUE(run("mnuWeb", "mnuWebOption"));
    EXPECT_EQ(steps, QStringList{"web"});
    EXPECT_FALSE(form->myIsActiveMode());

    // The custom-graph window, from the View menu and the button.
    int made = 0;
    // The factory refers to the local counter, so it must not be called once the test has ended;
    // TearDown() unbinds it.
    gSetGraphMainFactory([&made] {
        ++made;
        return new QWidget;
    });
    form->myChangWindowEnabled();
    child<QAction>("BTN_GRAPHFORM")->trigger();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(gIsGraphMainLoaded());
    ASSERT_TRUE(run("mnuView", "mnuViewGraph"));
    EXPECT_EQ(made, 1);   // one window for the whole program
    // The window made above has neither parent nor name, so nothing else in the test owns it and
    // it is found by its empty name. topLevelWidgets() returns a list of its own, which the
    // deletion does not shorten.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != form.get() && w->objectName().isEmpty() && !w->inherits("QMenu"))
            delete w;
}

TEST_F(CommandsTest, ImportsPickTheSensorNeedALinkForRawDataAndRunTheChainAfter)
{
    gSetImportRawCsvFactory(fake());
    gSetImportActualCsvFactory(fake());

    // A folder node: nothing to import.
    select(folderKey());
    form->myChangWindowEnabled();
    EXPECT_FALSE(child<QAction>("BTN_IMPORT")->isEnabled());
    EXPECT_FALSE(run("mnuFileImport", "mnuFileImportSDCard"));

    // A sensor without a logger link: the four-line message, nothing else.
    select(ksId);
    QString text;
    // Only the message box is armed, not the fake dialog, because the command is expected to stop
    // before it opens the wizard.
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    ASSERT_TRUE(run("mnuFileImport", "mnuFileImportSDCard"));
    EXPECT_EQ(text, QStringLiteral("接続情報が設定されていません。\n生データ形式のデータをインポートする場合は、\n"
                                   "センサーのプロパティダイアログで接続情報を\n設定する必要があります。"));
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_TRUE(steps.isEmpty());

    // With a link: the wizard gets the sensor and the source; Cancel changes nothing.
    sensor->LinkTms()->Add()->setLinkSerialNum(QStringLiteral("SN1"));
    const QString ini = sensor->DataDir() + QStringLiteral("sensor.ini");
    // Removed first, so that the file's presence later can only come from a save made after this
    // point: none after Cancel, one after OK.
    QFile::remove(ini);
    answerFake(false);
    ASSERT_TRUE(run("mnuFileImport", "mnuFileImportCsvNama"));
    // The first argument is the sensor's id, the second the source of the data: "ANY" for this
    // menu item, "SD" for the SD card button below.
    EXPECT_EQ(seen, (QStringList{ksId, "ANY"}));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_FALSE(form->myIsActiveMode());

    answerFake(true);
    emit child<QAction>("BTN_IMPORT")->menu()->aboutToShow();
    child<QAction>("BTNM_ImportSd")->trigger();
    EXPECT_EQ(seen, (QStringList{ksId, "SD"}));
    // With web output off the chain skips its middle step. With it on, as in the last part of this
    // test, the order is alarms, web, finish.
    EXPECT_EQ(steps, (QStringList{"alarms", "finish"}));
    EXPECT_TRUE(QFile::exists(ini)) << "the sensor's settings are saved after the import";
    EXPECT_FALSE(form->myIsActiveMode());

    // The actual-value import needs no link; in web-service mode the output runs once.
    steps.clear();
    gIsWebOutput = true;
    answerFake(true);
    ASSERT_TRUE(run("mnuFileImport", "mnuFileImportCsvJitu"));
    EXPECT_EQ(seen.value(0), ksId);
    EXPECT_EQ(steps, (QStringList{"alarms", "web", "finish"}));
    EXPECT_EQ(form->FgMain().DataRows(), 100);   // the page was loaded again
}

TEST_F(CommandsTest, DetailLogAppendsAllThreeLogsEachTime)
{
    gLogNormal.Add(0, QStringLiteral("normal line"));
    gLogAlarm.Add(0, QStringLiteral("alarm line"));
    const QString path = data.file("detail.txt");
    QString suggested;
    chooseFile(path, &suggested);
    ASSERT_TRUE(run("mnuFile", "mnuFileLogDetail"));
    EXPECT_EQ(suggested, QStringLiteral("詳細ログ情報.txt"));
    // The file dialog asks whether to replace the file; the logs are appended.
    gOnNextModal(QString(), [](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(QMessageBox::Yes)->click();
    });
    chooseFile(path);
    ASSERT_TRUE(run("mnuFile", "mnuFileLogDetail"));
    // The log is written in code page 932 and has to be decoded before it can be compared with
    // Unicode literals.
    const QString text = gFromCp932(data.read("detail.txt"));
    // Two runs times three logs, with one row of stars for each log, makes 6. count() also counts
    // overlapping matches, so a row longer by one star would count twice.
    EXPECT_EQ(text.count(QStringLiteral("☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆")), 6);
    EXPECT_EQ(text.count(QStringLiteral("normal line")), 2);
    EXPECT_EQ(text.count(QStringLiteral("alarm line")), 2);
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(CommandsTest, ManualBackupZipsTheDataFolderPrivatelyAndSaysWhenItFails)
{
    TestDataDir temp;
    gSetSysBackTempDir(temp.path());
    const QString target = back.file("mine.zip");
    QString suggested, text;
    chooseFile(target, &suggested);
    // Two windows follow each other in one command, the file dialog and then the closing message,
    // and each needs its own answer armed beforehand.
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    ASSERT_TRUE(run("mnuFile", "mnuFileSysBack"));
    EXPECT_EQ(suggested, gSysBackManualFileName(gNow().date()));
    EXPECT_EQ(text, QStringLiteral("システムバックアップが終了しました。"));
    QFile zip(target);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_EQ(zip.read(2), QByteArray("PK"));
    // readAll() continues after the two signature bytes. A zip stores the names of its entries
    // uncompressed, so the name can be searched for in the raw bytes.
    EXPECT_TRUE(zip.readAll().contains("sensor_list.ini"));
    // Masks out all but the read rights of group and others, and expects neither to be left.
    EXPECT_EQ(zip.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_TRUE(QDir(temp.file("manual")).isEmpty()) << "the temporary zip is gone";
    EXPECT_FALSE(form->myIsActiveMode());

    // A backup that cannot be made (here its private folder): told, and logged.
    gSetSysBackTempDir(data.file("kelvara.ini") + QStringLiteral("/temp"));
    chooseFile(back.file("second.zip"));
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    ASSERT_TRUE(run("mnuFile", "mnuFileSysBack"));
    EXPECT_EQ(text, QStringLiteral("システムバックアップの作成に失敗しました。"));
    bool logged = false;
    // Log rows count from 1, and CurLineText() reads the current row, so each row is made current
    // before its text is searched.
    for (qint32 i = 1; i <= gLogDebug.Count(); ++i) {
        gLogDebug.SetCurRow(i);
        logged = logged || gLogDebug.CurLineText().contains(QStringLiteral("mnuFileSysBack_Click()Err="));
    }
    EXPECT_TRUE(logged);
    EXPECT_FALSE(QFile::exists(back.file("second.zip")));
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(CommandsTest, ListButtonStepsThroughTheModesAndTheViewItemsNeedAListNode)
{
    select(folderKey());
    form->myChangWindowEnabled();
    const QString start = form->myGetListViewMode();
    // Five presses go once round the five modes. The last one lands on LVIEWLIST_SENSOR, which is
    // therefore also the mode the test started in.
    QStringList modes;
    for (int i = 0; i < 5; ++i) {
        child<QAction>("BTN_LIST")->trigger();
        modes << form->myGetListViewMode();
    }
    EXPECT_EQ(modes, (QStringList{"LVIEWLIST_CH", "LVIEWLIST_DATA", "LVIEWLIST_ALARM", "LVIEWLIST_ALARMALL",
                                  "LVIEWLIST_SENSOR"}));
    EXPECT_EQ(form->myGetListViewMode(), start);

    // Choosing the marked item keeps its mark and does not rebuild the list.
    auto *list = child<QAbstractItemView>("cLView");
    const QAbstractItemModel *model = list->model();
    const int rows = model->rowCount();
    // Serves as the mark: a rebuilt model would drop the view's current index, so finding row 0
    // still current afterwards shows that the list was left alone.
    list->setCurrentIndex(model->index(0, 0));
    ASSERT_TRUE(run("mnuView", "mnuViewListSensor"));
    EXPECT_TRUE(child<QAction>("mnuViewListSensor")->isChecked());
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(model->rowCount(), rows);

    select(ksId);
    EXPECT_FALSE(run("mnuView", "mnuViewListCh"));
}

TEST_F(CommandsTest, GraphFitStoresTheSizeAndCopyPutsTheWholePicture)
{
    select(ksId);
    const qint16 tab = graphTab();
    ASSERT_GE(tab, 0);
    // The fit commands act on the graph page, so its tab is chosen first and the buttons are
    // brought up to date after that.
    form->setTabSelectedIndex(tab);
    form->myChangWindowEnabled();
    ASSERT_TRUE(child<QAction>("BTN_FITX")->isEnabled());
    child<QAction>("BTN_FITX")->trigger();
    const QFrame *panel = child<QFrame>("picPanel");
    // The picture gets the panel's inner width less the vertical scroll bar. A panel 600 wide with
    // a bar of 16 would give 584.
    const int want = panel->contentsRect().width() - child<QScrollBar>("cVscroll")->width();
    EXPECT_EQ(form->GraphFrame().DisplaySizeW(), want);
    EXPECT_EQ(form->GraphPane().Image().width(), want);
    EXPECT_FALSE(form->myIsActiveMode());
    // Without this the value could come from the cached copy and would not prove that it had
    // reached the file.
    clsIniFile::ClearCache();
    clsIniFile ini(sensor->DataDir() + QStringLiteral("graph.ini"));
    // The section is built from the tab's type number, so type 3 would be GRAPH_TYPE3. The empty
    // default below makes a missing key fail the comparison.
    ini.setSection(QStringLiteral("GRAPH_TYPE%1").arg(form->GetTabTypeNum(tab)));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("DisplaySizeW"), QString()), QString::number(want));

    ASSERT_TRUE(run("mnuGraph", "mnuGraphFitY"));
    EXPECT_EQ(form->GraphFrame().DisplaySizeH(),
              panel->contentsRect().height() - child<QScrollBar>("cHScroll")->height());

    ASSERT_TRUE(run("mnuGraph", "mnuGraphCopy"));
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), form->GraphPane().Image().size());
    // Both pictures are brought to one format first, because the clipboard may hand the image back
    // in another one and QImage compares unequal formats as different.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              form->GraphPane().Image().convertToFormat(QImage::Format_RGB32));

    // The axis moves back by a whole span and forward again.
    const QDateTime before = form->GraphFrame().XScaleL();
    ASSERT_TRUE(run("mnuGraph", "mnuGraphXBB"));
    EXPECT_LT(form->GraphFrame().XScaleL(), before);
    child<QAction>("BTN_XFF")->trigger();
    // Exact equality holds only if the step forward is as long as the step back.
    EXPECT_EQ(form->GraphFrame().XScaleL(), before);
}

TEST_F(CommandsTest, WebUpdateAsksAndNeedsTheMode)
{
    QString text;
    // With the mode off the command ends at this message. The question whether to start now is
    // asked only once the mode is on.
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    ASSERT_TRUE(run("mnuWeb", "mnuWebUpdate"));
    EXPECT_EQ(text, QStringLiteral("WEB出力機能が有効になっていません。\n\n「WEB出力設定」ダイアログで設定を有効にしてください。"));
    gIsWebOutput = true;
    gAnswerNextPlainBox(QMessageBox::No, &text);
    ASSERT_TRUE(run("mnuWeb", "mnuWebUpdate"));
    EXPECT_EQ(text, QStringLiteral("WEB出力を今すぐ行いますか？"));
    EXPECT_TRUE(steps.isEmpty());
    gAnswerNextPlainBox(QMessageBox::Yes);
    ASSERT_TRUE(run("mnuWeb", "mnuWebUpdate"));
    EXPECT_EQ(steps, QStringList{"web"});
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(CommandsTest, DialogsOfTheWindowOpenAndLeaveTheWindowUsable)
{
    // Each dialog opened from its item, closed with its close box.
    struct Case
    {
        const char *menu, *item, *dialog;
    };
    const Case dialogs[] = {
        {"mnuFile", "mnuFileBackup", "frmBackupFile"},
        {"mnuHelp", "mnuHelpAbout", "frmAbout"},
        {"mnuPrivate", "mnuPrivateDateSpanCheck", "frmDateSpanCheck"},
    };
    for (const auto &[menu, item, dialog] : dialogs) {
        SCOPED_TRACE(item);
        bool opened = false, busy = false;
        gOnNextModal(QString::fromLatin1(dialog), [&](QWidget *w) {
            opened = true;
            // Read while the dialog is still open; after run() the same call has to give false
            // again.
            busy = form->myIsActiveMode();
            w->close();
        });
        ASSERT_TRUE(run(menu, item));
        EXPECT_TRUE(opened);
        EXPECT_TRUE(busy);
        EXPECT_FALSE(form->myIsActiveMode());
        // Drops a driver that was not used because its dialog did not open, so that it cannot
        // answer a window of the next round.
        gCancelModalDrivers();
    }

    // Cancelling the data-folder change keeps the program running.
    gOnNextModal(QStringLiteral("frmDataDirChange"), [](QWidget *w) { w->close(); });
    ASSERT_TRUE(run("mnuFile", "mnuFileDataDirChange"));
    EXPECT_FALSE(form->myIsUnloaded());
    EXPECT_FALSE(gIsDataDirChange);
    EXPECT_TRUE(child<QMenu>("mnuFile")->menuAction()->isEnabled());
}

TEST_F(CommandsTest, HelpMenuOpensTheIndexAndAHelpButtonItsPageOrSaysWhyNot)
{
    // The manual of the source tree stands in for the folder beside the program.
    gSetHelpDir(qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/help/"));
    QStringList opened;
    gSetHelpOpener([&](const QUrl &url) { opened << url.fileName(); });

    ASSERT_TRUE(run("mnuHelp", "mnuHelpHelp"));
    // The help button is pressed while the options dialog is open, and the dialog is then closed
    // so that run() can return.
    gOnNextModal(QStringLiteral("frmOption"), [](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
        w->close();
    });
    ASSERT_TRUE(run("mnuOption", "mnuOptionOption"));
    EXPECT_EQ(opened, (QStringList{"index.html", "1130300.html"}));

    // A browser that does not start is told, over the main window.
    gSetHelpOpener([](const QUrl &) { return false; });
    QString told;
    gAnswerNextPlainBox(QMessageBox::Ok, &told);
    ASSERT_TRUE(run("mnuHelp", "mnuHelpHelp"));
    // Only the two ends of the message are compared, because the folder of the manual stands
    // between them.
    EXPECT_TRUE(told.startsWith("ヘルプファイル「") && told.contains("index.html」を開けませんでした。"))
        << told.toStdString();

    // TearDown() does not reset the opener and the help folder, so the test does it here. The
    // first opener also refers to the local list opened.
    gSetHelpOpener({});
    gSetHelpDir(QString());
}

// The real opener runs xdg-open: one that succeeds is told nothing; one
// that fails (no browser behind it) and a missing one are told over the
// main window with the page's path when they end.
TEST_F(CommandsTest, HelpThatXdgOpenCannotOpenIsToldWithThePagesPath)
{
    gSetHelpDir(qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/help/"));
    TestDataDir bin;
    const QByteArray oldPath = qgetenv("PATH");
    // Writes a script named xdg-open that stores its first argument in the file "asked" and ends
    // with the given code. The old "asked" is removed first, so what is read later comes from this
    // run.
    const auto fakeXdgOpen = [&](int exitCode) {
        QFile::remove(bin.file("asked"));
        bin.write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + QFile::encodeName(bin.file("asked"))
                                  + "\"\nexit " + QByteArray::number(exitCode) + "\n");
        // The script can be started only with the execute right, which a newly written file does
        // not have.
        QFile(bin.file("xdg-open")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The test's folder stands first, so its script is found before an installed one. The
        // value is built from oldPath each time, so repeated calls do not lengthen it.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    };
    // The started program ends on its own time, so events are processed until done() holds or ten
    // seconds have passed. The result is false when the time ran out.
    const auto waitFor = [](const std::function<bool()> &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            gProcessEvents();
        return done();
    };
    const auto cannotOpen = [](const QString &page) {
        return "ヘルプファイル「" + gGetHelpDir() + page
            + "」を開けませんでした。\nHTMLファイルを開くブラウザが設定されているか確認してください。";
    };

    // Succeeds: a window's help button, its page's address handed over.
    fakeXdgOpen(0);
    gOnNextModal(QStringLiteral("frmOption"), [](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
        w->close();
    });
    ASSERT_TRUE(run("mnuOption", "mnuOptionOption"));
    ASSERT_TRUE(waitFor([&] { return !bin.read("asked").isEmpty(); }));
    // The address arrives percent-encoded, so both sides are compared as QUrl and not as text.
    EXPECT_EQ(QUrl::fromEncoded(bin.read("asked")), QUrl::fromLocalFile(gGetHelpDir() + "1130300.html"));

    // Fails, then is missing: the menu's index is told (a message wrongly
    // told for the page above would come first and name that page).
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "fails");
        fakeXdgOpen(3);
        if (missing) {
            QFile::remove(bin.file("xdg-open"));
            // Here oldPath is left out, since an installed xdg-open would otherwise be found in
            // place of the removed script.
            qputenv("PATH", QFile::encodeName(bin.path()));
        }
        QString told;
        // Unlike the messages of the other tests, this one may come after run() has returned, when
        // the program has ended, so the answer is armed with a long time limit.
        gAnswerNextPlainBox(QMessageBox::Ok, &told, 10000);
        ASSERT_TRUE(run("mnuHelp", "mnuHelpHelp"));
        // Put back before the wait, because PATH is needed only while the command looks for the
        // program.
        qputenv("PATH", oldPath);
        EXPECT_TRUE(waitFor([&] { return !told.isEmpty(); }));
        EXPECT_EQ(told, cannotOpen("index.html"));
        // With the script gone nothing writes "asked", so there is no address to compare.
        if (!missing) {
            EXPECT_EQ(QUrl::fromEncoded(bin.read("asked")), QUrl::fromLocalFile(gGetHelpDir() + "index.html"));
        }
    }
    qputenv("PATH", oldPath);
    gSetHelpDir(QString());
}
