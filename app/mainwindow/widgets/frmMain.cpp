/*
 * Runs the main window: it builds the controls, loads folders, sensors, alarms and settings, shows
 * the page of the selected tree node and saves on the way out. Form_Load ends by starting a short
 * timer, and that timer opens the first node. From then on a node click goes through RightPainInit
 * to a list or a sensor page, where the selected tab decides between grid, graph and memo. The
 * active flag, the edit flag and the chain depth are shared throughout: they decide which commands
 * are enabled, whether the import cycle may start, and whether a confirmed close runs at once or
 * waits.
 */
#include "mainwindow/widgets/frmMain.h"

#include "alarm/modInfoBar.h"
#include "mainwindow/widgets/clsGraphPane.h"
#include "mainwindow/widgets/clsGridEditMode.h"
#include "mainwindow/modWindowEnabling.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/clsAlarmLogsSource.h"
#include "core/clsIniFile.h"
#include "core/modSaveFailedText.h"
#include "core/FirstViewSetting.h"
#include "core/clsGraphMainHost.h"
#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modVocabulary.h"
#include "core/modYield.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modQuitRequest.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/clsAlarmLogSource.h"
#include "core/widgets/clsInfoBar.h"
#include "core/widgets/clsPaneSplitter.h"
#include "core/widgets/clsProgressBox.h"
#include "core/widgets/clsWindowHostAdapter.h"
#include "core/widgets/modFirstWindowSize.h"
#include "core/widgets/clsProgressBar.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "import/modAutoOption.h"
#include "customgraph/modLoadAllGraphItems.h"
#include "events/clsEvents.h"
#include "events/clsPortCtl.h"
#include "events/modEventKinds.h"
#include "mail/modEventMail.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "mainwindow/clsBrisk.h"
#include "mainwindow/clsSingleInstance.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/widgets/modDialogBindings.h"
#include "mainwindow/modStartUp.h"
#include "mainwindow/modSensorMemo.h"
#include "mainwindow/widgets/clsListViewModel.h"
#include "mainwindow/widgets/clsMainCommands.h"
#include "mainwindow/widgets/clsMainMenuBar.h"
#include "mainwindow/widgets/modListOutput.h"
#include "mainwindow/widgets/modListView.h"
#include "mainwindow/widgets/modSensorTree.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "web/modWebSetting.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QHBoxLayout>
#include <QPainter>
#include <QTreeWidgetItemIterator>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QCursor>

namespace {

// Each tree item carries two values. The tag says what kind of node it is (root, folder or
// sensor), and the key is the id used for the lookup, so code branches on the tag before it uses
// the key as a folder key or a sensor id.
constexpr int kRoleKey = Qt::UserRole;
constexpr int kRoleTag = Qt::UserRole + 1;

// Added to the first line in myCriticalFail. It starts with its own line break, so callers pass a
// single sentence without one.
const QString kAbort = QStringLiteral("\r\n起動を中断します。");

// Design sizes, in twips.
constexpr double kInfoBarHeight = 435;
// Holds the two rows of tab buttons from myBuildPanes: the second row starts at 360 and is 375
// high, which gives 735. A change to the button geometry needs a change here too.
constexpr double kTabHeight = 735;
constexpr double kSplitWidth = 150;
// Used at both ends, as the least width of the tree and as the least distance of the split from
// the right edge. At the least window width of 4500 the split can still move between about 1500
// and 3000.
constexpr double kMinSplit = 1500;
// The right pane starts 40 twips past the split although the bar is 150 wide, so the views cover
// the bar's right 110 twips. The same gap separates the info bar from the panes below it.
constexpr double kGap = 40;
constexpr double kMinWidth = 4500;

} // namespace

// ============================================================================
// Construction: the controls of the window design
// ============================================================================

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(cImageList.Image(QStringLiteral("IMG_SQR_BLUE")));
    // A key is looked up in the window's image list first and in the toolbar's list only when the
    // first gives a null icon. The lambda uses members of this window, so the destructor has to
    // take the provider away again.
    gSetMainImageProvider([this](const QString &key) {
        const QIcon icon = cImageList.Image(key);
        return icon.isNull() ? cImageListToolBar.Image(key) : icon;
    });
    // The order matters: myBuildMenus creates mCommands, which the toolbar is built with, and the
    // toolbar creates the two time scale combos, which myBuildPanes hands to the graph pane.
    myBuildMenus();
    myBuildToolBar();
    myBuildPanes();
    myBuildStatusBar();

    // Started at the end of Form_Load and stopped by its first tick. The first page is therefore
    // loaded from the event loop, after Form_Load has returned.
    cTimerStartUp = new QTimer(this);
    cTimerStartUp->setObjectName(QStringLiteral("cTimerStartUp"));
    cTimerStartUp->setInterval(100);
    connect(cTimerStartUp, &QTimer::timeout, this, &frmMain::cTimerStartUp_Timer);
    // Drives the automatic import, one check every 10 seconds. It is not started here:
    // mySetAutoMode starts and stops it, and its running state is the auto mode itself.
    cTimer = new QTimer(this);
    cTimer->setObjectName(QStringLiteral("cTimer"));
    cTimer->setInterval(10000);
    connect(cTimer, &QTimer::timeout, this, &frmMain::cTimer_Timer);
    mClock = new QTimer(this);
    mClock->setInterval(1000);
    connect(mClock, &QTimer::timeout, this, &frmMain::myUpdateClock);

    // A session that ends (logout, shutdown) closes without questions and
    // still saves.
    gSetQuitRequested(false);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { mblnSessionEnding = true; });
    // A second way into the unload, for a quit that does not pass through closeEvent. When the
    // window has already been unloaded, mblnUnloaded makes this call return at once.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Form_Unload(); });
    resize(myTwipsToPx(12000), myTwipsToPx(8000));
}

// Takes back the pointers to this window and its members that the constructor and Form_Load gave
// to the global services, which would otherwise point at a destroyed object. The main form and the
// tray record are cleared only if they still name this window, so another window's registration
// stays.
frmMain::~frmMain()
{
    gSetMainImageProvider(nullptr);
    gSetBusyMainWindow(nullptr);
    gSetMainWindowHost(nullptr);
    gSetAlarmHost(nullptr);
    gSetInfoBarMainWindow(nullptr);
    gSetAlarmEventList(nullptr);
    gSetPortCtl(nullptr);
    if (gMainForm() == this)
        gSetMainForm(nullptr);
    if (gTrayIconData.window == this)
        gTrayIconData.window = nullptr;
}

// There are 1440 twips to the inch, so the result depends on the screen: at 96 dpi 12000 twips are
// 800 px and 1500 are 100 px. The result is rounded to whole pixels, for example 40 twips give
// 2.67 and so 3 px.
int frmMain::myTwipsToPx(double twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

// Not rounded, so that the layout can be worked out in twips and rounded once, when the geometry
// is set. Going both ways is not exact: 40 twips become 3 px, and 3 px at 96 dpi are 45 twips.
double frmMain::myPxToTwips(int px) const
{
    return px * 1440.0 / logicalDpiX();
}

void frmMain::myBuildMenus()
{
    mCommands = new clsMainCommands(*this, this);
    setMenuBar(new clsMainMenuBar(this));
    mCommands->BuildMenus(menuBar());
    // The menus are found by their object names, so BuildMenus must have run first. mnuWeb and
    // mnuViewListSensor are used straight away and mnuPrivate in Form_Load, so a renamed menu has
    // to be renamed here as well.
    mnuWeb = findChild<QMenu *>(QStringLiteral("mnuWeb"));
    mnuItem = findChild<QMenu *>(QStringLiteral("mnuItem"));
    mnuFileOutput = findChild<QMenu *>(QStringLiteral("mnuFileOutput"));
    mnuPrivate = findChild<QMenu *>(QStringLiteral("mnuPrivate"));
    mnuWeb->menuAction()->setVisible(false);
    findChild<QAction *>(QStringLiteral("mnuViewListSensor"))->setChecked(true);
    // Runs the same rules as opening the Edit menu. Whether the clipboard holds text is one of
    // their inputs, so the shortcut keys stay right when another program changes the clipboard
    // while the menu is closed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &frmMain::mnuEdit_Click);
}

void frmMain::myBuildToolBar()
{
    cToolBar = addToolBar(QStringLiteral("cToolBar"));
    cToolBar->setObjectName(QStringLiteral("cToolBar"));
    cToolBar->setMovable(false);

    // Both combos sit in one container, so that the time scale can be enabled or disabled as a
    // unit and placed in the toolbar as one widget. It starts disabled.
    picToolXScale = new QWidget(cToolBar);
    picToolXScale->setObjectName(QStringLiteral("picToolXScale"));
    auto *lay = new QHBoxLayout(picToolXScale);
    lay->setContentsMargins(2, 0, 2, 0);
    cmbXTimeUnit = new QComboBox(picToolXScale);
    cmbXTimeUnit->setObjectName(QStringLiteral("cmbXTimeUnit"));
    cmbXTimeScale = new QComboBox(picToolXScale);
    cmbXTimeScale->setObjectName(QStringLiteral("cmbXTimeScale"));
    lay->addWidget(cmbXTimeUnit);
    lay->addWidget(cmbXTimeScale);
    picToolXScale->setMinimumWidth(myTwipsToPx(1500));
    picToolXScale->setEnabled(false);
    mCommands->BuildToolBar(cToolBar, picToolXScale, cImageListToolBar);
    // The action exists only after BuildToolBar. mySetAutoMode writes its icon through this
    // pointer without a test, so the name must stay the same on both sides.
    mBtnAuto = findChild<QAction *>(QStringLiteral("BTN_AUTO"));
}

void frmMain::myBuildPanes()
{
    mClient = new QWidget(this);
    mClient->setObjectName(QStringLiteral("mClient"));
    setCentralWidget(mClient);

    picInfoBar = new clsInfoBar(mClient);
    picInfoBar->setFrameShape(QFrame::StyledPanel);
    auto *il = new QHBoxLayout(picInfoBar);
    il->setContentsMargins(6, 0, 6, 0);
    il->addWidget(picInfoBar->Label());
    // A double-click on the flashing bar resets it.
    connect(picInfoBar, &clsInfoBar::DoubleClicked, this, [this] {
        if (!mblnActiveMode && !mblnEditMode)
            mCommands->picInfoBar_DblClick();
    });
    picInfoBar->hide();

    cTView = new QTreeWidget(mClient);
    cTView->setObjectName(QStringLiteral("cTView"));
    cTView->setHeaderHidden(true);
    cTView->setIconSize(QSize(16, 16));
    // The filter is needed on both objects: focus and key events arrive at the tree itself, mouse
    // events at its viewport. eventFilter tells the two apart by the watched pointer. The list
    // below is set up the same way.
    cTView->installEventFilter(this);
    cTView->viewport()->installEventFilter(this);
    connect(cTView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { cTView_NodeClick(item); });

    // The callback receives the dragged position by value, and myLayoutPanes limits that copy in
    // place. The position that holds afterwards is the one myLayoutPanes stores in mdblSplitV.
    mSplitter = new clsPaneSplitter(mClient, [this](double left) { myLayoutPanes(left); });
    imgSplitV = mSplitter->Bar();
    picSplitV = mSplitter->Line();
    picSplitV->setFrameShape(QFrame::Box);

    cLView = new QTreeView(mClient);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setItemsExpandable(false);
    cLView->setUniformRowHeights(true);
    cLView->setSortingEnabled(false);
    cLView->setIconSize(QSize(16, 16));
    cLView->setSelectionMode(QAbstractItemView::SingleSelection);
    cLView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cLView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mLViewModel = new clsListViewModel(&cImageList, cLView);
    cLView->setModel(mLViewModel);
    cLView->header()->setStretchLastSection(false);
    cLView->installEventFilter(this);
    cLView->viewport()->installEventFilter(this);
    connect(cLView, &QAbstractItemView::doubleClicked, this, [this] { cLView_DblClick(); });

    cFGrid = new QTableView(mClient);
    cFGrid->setObjectName(QStringLiteral("cFGrid"));
    mFgMain = new clsDataGrid(this);
    mFgMain->SetControl(cFGrid);
    connect(mFgMain, &clsDataGrid::ProcStart, this, &frmMain::mFgMain_ProcStart);
    connect(mFgMain, &clsDataGrid::ProcStatus, this, &frmMain::mFgMain_ProcStatus);
    mGraphFrame = std::make_unique<clsGraphFrame>();
    connect(mGraphFrame.get(), &clsGraphFrame::ProtStart, this, &frmMain::mGraphFrame_ProtStart);
    connect(mGraphFrame.get(), &clsGraphFrame::ProtStatus, this, &frmMain::mGraphFrame_ProtStatus);
    cFGrid->hide();

    fraTab = new QFrame(mClient);
    fraTab->setObjectName(QStringLiteral("fraTab"));
    // Eight tabs in two rows of four: button 5 is column 1, row 1, so it lies at 1800, 360. Each
    // is 15 twips wider and higher than its step, so neighbours overlap slightly. Being exclusive
    // among the children of fraTab, one stays checked at a time. The names optTab0 to optTab7 are
    // the only handle the other methods have on them.
    for (int i = 0; i < 8; ++i) {
        auto *b = new QPushButton(fraTab);
        b->setObjectName(QStringLiteral("optTab%1").arg(i));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setGeometry(myTwipsToPx((i % 4) * 1800), myTwipsToPx((i / 4) * 360), myTwipsToPx(1815), myTwipsToPx(375));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { optTab_Click(qint16(i)); });
    }
    fraTab->hide();

    picPanel = new QFrame(mClient);
    picPanel->setObjectName(QStringLiteral("picPanel"));
    picGraph = new QLabel(picPanel);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    cVscroll = new QScrollBar(Qt::Vertical, picPanel);
    cVscroll->setObjectName(QStringLiteral("cVscroll"));
    cHScroll = new QScrollBar(Qt::Horizontal, picPanel);
    cHScroll->setObjectName(QStringLiteral("cHScroll"));
    // From here on a resize of the panel reaches eventFilter, although mGraphPane is created a few
    // lines further down. That is why the resize branch tests the pointer before using it.
    picPanel->installEventFilter(this);
    picPanel->hide();
    picBack = new QFrame(mClient);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->hide();
    mGridEditMode = new clsGridEditMode(*this, *mFgMain, cFGrid);
    mGridEditMode->setRefreshView([this](clsSensor &objSensor) { myDataViewRefresh(objSensor); });
    // The graph pane works on widgets that others created, so it has to come after the panel, the
    // cover, the scroll bars and the combos of the toolbar.
    mGraphPane = new clsGraphPane(*this, *mGraphFrame,
                                  {picPanel, picBack, picGraph, cHScroll, cVscroll, cmbXTimeUnit, cmbXTimeScale});

    txtMemo = new QPlainTextEdit(mClient);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    // Memo lines never wrap at the box's width.
    txtMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMemo->hide();

    picProgMsg = new clsProgressBox(mClient);
    // The bar object draws into the bar of the progress box. Progress reported while the box is
    // hidden is counted but not seen, until myProgStart shows the box.
    mProgBar.SetControl(picProgMsg->Bar());
}

void frmMain::myBuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("cStatusBar"));
    bar->setSizeGripEnabled(false);
    // Builds one sunken label and returns it. The stretch decides who gets the spare width: only
    // the message panel has 1, so the date, time and mode panels stay as narrow as their content
    // allows.
    auto panel = [&](const QString &name, int stretch) {
        auto *l = new QLabel(bar);
        l->setObjectName(name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(l, stretch);
        return l;
    };
    mPanelMsg = panel(QStringLiteral("KEY_MSG"), 1);
    mPanelDate = panel(QStringLiteral("KEY_DATE"), 0);
    mPanelTime = panel(QStringLiteral("KEY_TIME"), 0);
    mPanelMode = panel(QStringLiteral("KEY_MODE"), 0);
    mPanelMode->setMinimumWidth(myTwipsToPx(1500));
    // Fills date and time now, because mClock starts only at the end of Form_Load and its first
    // tick comes a second later.
    myUpdateClock();
}

void frmMain::myUpdateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    mPanelDate->setText(now.toString(QStringLiteral("yyyy/MM/dd")));
    mPanelTime->setText(now.toString(QStringLiteral("hh:mm")));
}

// ============================================================================
// Start-up
// ============================================================================

bool frmMain::Form_Load(const QString &commandLine)
{
    // 1. Global objects: the registers and logs are the process's own; bind
    //    this window to the services that reach it.
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    gSetBusyMainWindow(this);
    gSetMainWindowHost(this);
    gSetAlarmHost(this);
    gSetInfoBarMainWindow(this);
    gSetAlarmEventList(&gEvents);
    cPort = std::make_unique<clsPortCtl>();
    gSetPortCtl(cPort.get());
    // Static, because the destructor does not take this registration back: the pointer handed over
    // here has to stay valid after the window is gone.
    static clsAlarmLogsSource alarmLogSource(gLogAlarm);
    gSetAlarmLogSource(&alarmLogSource);
    gSetMainForm(this);

    // 3.-5. Command line, caption, debug mode.
    bool noHelp = false, debug = false;
    // Comes before the single-instance check because the debug flag is one of its inputs. The same
    // flag also sets the title and the visibility of the private menu.
    gParseCommandLine(commandLine, noHelp, debug);
    if (debug)
        setWindowTitle(QStringLiteral("Kelvara （社内用デバッグモード） Ver ") + gGetAppVersion());
    else
        setWindowTitle(QStringLiteral("Kelvara Ver ") + gGetAppVersion());
    gIsDebugMode = debug;
    mnuPrivate->menuAction()->setVisible(debug);

    // 6. Single instance.
    mInstance = std::make_unique<clsSingleInstance>(gGetAppVersion(), debug);
    // Only the first instance goes on. Activated ends this start without a message, AlreadyRunning
    // tells the user first. Both leave through myFailStartUp, which sets gIsStartupError, so that
    // the unload of this instance writes no settings over those of the running one.
    switch (mInstance->Start()) {
    case clsSingleInstance::Result::First:
        connect(mInstance.get(), &clsSingleInstance::activateRequested, this, &frmMain::myOnActivateRequest);
        break;
    case clsSingleInstance::Result::Activated:
        return myFailStartUp();
    case clsSingleInstance::Result::AlreadyRunning:
        gPlainMsgBox(nullptr, QStringLiteral("このアプリケーションは既に起動されています。"), QMessageBox::Information);
        return myFailStartUp();
    }

    // 7.-8. Tray record, help.
    gTrayIconData.window = this;
    gTrayIconData.icon = windowIcon();
    gSetHelpDir(noHelp ? QString() : gDefaultHelpDir());
    gSetHelpFailureNotice([](const QString &message) {
        // The owner is found when the message is shown, not when the notice is registered. A modal
        // dialog that is open at that time gets the box, so that it does not appear behind the
        // dialog; otherwise the main form owns it.
        QWidget *owner = QApplication::activeModalWidget();
        gPlainMsgBox(owner ? owner : gMainForm(), message, QMessageBox::Warning);
    });

    // 9. Data folder, settings, registers, alarms, automatic import.
    if (!myInitDataFolder())
        return myFailStartUp();
    // The settings file lies in the data folder, so its name can be set only after
    // myInitDataFolder has settled which folder that is. The reads below use this name.
    gIniFile.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("kelvara.ini")));
    gReadWindowSetting();
    if (!gReadIni())
        return myCriticalFail(QStringLiteral("設定ファイルが正常に読み込めませんでした。"));
    // The order down to the events matters. Types and kinds are registered before anything is
    // loaded, and the sensors are loaded before myLoadAlarmAndEvents, which passes gSensors to the
    // event list. Each failed load shows its own first line and ends the start.
    gRegisterAllSensorTypes();
    gRegisterEventKinds();
    gRegisterMailEventKind();
    gBindAllDialogs();
    if (!myLoadFoldersAndSensors())
        return myCriticalFail(QStringLiteral("フォルダ・センサ設定の読み込みに失敗しました。"));
    if (!gLoadAllGraphItems())
        return myCriticalFail(QStringLiteral("カスタムグラフ設定の読み込みに失敗しました。"));
    if (!myLoadAlarmAndEvents())
        return myCriticalFail(QStringLiteral("設定ファイルが正常に読み込めませんでした。"));
    gSyncAlarmLevels();
    if (!gReadAutoOption())
        return myCriticalFail(QStringLiteral("自動取込設定の読み込みに失敗しました。"));

    // 10.-11. Tree and first view.
    myBuildSensorTree();
    // The tree has to be built before, since the saved node is searched in it. A plain false is
    // enough here: mySelectFirstView has already shown the message and run the failure steps.
    if (!mySelectFirstView())
        return false;

    // 12. Running.
    cTimerStartUp->start();
    mGraphPane->InitCombos();
    // Comes before the test of gIsBatuDisabled below, because the web service mode sets that flag.
    // In the other order the close box would stay usable in that mode.
    myApplyWebServiceMode(gIsWebOutput);
    if (gIsBatuDisabled)
        gSetCloseMenuEnabled(this, false);
    picGraph->move(0, 0);
    mblnPopupMenu = false;
    mblnTaskTray = false;
    // Cleared only once everything has loaded. While it is set, Form_Unload returns before it
    // saves, so a half-loaded state is not written back.
    gIsStartupError = false;
    gIsDataDirChange = false;
    // The custom-graph window counts as open while it is bound to the
    // broadcasts: from the end of its load to its unload.
    gSetBusyGraphWindow(nullptr);
    gSetInfoBarGraphWindow(nullptr);
    clsSaveReport saved;
    saved.SaveLogs();
    saved.Report(this);
    mClock->start();
    myChangWindowEnabled();
    return true;
}

// The common end of a start that failed: it keeps the logs, marks the start as failed for
// Form_Unload and stops both timers, so that no page is opened and no cycle runs. It returns false
// so that Form_Load can pass the result straight on.
bool frmMain::myFailStartUp()
{
    clsSaveReport saved;
    saved.SaveLogs();
    saved.Report(this);
    gIsStartupError = true;
    cTimer->stop();
    cTimerStartUp->stop();
    return false;
}

bool frmMain::myCriticalFail(const QString &firstLine)
{
    gPlainMsgBox(this, firstLine + kAbort, QMessageBox::Critical);
    return myFailStartUp();
}

bool frmMain::myInitDataFolder()
{
    const QString stored = gReadDataDir();
    bool fromDialog = false;
    // A stored folder that no longer exists is treated like none at all: the user is asked. A true
    // result of the dialog ends the start; otherwise the folder now set is written to the start-up
    // file, and a failed write is reported without stopping the start.
    if (!stored.isEmpty() && gFolderExists(stored)) {
        gSetDataDir(stored);
    } else {
        if (gShowOptionDataDir())
            return false;
        clsSaveReport saved;
        saved.Check(gWriteDataDir(gGetDataDir()), gGetStartupIniPath());
        saved.Report(this);
        fromDialog = true;
    }
    // The logs can be opened only when the data folder is known. That is why the choice made in
    // the dialog is remembered in fromDialog and logged afterwards.
    gInitLogFiles();
    gLogDebug.Add(0, QStringLiteral("AppStart-Ver") + gGetAppVersion());
    if (fromDialog) {
        const QString line = QStringLiteral("データフォルダを「") + gGetDataDir() + QStringLiteral("」に設定しました。");
        gLogNormal.Add(0, line);
        gLogDebug.Add(0, line);
    }
    myWriteVersionFile();
    return true;
}

// The sensor folders, the sensor list and every sensor's settings; False on
// the first failure (the reader has logged it).
bool frmMain::myLoadFoldersAndSensors()
{
    return gLoadAllSensors();
}

bool frmMain::myLoadAlarmAndEvents()
{
    // The alarm parameters come first because the event list is loaded with the alarm mode and the
    // number of alarm levels taken from them.
    if (!gAlarm.LoadParameter())
        return false;
    if (!gEvents.LoadEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count(), gSensors))
        return false;
    // Only when alarms are in use does the bar get content: it flashes if the stored alarm status
    // says so, otherwise it shows its message without flashing.
    myInfoBarVisible(gAlarm.IsUseAlarm());
    if (gAlarm.IsUseAlarm()) {
        if (gAlarm.AlarmStatus().IsFlash())
            gInfoBarFlashStartAll();
        else
            gInfoBarSetMsgAll();
    }
    return true;
}

bool frmMain::mySelectFirstView()
{
    FirstViewSetting fv;
    if (!gReadFirstView(fv)) {
        myCriticalFail(QStringLiteral("起動時画面設定の読み込みに失敗しました。"));
        return false;
    }
    // DEFAULT selects the start view fixed in the settings; any other mode selects the view saved
    // by Form_Unload at the last exit. Type, id and tab are taken from the same set, never mixed.
    const bool def = fv.FirstViewMode == QLatin1String("DEFAULT");
    const QString type = def ? fv.DefaultItemType : fv.LastItemType;
    const QString id = def ? fv.DefaultItemID : fv.LastItemID;
    const qint16 tab = def ? fv.DefaultTabIndex : fv.LastTabIndex;
    // A node that is gone, such as a sensor removed since, falls back to the root. Setting the
    // current item does not open the page, since the tree is connected to clicks only;
    // cTimerStartUp_Timer opens it.
    QTreeWidgetItem *node = myFindNode(id);
    if (!node)
        node = myFindNode(QStringLiteral("KEY_ROOT"));
    cTView->setCurrentItem(node);
    // The tab is stored on the sensor, because myRightPainInitForSensor opens the page with
    // LastTabIndex. With a saved tab of 3 the first page therefore opens on tab 3.
    if (type == kItemTViewSensor) {
        if (clsSensor *s = gSensors.Item(id))
            s->setLastTabIndex(tab);
    }
    return true;
}

void frmMain::cTimerStartUp_Timer()
{
    // Stopped before anything else: loading the page handles events and can take longer than the
    // 100 ms interval, and a second tick would otherwise start it again.
    cTimerStartUp->stop();
    cTView_NodeClick(cTView->currentItem());
    // The exchange clears the flag while reading it, so the window is fitted to its content once
    // at most. It comes after the node is opened, when the list already has its columns.
    if (std::exchange(mSizeToContent, false))
        gGrowToShowWhole(this, cToolBar, cLView);
    if (gIsGraphShowFirst)
        gShowGraphMain();
    gRunStartupUpdateCheck();
}

void frmMain::myApplyWebServiceMode(bool bIsWebServiceMode)
{
    // The web service mode also switches off the automatic update check and the close box. Leaving
    // the mode hides the menu and clears the text, but does not touch those two flags.
    if (bIsWebServiceMode) {
        gIsAutoUpdateCheck = false;
        gIsBatuDisabled = true;
        mnuWeb->menuAction()->setVisible(true);
        mPanelMode->setText(QStringLiteral("Tavelモード"));
    } else {
        mnuWeb->menuAction()->setVisible(false);
        mPanelMode->setText(QString());
    }
}

void frmMain::myOnActivateRequest()
{
    // The tray has to be left first, since it is what enables the controls again. Clearing the
    // minimised and maximised bits means that a maximised window comes back in its normal size.
    if (mblnTaskTray)
        myLeaveTray();
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
}

// ============================================================================
// Tree and right pane: the clicks of the tree and the list, the right pane
// for the selected node, the sensor page and the list output
// ============================================================================

QTreeWidgetItem *frmMain::myFindNode(const QString &key) const
{
    return gFindTreeNode(cTView, key);
}

void frmMain::myBuildSensorTree()
{
    gBuildSensorTree(cTView, mlngPreNode, cImageList);
}

void frmMain::myRefreshSensorTree()
{
    gRefreshSensorTree(cTView, cImageList);
}

// Returns null when no node is selected or when the key belongs to no sensor, as for the root.
// Callers use this test instead of checking the tag.
clsSensor *frmMain::mySelectedSensor() const
{
    const QTreeWidgetItem *n = cTView->currentItem();
    return n ? gSensors.Item(n->data(0, kRoleKey).toString()) : nullptr;
}

// Opens the page of a node. mlngPreNode holds the index of the node opened last, so a second click
// on the same node only updates the enabling and does not load the data again. The index is
// recorded even when the page throws, so repeated clicks do not run into the same failure each
// time; choosing another node first opens it anew.
void frmMain::cTView_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const qint32 index = gTreeNodeIndex(cTView, node);
    try {
        if (index == mlngPreNode) {
            myChangWindowEnabled();
            return;
        }
        // RightPainInit works from the current item and not from a parameter, so the clicked node
        // has to become the current one before the call.
        if (cTView->currentItem() != node)
            cTView->setCurrentItem(node);
        RightPainInit();
        myChangWindowEnabled();
        mlngPreNode = index;
    } catch (const std::exception &) {
        mlngPreNode = index;
    }
}

void frmMain::cLView_DblClick()
{
    const QModelIndex hit = cLView->currentIndex();
    if (!hit.isValid())
        return;
    // The tag sits on the first column, whichever column was hit. It is used as the key of a tree
    // node, and the node is opened on the same path as a click in the tree.
    const QString tag = hit.siblingAtColumn(0).data(clsListViewModel::RoleTag).toString();
    QTreeWidgetItem *node = myFindNode(tag);
    if (!node)
        return;
    cTView->setCurrentItem(node);
    cTView_NodeClick(node);
}

void frmMain::myTreeMouseUp(QMouseEvent *event)
{
    // The flag carries a right click from its release to the popup and is cleared once the menu is
    // up. A left release finds it false and does nothing here. The press itself was swallowed by
    // eventFilter, so the menu acts on the selected node even when the mouse is over another one.
    QTreeWidgetItem *n = cTView->itemAt(event->position().toPoint());
    if (n && event->button() == Qt::RightButton)
        mblnPopupMenu = true;
    // The click that follows the release.
    if (n && mblnPopupMenu) {
        myShowItemPopup();
        mblnPopupMenu = false;
    }
}

void frmMain::myListMouseUp(QMouseEvent *event)
{
    const QModelIndex hit = cLView->indexAt(event->position().toPoint());
    if (hit.isValid() && event->button() == Qt::RightButton)
        mblnPopupMenu = true;
    if (!hit.isValid())
        return;
    // Runs for a left release too: a click may have changed the selected row, and the usable
    // commands depend on it. It comes before the popup, so that the menu opens with the right
    // items enabled.
    myChangWindowEnabled();
    if (mblnPopupMenu) {
        myShowItemPopup();
        mblnPopupMenu = false;
    }
}

void frmMain::myShowItemPopup()
{
    // Shown without waiting: the menu's commands work on the selected item.
    mnuItem->popup(QCursor::pos());
}

// Hides whatever any page may have shown, so that a list page need not know what was there before.
// The sensor page does not use it: myDataViewLoad hides the parts itself.
void frmMain::myHideRightPane()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cLView, cFGrid, txtMemo, picPanel, picBack, fraTab})
        w->hide();
}

void frmMain::RightPainInit()
{
    const QTreeWidgetItem *n = cTView->currentItem();
    if (!n)
        return;
    const QString tag = n->data(0, kRoleTag).toString();
    const QString key = n->data(0, kRoleKey).toString();
    if (tag == kItemTViewRoot)
        myRightPainInitForList(QString());
    else if (tag == kItemTViewFolder)
        myRightPainInitForList(key);
    else if (tag == kItemTViewSensor)
        myRightPainInitForSensor(key);
}

void frmMain::myRightPainInitForList(const QString &strFolderKey)
{
    myHideRightPane();
    // The widths are taken from the view before the list is built again; afterwards the old
    // columns would no longer be there to read. RightPainRefresh keeps the same order.
    gStoreListColumnWidths(cLView);
    gBuildListView(cLView, strFolderKey);
}

void frmMain::myRightPainInitForSensor(const QString &strSensorId)
{
    clsSensor *s = gSensors.Item(strSensorId);
    if (!s)
        return;
    fraTab->show();
    // Setting the previous tab to 0 makes the next call only check button 0: optTab_Click sees the
    // same index and returns. Otherwise it would show tab 0 and store 0 as the sensor's last tab,
    // and a remembered tab 3 would be lost before myDataViewInit reads it below.
    mlngPreTab = 0;
    setTabSelectedIndex(0);
    gSetSensorTabs(*this, *s);
    myDataViewInit(*s, s->LastTabIndex());
}

void frmMain::RightPainRefresh()
{
    const QTreeWidgetItem *n = cTView->currentItem();
    if (!n)
        return;
    const QString tag = n->data(0, kRoleTag).toString();
    if (tag == kItemTViewRoot || tag == kItemTViewFolder) {
        gStoreListColumnWidths(cLView);
        gRefreshListView(cLView);
    } else if (tag == kItemTViewSensor) {
        // No tab has the index -1, so optTab_Click cannot take its early return and shows the
        // selected tab again. myDataViewLoad uses the same means.
        mlngPreTab = -1;
        optTab_Click(TabSelectedIndex());
    }
}

void frmMain::myAfterNewData()
{
    // New data needs more than a redraw for a sensor: the page is loaded afresh, with a new graph
    // buffer, on the tab that is open. Lists, and a sensor node whose sensor is not found, take
    // the ordinary refresh.
    if (SelectedTreeItemTag() == kItemTViewSensor) {
        if (clsSensor *s = mySelectedSensor()) {
            myDataViewInit(*s, TabSelectedIndex());
            return;
        }
    }
    RightPainRefresh();
}

// ---- Sensor page -------------------------------------------------------------

void frmMain::SetTabItem(qint16 intIndex, const QString &strKind, qint32 lngTypeNum, const QString &strCaption)
{
    auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(intIndex));
    if (!b)
        return;
    b->setText(strCaption);
    // Kind and type number are packed into one text: G and 3 become "G3". GetTabKind reads the
    // first character and GetTabTypeNum the last, so the kind must be one letter and the number a
    // single digit.
    b->setProperty("kvTag", strKind + QString::number(lngTypeNum));
    // The kind H marks an unused button and hides it. Kinds D, G and M mean data, graph and memo;
    // optTab_Click branches on the same letters.
    b->setVisible(strKind != QLatin1String("H"));
    QColor color;
    if (strKind == QLatin1String("D"))
        color = QColor(0, 0, 255);
    else if (strKind == QLatin1String("G"))
        color = QColor(255, 0, 0);
    else if (strKind == QLatin1String("M"))
        color = QColor(0, 255, 0);
    if (color.isValid()) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, color);
        b->setPalette(p);
    }
}

QString frmMain::GetTabKind(qint16 intIndex) const
{
    const auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(intIndex));
    return b ? b->property("kvTag").toString().left(1) : QString();
}

qint32 frmMain::GetTabTypeNum(qint16 intIndex) const
{
    const auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(intIndex));
    return b ? b->property("kvTag").toString().right(1).toInt() : 0;
}

// Checking a button from code does not emit clicked, so the handler is called by hand. If the tab
// is already the current one, that call returns without loading anything.
void frmMain::setTabSelectedIndex(qint16 intIndex)
{
    auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(intIndex));
    if (!b)
        return;
    b->setChecked(true);
    optTab_Click(intIndex);
}

bool frmMain::TabEnabled() const { return fraTab->isEnabled(); }

void frmMain::setTabEnabled(bool bEnabled)
{
    // The selection is read before the buttons change and set again after they are enabled, so
    // that the same tab is selected once the window is usable again.
    const qint16 sel = TabSelectedIndex();
    for (QPushButton *b : fraTab->findChildren<QPushButton *>())
        b->setEnabled(bEnabled);
    fraTab->setEnabled(bEnabled);
    if (bEnabled) {
        if (auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(sel)))
            b->setChecked(true);
    }
}

void frmMain::optTab_Click(qint16 Index)
{
    // Callers steer this test: -1 in mlngPreTab forces the tab to be shown, and an equal index
    // suppresses it. Without a selected sensor nothing is shown or recorded.
    if (Index == mlngPreTab)
        return;
    clsSensor *s = mySelectedSensor();
    if (!s)
        return;
    const QString kind = GetTabKind(Index);
    if (kind == QLatin1String("D"))
        myTabShowData(*s, GetTabTypeNum(Index));
    else if (kind == QLatin1String("G"))
        myTabShowGraph(*s, GetTabTypeNum(Index));
    else if (kind == QLatin1String("M"))
        myTabShowMemo();
    myChangWindowEnabled();
    // The widget that belongs to the kind of tab gets the focus, but only if it is enabled and
    // visible. Focus matters beyond the keyboard: myGetSelectedItem derives the selected item from
    // the focus widget.
    QWidget *focus = kind == QLatin1String("D")   ? static_cast<QWidget *>(cFGrid)
                     : kind == QLatin1String("G") ? static_cast<QWidget *>(picPanel)
                     : kind == QLatin1String("M") ? static_cast<QWidget *>(txtMemo)
                                                  : nullptr;
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    // Remembered on the sensor, so that its page opens on this tab the next time, and in
    // mlngPreTab for the test at the top. Both are set after the view was shown.
    s->setLastTabIndex(Index);
    mlngPreTab = Index;
    if (auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(Index)))
        b->setChecked(true);
}

void frmMain::myTabShowData(clsSensor &objSensor, qint32 lngDataType)
{
    // The grid is filled while it is hidden and picBack covers its place, so the user does not see
    // it change row by row. The override cursors form a stack, so this one must be restored even
    // when a caller has set its own.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    txtMemo->hide();
    mFgMain->setView(false);
    picPanel->hide();
    picBack->show();
    mFgMain->SetViewData(objSensor, lngDataType);
    mFgMain->setTextMatrix(0, 0, objSensor.HeaderName(0, lngDataType, false));
    mFgMain->setView(true);
    picBack->hide();
    QApplication::restoreOverrideCursor();
}

void frmMain::myTabShowMemo()
{
    // The text is not loaded here: mySensorMemoLoad put it in the box when the page was opened, so
    // edits survive a change of tabs.
    mFgMain->setView(false);
    picPanel->hide();
    picBack->hide();
    txtMemo->show();
    mySetStatusBarText(mFgMain->GetStatus());
}

void frmMain::myLoadGridFromPage(clsSensor &objSensor)
{
    // The graphs count from 1, so Item(1) is the first one and needs a count above 0. Its buffer
    // already holds the data that were read; only without a graph or a buffer does the grid read
    // the file itself.
    const clsGraphChild *first = mGraphFrame->GraphChilds().Count() > 0 ? mGraphFrame->GraphChilds().Item(1) : nullptr;
    if (!first || !first->DataBuf())
        mFgMain->LoadFromSensorDataFile(objSensor);
    else
        mFgMain->LoadFromBuffer(objSensor, *first->DataBuf(), false);
}

void frmMain::myDataViewInit(clsSensor &objSensor, qint16 intTabIndex)
{
    myDataViewLoad(objSensor, true, intTabIndex);
}

void frmMain::myDataViewRefresh(clsSensor &objSensor)
{
    myDataViewLoad(objSensor, false, TabSelectedIndex());
}

// Loads a sensor page and then shows one tab of it. With bIsNewPage the first graph, its buffer
// and the memo are replaced as well; without it, as in the refresh for the edit mode, the graph
// already there is kept and only the grid is loaded again. In both cases the tab is shown by
// optTab_Click at the end.
void frmMain::myDataViewLoad(clsSensor &objSensor, bool bIsNewPage, qint16 intTabIndex)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mFgMain->setView(false);
    cLView->hide();
    txtMemo->hide();
    picPanel->hide();
    picBack->show();
    // Set before the load starts, because the progress signals let the GUI handle events in
    // between. Being busy locks the commands, holds back the automatic cycle and makes a close
    // wait.
    gSetActiveModeAll(true);
    const QString loading = QStringLiteral("データを読み込んでいます・・・");
    mySetStatusBarText(loading);
    myProgSetMsgA(loading);
    myProgSetMsgB(objSensor.NameWithType());
    myProgStart();
    if (bIsNewPage) {
        // The page's first graph reads the data file into its buffer, which
        // the grid loads from: the file is read once for both. The last
        // page's rows go first, so that its file's memory takes the read.
        mFgMain->setDataRows(0);
        mGraphFrame->GraphChilds().Clear();
        mGraphFrame->GraphChilds().Add(&objSensor, 1, true);
    }
    myLoadGridFromPage(objSensor);
    if (bIsNewPage)
        mySensorMemoLoad(objSensor);
    myProgStop();
    // A graph tab is drawn next, busy again before any event is handled:
    // the window stays busy from the load to the end of the drawing, so a
    // close confirmed during the load waits for the drawing too.
    const bool drawsNext = GetTabKind(intTabIndex) == QLatin1String("G") && mySelectedSensor();
    if (!drawsNext)
        gSetActiveModeAll(false);
    QApplication::restoreOverrideCursor();
    // The tab may be the one that was open before. The reset makes optTab_Click show it anyway,
    // now with the new data.
    mlngPreTab = -1;
    optTab_Click(intTabIndex);
    // Ends the busy state kept for the drawing, but only if it is still on: the drawing may
    // already have ended it, and ending it again would repeat the enabling for nothing.
    if (drawsNext && mblnActiveMode)
        gSetActiveModeAll(false);
    mFgMain->ScrollLastRow();
    mySetStatusBarText(mFgMain->GetStatus());
}

void frmMain::mySensorMemoLoad(const clsSensor &objSensor)
{
    // The box stays bound to one file through mstrMemoFile. Loading the same sensor again leaves
    // the text alone, so unsaved edits are not replaced by the text on disk.
    const QString path = objSensor.FileNameSensorMemo();
    if (mstrMemoFile == path)
        return;
    // The old text has to be saved before the path changes, since mySensorMemoSave writes the box
    // to whatever mstrMemoFile names. In the other order one sensor's memo would go into another's
    // file.
    clsSaveReport saved;
    mySensorMemoSave(saved);
    saved.Report(this);
    mstrMemoFile = path;
    QString text, err;
    if (!gReadSensorMemo(path, text, err)) {
        // The box stays unbound, so that no later save writes the empty
        // text over a file that is there but could not be read.
        txtMemo->setPlainText(QString());
        mstrMemoFile.clear();
        gLogDebug.Add(1, QStringLiteral("mySensorMemoLoad() Err = ") + err);
        return;
    }
    if (text.isEmpty() || text == QLatin1String("\r\n"))
        text = gSensorMemoHint();
    txtMemo->setPlainText(text);
}

void frmMain::mySensorMemoSave(clsSaveReport &report)
{
    // No path means that no memo is bound: none was opened yet, reading failed, or
    // myReleaseSensorMemo let it go. The box is then not written anywhere.
    if (mstrMemoFile.isEmpty())
        return;
    QString err;
    if (!report.Check(gWriteSensorMemo(mstrMemoFile, txtMemo->toPlainText(), err), mstrMemoFile))
        gLogDebug.Add(1, QStringLiteral("mySensorMemoSave() Err = ") + err);
}

// ---- List output ---------------------------------------------------------------

void frmMain::mnuFileOutput_Click()
{
    // At most one output item is usable: the one that matches the current list mode, and only
    // while the root or a folder is selected. On a sensor page there is no list to write, so the
    // five items are off.
    const QString tag = SelectedTreeItemTag();
    const bool list = tag == kItemTViewRoot || tag == kItemTViewFolder;
    const QString mode = myGetListViewMode();
    const std::pair<const char *, QLatin1String> items[] = {
        {"mnuFileOutputListSensor", kLViewListSensor}, {"mnuFileOutputListCh", kLViewListCh},
        {"mnuFileOutputListData", kLViewListData},     {"mnuFileOutputListAlarm", kLViewListAlarm},
        {"mnuFileOutputListAlarmAll", kLViewListAlarmAll},
    };
    for (const auto &[name, m] : items) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(name)))
            a->setEnabled(list && mode == m);
    }
}

void frmMain::myListOutputCommand(const QString &strSuggestedName)
{
    const QString path = gShowSaveFileDialog(
        strSuggestedName, QStringLiteral("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv"), 2, this);
    if (path.isEmpty())
        return;
    myListOutput(path);
}

void frmMain::myListOutput(const QString &strFileName)
{
    // The writer returns the reason for a failure as text, and an empty text means success. Both
    // outcomes are told to the user.
    const QString err = gWriteListCsv(*mLViewModel, strFileName);
    if (err.isEmpty())
        gPlainMsgBox(this, QStringLiteral("ファイルに保存しました。"), QMessageBox::Information);
    else
        gPlainMsgBox(this, QStringLiteral("ファイルの書き込みに失敗しました。\r\n") + err, QMessageBox::Information);
}

QString frmMain::myGetSelectedItem() const
{
    // Which item counts as selected follows the keyboard focus, not the tree alone. The list
    // counts only when a row with a key is selected. With the focus anywhere else, such as on a
    // tab button, the result is empty.
    const QWidget *w = QApplication::focusWidget();
    if (w == cTView) {
        const QTreeWidgetItem *n = cTView->currentItem();
        return n ? n->data(0, kRoleTag).toString() : QString();
    }
    if (w == cLView)
        return gListSelectedKey(cLView).isEmpty() ? QString() : kItemLViewSensor;
    if (w == cFGrid)
        return QStringLiteral("ITEM_DATACELL");
    if (w == txtMemo)
        return QStringLiteral("ITEM_SENSORMEMO");
    return QString();
}

// ============================================================================
// Busy state, progress box, status bar
// ============================================================================

void frmMain::mySetActiveMode(bool bIsActive)
{
    // The flag is set before the enabling runs, because myWindowState reads it. mySetEditMode
    // keeps the same order.
    mblnActiveMode = bIsActive;
    myChangWindowEnabled();
    // A close confirmed while an operation ran happens once it is over,
    // from the top of the event loop.
    if (!bIsActive && mblnQuitRequested)
        QTimer::singleShot(0, this, &frmMain::myUnloadIfQuitPending);
}

bool frmMain::myQuitPending() { return mblnQuitRequested; }

bool frmMain::myIsBusy() const
{
    // The depth counts as busy too, because a cycle goes on after its active mode has ended: it
    // still refreshes the views. With the flag off and a depth of 1 the window must not be
    // unloaded yet.
    return mblnActiveMode || mlngChainDepth > 0;
}

void frmMain::myRequestQuit()
{
    mblnQuitRequested = true;
    // Waits end and a mail under way is dropped at once.
    gSetQuitRequested(true);
}

void frmMain::myUnloadIfQuitPending()
{
    // Never from inside an operation or the chain of a cycle: the window
    // (deleted on its close) must outlive every frame that uses it. The
    // end of the chain asks again.
    if (!mblnQuitRequested || mblnUnloaded || myIsBusy())
        return;
    // Cleared before close, because closeEvent refuses to close while a request is pending.
    // Form_Unload then sets mblnUnloaded, so the close that follows is accepted without a
    // question.
    mblnQuitRequested = false;
    Form_Unload();
    close();
}

void frmMain::myBeginChain()
{
    // A count and not a flag, so that one chain may run inside another: only the outermost end
    // brings the depth to 0 and starts a waiting unload. Each begin needs its end, which the
    // callers ensure with a scope guard.
    ++mlngChainDepth;
}

void frmMain::myEndChain()
{
    --mlngChainDepth;
    if (mlngChainDepth == 0 && mblnQuitRequested)
        QTimer::singleShot(0, this, &frmMain::myUnloadIfQuitPending);
}

void frmMain::myYield()
{
    // Events handled during a yield can themselves report progress and come back here. The inner
    // call returns at once, so yields do not nest deeper with each event.
    if (mblnYielding)
        return;
    mblnYielding = true;
    gYieldToGui();
    mblnYielding = false;
}

void frmMain::mGraphFrame_ProtStart(clsGraphChild *objGraph, qint32 lngDataCount)
{
    // The graphs and the grid report in the same way: a start signal sets the maximum, status
    // signals move the position. Each also yields, which keeps the window painted and lets the
    // user ask for a close during long work.
    myProgSetMsgA(objGraph->Title() + QStringLiteral("を描画しています。"));
    mProgBar.ProgStart(lngDataCount);
    myYield();
}

void frmMain::mGraphFrame_ProtStatus(clsGraphChild *objGraph, qint32 lngRow)
{
    Q_UNUSED(objGraph);
    mProgBar.setPos(lngRow);
    myYield();
}

void frmMain::mFgMain_ProcStart(clsDataGrid *objDataGrid, qint32 lngDataCount)
{
    Q_UNUSED(objDataGrid);
    mProgBar.ProgStart(lngDataCount);
    myYield();
}

void frmMain::mFgMain_ProcStatus(clsDataGrid *objDataGrid, qint32 lngPos)
{
    Q_UNUSED(objDataGrid);
    mProgBar.setPos(lngPos);
    myYield();
}

clsWindowState frmMain::myWindowState() const
{
    clsWindowState st;
    st.active = mblnActiveMode;
    st.edit = mblnEditMode;
    // Without a current item the tag stays empty here, while SelectedTreeItemTag would answer with
    // the root. The rules can thus tell that nothing is selected. The tab kind is filled only on a
    // sensor page, since the buttons keep their last state elsewhere.
    st.tag = cTView->currentItem() ? SelectedTreeItemTag() : QString();
    st.sel = myGetSelectedItem();
    st.kind = st.tag == kItemTViewSensor ? GetTabKind(TabSelectedIndex()) : QString();
    st.rows = mFgMain->DataRows();
    st.count = gSensors.Count();
    return st;
}

void frmMain::myChangWindowEnabled()
{
    const clsWindowState st = myWindowState();
    // A command runs only while it is usable (its window bound).
    auto action = [this](const QString &name, bool on) { mCommands->SetEnabledIf(name, on); };
    // The bar lays its titles out once, after all its menus changed.
    const clsMainMenuBar::Hold hold(menuBar());
    menuBar()->setEnabled(!st.active);
    for (const auto &[name, on] : gMenuEnabling(st)) {
        if (auto *m = mNamed.Find<QMenu>(name))
            m->menuAction()->setEnabled(on);
    }
    // In the tray the controls were disabled by myEnterTray and must stay so; only the menus are
    // updated. Names that begin with BTN_ are toolbar actions and go through mCommands, the others
    // are looked up as widgets.
    if (!mblnTaskTray) {
        for (const auto &[name, on] : gControlEnabling(st)) {
            if (name.startsWith(QLatin1String("BTN_")))
                action(name, on);
            else if (auto *w = mNamed.Find<QWidget>(name))
                w->setEnabled(on);
        }
    }
    // The Edit items' shortcut keys follow the same rules as the open menu.
    mnuEdit_Click();
}

void frmMain::mnuFile_Click()
{
    const QAction *imp = mNamed.Find<QAction>(QStringLiteral("BTN_IMPORT"));
    // Without the button the import follows the button's own rule.
    bool importOn = imp ? imp->isEnabled() : false;
    // Only needed when no action of that name is found. The rule list is then searched for the
    // button's own entry, and without an entry the import stays off.
    if (!imp) {
        for (const auto &[name, on] : gControlEnabling(myWindowState()))
            if (name == QLatin1String("BTN_IMPORT"))
                importOn = on;
    }
    for (const auto &[name, on] : gFileMenuEnabling(myWindowState(), importOn))
        mCommands->SetEnabledIf(name, on);
}

void frmMain::mnuEdit_Click()
{
    const QAction *btn = mNamed.Find<QAction>(QStringLiteral("BTN_EDITMODE"));
    // The clipboard may offer no data at all, so the pointer is tested first; empty text counts as
    // none. A missing edit button counts as a disabled one.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const bool text = mime && mime->hasText() && !mime->text().isEmpty();
    for (const auto &[name, on] : gEditMenuEnabling(myWindowState(), btn && btn->isEnabled(), text))
        mCommands->SetEnabledIf(name, on);
}

void frmMain::myProgStart()
{
    picProgMsg->Show();
    // Lets the box be painted before the caller starts work that blocks the event loop. Events are
    // handled here, so callers set the busy state first.
    QCoreApplication::processEvents();
}

void frmMain::myProgSetMsgA(const QString &text) { picProgMsg->SetMsgA(text); }
void frmMain::myProgSetMsgB(const QString &text) { picProgMsg->SetMsgB(text); }

void frmMain::myProgStop()
{
    picProgMsg->hide();
    mProgBar.ProgStop();
}

void frmMain::mySetStatusBarText(const QString &text) { mPanelMsg->setText(text); }
void frmMain::myProgBarStart(qint32 lngMaxCount) { mProgBar.ProgStart(lngMaxCount); }
void frmMain::myProgBarSetPos(qint32 lngPos) { mProgBar.setPos(lngPos); }
void frmMain::myProgBarStop() { mProgBar.ProgStop(); }

void frmMain::myTabShowGraph(clsSensor &sensor, qint32 lngGraphType)
{
    txtMemo->hide();
    mGraphPane->myTabShowGraph(sensor, lngGraphType);
}

void frmMain::mySetEditMode(bool b)
{
    mblnEditMode = b;
    myChangWindowEnabled();
}

// ============================================================================
// Settings host
// ============================================================================

void frmMain::setViewListMenuChecked(const QString &menuName)
{
    // Compares each of the five names with the given one, so exactly the named item is checked and
    // the others are cleared. A name outside the list clears them all.
    for (const char *n : {"mnuViewListSensor", "mnuViewListCh", "mnuViewListData", "mnuViewListAlarm", "mnuViewListAlarmAll"}) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(n)))
            a->setChecked(menuName == QLatin1String(n));
    }
}

QString frmMain::myGetListViewMode() const
{
    const std::pair<const char *, QLatin1String> modes[] = {{"mnuViewListSensor", kLViewListSensor},
                                                            {"mnuViewListCh", kLViewListCh},
                                                            {"mnuViewListData", kLViewListData},
                                                            {"mnuViewListAlarm", kLViewListAlarm}};
    // The first checked item wins. The fifth mode, all alarms, is not searched: it is the answer
    // when none of these four is checked.
    for (const auto &[menu, mode] : modes) {
        const QAction *a = findChild<QAction *>(QString::fromLatin1(menu));
        if (a && a->isChecked())
            return mode;
    }
    return kLViewListAlarmAll;
}

void frmMain::mySetAutoMode(bool bIsAutoModeEnabled)
{
    // The image name is stored next to the icon, so that the button also carries which of its two
    // images it shows. The mode has no flag of its own: myGetAutoMode asks whether the timer runs,
    // so stopping cTimer anywhere switches the mode off.
    mBtnAuto->setProperty("kvImage", bIsAutoModeEnabled ? QStringLiteral("IMG_AUTO_ON") : QStringLiteral("IMG_AUTO_OFF"));
    mBtnAuto->setIcon(cImageListToolBar.Image(bIsAutoModeEnabled ? QStringLiteral("IMG_AUTO_ON") : QStringLiteral("IMG_AUTO_OFF")));
    if (bIsAutoModeEnabled)
        cTimer->start();
    else
        cTimer->stop();
}

bool frmMain::myGetAutoMode() const { return cTimer && cTimer->isActive(); }

clsWindowHost::WindowState frmMain::windowHostState() const
{
    // A window in the tray is hidden, so the state of the widget is not asked; the tray counts as
    // minimised.
    return mblnTaskTray ? WindowState::Minimized : mHost.State();
}

void frmMain::setWindowHostState(WindowState state) { mHost.SetState(state); }
qint32 frmMain::hostLeft() const { return mHost.Left(); }
qint32 frmMain::hostTop() const { return mHost.Top(); }
qint32 frmMain::hostWidth() const { return mHost.Width(); }
qint32 frmMain::hostHeight() const { return mHost.Height(); }
void frmMain::hostMove(qint32 left, qint32 top, qint32 width, qint32 height) { mHost.Move(left, top, width, height); }

QString frmMain::SelectedTreeItemTag() const
{
    const QTreeWidgetItem *n = cTView->currentItem();
    // Answers with the root when no item is current, and SelectedTreeItemKey does the same with
    // the root's key, so the two stay consistent with each other.
    return n ? n->data(0, kRoleTag).toString() : kItemTViewRoot;
}

QString frmMain::SelectedTreeItemKey() const
{
    const QTreeWidgetItem *n = cTView->currentItem();
    return n ? n->data(0, kRoleKey).toString() : QStringLiteral("KEY_ROOT");
}

qint16 frmMain::TabSelectedIndex() const
{
    // Returns the first checked button, or 0 when none is checked, so the result can be used as a
    // tab index without a test.
    for (qint16 i = 0; i < 8; ++i) {
        const auto *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(i));
        if (b && b->isChecked())
            return i;
    }
    return 0;
}

QString frmMain::GetTabCaption(qint16 index) const
{
    const QPushButton *b = fraTab->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(index));
    return b ? b->text() : QString();
}

void frmMain::setSplitVLeft(qint32 left)
{
    // The value is in twips and is stored as given. The limits are applied by myLayoutPanes when
    // the window is next laid out.
    mdblSplitV = left;
    mSplitter->SetLeft(left);
}

// ============================================================================
// Alarm host
// ============================================================================

void frmMain::InfoBarFlashStartAll() { gInfoBarFlashStartAll(); }
void frmMain::ShowLog(const QString &page) { gShowLog(page); }
void frmMain::ProgStartAll() { gProgStartAll(); }
void frmMain::ProgSetMsgAAll(const QString &text) { gProgSetMsgAAll(text); }
void frmMain::ProgStopAll() { gProgStopAll(); }

// ============================================================================
// Alarm info bar
// ============================================================================

void frmMain::myInfoBarVisible(bool bIsVisible)
{
    if (!bIsVisible)
        myInfoBarFlashStop();
    picInfoBar->setVisible(bIsVisible);
    // Before the window is shown the client area has no real size, and showEvent does the layout
    // then. The layout asks gAlarm whether to leave room for the bar, not the argument, so the
    // alarm setting should be changed before this call.
    if (isVisible()) {
        double split = mdblSplitV;
        myLayoutPanes(split);
    }
}

void frmMain::cTimerInfoBar_Timer() { picInfoBar->FlashTick(); }

// ============================================================================
// Layout
// ============================================================================

void frmMain::myLayoutPanes(double &split)
{
    // Works in twips and converts only when a widget is placed. Take a width of 12000, a height of
    // 7000, a split of 3000 and alarms in use: the panes start at 435 + 40 = 475 and are 6525
    // high, the right pane starts at 3040 and is 8960 wide, the views get 5790 of the height and
    // the tabs begin at 6265.
    const double W = myPxToTwips(mClient->width());
    const double H = myPxToTwips(mClient->height());
    // Limits the split in the caller's variable: at a width of 12000 a split of 11000 becomes
    // 10500. The upper limit is applied last, so it wins when the width is too small for both. The
    // result is also stored, so a split moved by a narrow window does not return when the window
    // grows.
    if (split < kMinSplit)
        split = kMinSplit;
    if (split > W - kMinSplit)
        split = W - kMinSplit;
    mdblSplitV = split;
    // The toolbar and the status bar are docked outside this area.
    const double T = 0, S = 0;
    double top, height;
    if (gAlarm.IsUseAlarm()) {
        picInfoBar->setGeometry(0, myTwipsToPx(T), myTwipsToPx(W), myTwipsToPx(kInfoBarHeight));
        top = T + kInfoBarHeight + kGap;
        height = H - (S + T + kInfoBarHeight + kGap);
    } else {
        top = T;
        height = H - (S + T);
    }
    // A size below zero, which a very small window can give, is skipped and the widget keeps its
    // last place.
    auto rect = [&](QWidget *w, double l, double t, double wd, double ht) {
        if (wd >= 0 && ht >= 0)
            w->setGeometry(myTwipsToPx(l), myTwipsToPx(t), myTwipsToPx(wd), myTwipsToPx(ht));
    };
    rect(cTView, 0, top, split, height);
    rect(imgSplitV, split, top, kSplitWidth, height);
    const double right = split + kGap;
    rect(cLView, right, top, W - right, height);
    // Grid, graph panel, cover and memo share one rectangle above the tabs, so changing a tab is
    // only a matter of hiding and showing. The list has no tabs and uses the full height.
    rect(cFGrid, right, top, W - right, height - kTabHeight);
    rect(fraTab, right, top + height - kTabHeight, W - right, kTabHeight);
    rect(picPanel, right, top, W - right, height - kTabHeight);
    rect(picBack, right, top, W - right, height - kTabHeight);
    rect(txtMemo, right, top, W - right, height - kTabHeight);
    // The lists and views lie over the splitter's right part.
    imgSplitV->lower();
    if (!picSplitV->isHidden())
        picSplitV->raise();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (!cTView || !cLView) {
        // Still under construction.
    } else if ((watched == cTView || watched == cLView) && event->type() == QEvent::FocusIn) {
        // The selected item depends on the focus, so the usable commands change when the tree or
        // the list receives it. During an operation the enabling is left to its end.
        if (!mblnActiveMode)
            myChangWindowEnabled();
    } else if (watched == cTView && event->type() == QEvent::KeyRelease) {
        // A node reached with the keys opens as a clicked one does.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End:
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Left: case Qt::Key_Right:
            // A key held down sends repeated releases, which are skipped, so the page is loaded
            // only for the node where the key is let go. Nothing is opened while an operation
            // runs.
            if (!mblnActiveMode && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                cTView_NodeClick(cTView->currentItem());
            break;
        default:
            break;
        }
    } else if (watched == cTView->viewport() || watched == cLView->viewport()) {
        // A right press leaves the selection as it is: the Item menu works
        // on the selected item.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (watched == cTView->viewport())
                myTreeMouseUp(me);
            else
                myListMouseUp(me);
            if (me->button() == Qt::RightButton)
                return true;
        }
    } else if (watched == picPanel && event->type() == QEvent::Resize) {
        const int pw = picPanel->width(), ph = picPanel->height();
        // The bars are 255 twips thick, 17 px at 96 dpi, and leave the corner between them free.
        // In a panel of 400 by 300 px the vertical bar stands at x 383 with a height of 283, and
        // the horizontal one at y 283 with a width of 383. The graph pane is told after the bars
        // are in place.
        const int t = myTwipsToPx(255);
        cVscroll->setGeometry(pw - t, 0, t, ph - t);
        cHScroll->setGeometry(0, ph - t, pw - t, t);
        if (mGraphPane)
            mGraphPane->picPanel_Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A copy, because myLayoutPanes changes its argument and also writes mdblSplitV itself. This
    // is the first layout with a real client size.
    double split = mdblSplitV;
    myLayoutPanes(split);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Before the first show the client area has no size of its own yet.
    if (isMinimized() || !isVisible())
        return;
    // Keeps the window from becoming narrower than 4500 twips, 300 px at 96 dpi: 299 px are 4485
    // twips and are set back to 300. The half twip absorbs small errors of the conversion. The
    // height is left as it is.
    if (myPxToTwips(width()) < kMinWidth - 0.5)
        resize(myTwipsToPx(kMinWidth), height());
    double split = mdblSplitV;
    myLayoutPanes(split);
}

// ============================================================================
// Automatic cycle
// ============================================================================

void frmMain::cTimer_Timer()
{
    // A tick that falls into an operation, an edit or another chain is dropped, not queued; the
    // next one comes 10 seconds later. After that CheckUpdate decides whether there is anything to
    // do.
    if (mblnActiveMode || mblnEditMode || mlngChainDepth > 0)
        return;
    clsAutoChain &c = mAutoChain;
    if (!c.CheckUpdate(true))
        return;
    myBeginChain();
    // The guard ends the chain on each way out, including the early return for a pending close.
    // Until then myUnloadIfQuitPending does not unload, so the window lives as long as this method
    // uses it.
    const auto chainEnd = qScopeGuard([this] { myEndChain(); });
    // Taken before the work starts, because the cycle may change which window is in front. The
    // order is put back after the views are refreshed.
    QWidget *active = QApplication::activeWindow();
    gSetActiveModeAll(true);
    gLogNormal.EnableIsErr();
    gLogDebug.Add(0, QStringLiteral("cTimer_Timer()AutoProcStart"));
    const QDateTime t0 = gNow();
    // A close confirmed during the cycle (or the session's end) lets the
    // cycle keep what it took: the alarm pass, with its history and state,
    // and the settings and logs are written; a mail under way is dropped and
    // the web output and the backup are left to the next start.
    c.ImportExec();
    c.AnalyzeAlarms();
    // The cycle runs unattended: a file it could not write is told through
    // the operation log, whose error opens the log window at its end.
    clsSaveReport saved;
    saved.Check(c.WriteAutoOption(), gIniFile.FileName());
    if (gIsWebOutput && !myQuitPending())
        c.ExecWebOutput();
    c.FinishAlarmPass();
    if (!saved.IsOk())
        gLogNormal.Add(1, saved.Text());
    saved.SaveLogs();
    if (!myQuitPending())
        c.SysBackAuto();
    gLogDebug.Add(0, QStringLiteral("cTimer_Timer()AutoProcEnd=") + QString::number(t0.secsTo(gNow())) + QStringLiteral("sec"));
    // The debug log is saved once more, since the end line was added after SaveLogs. A failure is
    // added to the operation log only when the earlier saves went well, so one unwritable folder
    // is not told twice.
    if (!gLogDebug.SaveToFile() && saved.IsOk())
        gLogNormal.Add(1, gSaveFailedText({gLogDebug.FileName()}));
    gSetActiveModeAll(false);
    // A closing window needs no refreshed views. The unload itself is already queued and runs from
    // the event loop, after the guard has ended the chain.
    if (myQuitPending())
        return;
    myAfterNewData();
    // Only matters when the graph window is open and nothing is in the tray: the window the user
    // was working in comes back to the front. It is activated only if it is this one; another
    // window is merely raised.
    if (gIsGraphMainLoaded() && !mblnTaskTray) {
        if (active == this) {
            raise();
            activateWindow();
        } else if (active) {
            active->raise();
        }
    }
    if (c.IsNewDataImported() && mblnTaskTray)
        gTrayBalloon(QStringLiteral("自動取込によりデータが更新されました。"));
    if (gLogNormal.IsErr())
        gShowLog(QStringLiteral("NORMAL"));
}

void frmMain::myAutoExecNow()
{
    myBeginChain();
    const auto chainEnd = qScopeGuard([this] { myEndChain(); });
    clsAutoChain &c = mAutoChain;
    // Unlike in the timed cycle the answer is ignored: the user asked for the import, so it runs
    // whether or not it is due. The steps after it match the cycle, without the report of failed
    // saves and the automatic backup.
    c.CheckUpdate(false);
    gLogNormal.EnableIsErr();
    gLogDebug.Add(0, QStringLiteral("自動取込 mnuAutoExec_Click()"));
    c.ImportExec();
    c.AnalyzeAlarms();
    c.WriteAutoOption();
    if (gIsWebOutput && !myQuitPending())
        c.ExecWebOutput();
    gSetActiveModeAll(false);
    if (!myQuitPending()) {
        myAfterNewData();
        if (gIsGraphMainLoaded()) {
            if (clsGraphMainHost *host = gGetGraphMainHost())
                host->myRefreshView();
            raise();
            activateWindow();
        }
        if (gLogNormal.IsErr())
            gShowLog(QStringLiteral("NORMAL"));
    }
    // Runs on both paths, also when a close is pending, and after the views were refreshed. The
    // chain is still open at this point, so the unload waits for it.
    c.FinishAlarmPass();
}

// ============================================================================
// The commands' host
// ============================================================================

QString frmMain::SelectedListKey() const
{
    return gListSelectedKey(cLView);
}

void frmMain::mySetSensorTabs(const clsSensor &objSensor)
{
    gSetSensorTabs(*this, objSensor);
}

void frmMain::myBringToFront()
{
    raise();
    activateWindow();
}

void frmMain::myGraphXScroll(const QString &strDest)
{
    mGraphPane->myGraphXScroll(strDest);
}

void frmMain::myGraphFit(const QString &strAxis)
{
    mGraphPane->myGraphFit(strAxis);
}

QImage frmMain::myGraphImage() const
{
    return mGraphPane->Image();
}

void frmMain::myGridFindSpanLimit(qint32 span)
{
    mFgMain->FindSpanLimit(span);
    // With the focus in the grid, myGetSelectedItem reports a data cell, so the edit commands
    // apply to the grid after the search.
    cFGrid->setFocus();
}

void frmMain::myReleaseSensorMemo(const clsSensor &objSensor)
{
    // Lets go of the file without saving: mySensorMemoSave then has no path, so the text in the
    // box is not written to it later. A memo of another sensor stays bound.
    if (mstrMemoFile == objSensor.FileNameSensorMemo())
        mstrMemoFile.clear();
}

void frmMain::myCloseWindow()
{
    close();
}

// ============================================================================
// Shut-down, minimising, tray
// ============================================================================

void frmMain::closeEvent(QCloseEvent *event)
{
    // Comes first, because the close sent by myUnloadIfQuitPending arrives after the unload and
    // must pass without the questions and the refusals below.
    if (mblnUnloaded) {
        event->accept();
        return;
    }
    // While the close box is off, a close that the program did not ask for
    // (the close box, the window manager's Close, Alt+F4) is refused here:
    // many window managers ignore the hint that drops the close button.
    // The program's own closes (File menu, data-folder change, the quit of
    // the session) are not spontaneous.
    if (event->spontaneous() && gIsBatuDisabled) {
        event->ignore();
        return;
    }
    if (mblnQuitRequested) {
        // Already confirmed: the unload follows the operation under way.
        event->ignore();
        return;
    }
    // The end of the session (logout, shutdown) asks nothing and saves:
    // the session manager's quit closes the window after it asked for the
    // data to be committed. During an operation or a cycle the unload and
    // the close follow its end (seconds: a mail under way is dropped); the
    // window is deleted on its close and must outlive the operation.
    if (mblnSessionEnding || qApp->isSavingSession()) {
        mySetStatusBarText(QStringLiteral("アプリケーションを終了しています・・・"));
        if (myIsBusy()) {
            myRequestQuit();
            event->ignore();
            return;
        }
        Form_Unload();
        event->accept();
        return;
    }
    if (mblnEditMode
        && gPlainMsgBox(this,
                        QStringLiteral("現在ソフトウェアは編集モード中です。\r\n編集内容を破棄してアプリケーションを終了してもよろしいですか？"),
                        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // Asked separately from the edit question above, so both can appear in turn. Agreeing does not
    // close the window here: the event is refused, and the request closes it later through
    // myUnloadIfQuitPending.
    if (mblnActiveMode) {
        if (gPlainMsgBox(this,
                         QStringLiteral("現在ソフトウェアは処理動作実行中です。\r\nアプリケーションを強制終了してもよろしいですか？"),
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        // The operation under way stops at its next step; the unload runs
        // when it has let go of active mode.
        mySetStatusBarText(QStringLiteral("アプリケーションを終了しています・・・"));
        myRequestQuit();
        event->ignore();
        return;
    }
    mySetStatusBarText(QStringLiteral("アプリケーションを終了しています・・・"));
    if (myIsBusy()) {
        // What a cycle does after its operation (the views' refresh) ends
        // first.
        myRequestQuit();
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    if (mblnUnloaded)
        return;
    // Set before anything is saved, because events are handled below and a second close or the
    // application's quit could enter again. After a failed start nothing more is done: what was
    // not loaded completely must not be saved.
    mblnUnloaded = true;
    if (gIsStartupError)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mySetActiveMode(true);
    myProgSetMsgA(QStringLiteral("アプリケーションを終了しています・・・"));
    myProgStart();
    mProgBar.ProgStart(2);
    // The box can be painted, but clicks and keys stay in the queue, so no command starts while
    // the settings are being written.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    myProgSetMsgB(QStringLiteral("各種設定を保存しています・・・"));
    mProgBar.Increment();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    clsSaveReport saved;
    mySensorMemoSave(saved);
    // The widths are read from the view before the window settings are written, while the list
    // still exists with its last columns.
    gStoreListColumnWidths(cLView);
    saved.Check(gWriteWindowSetting(), gIniFile.FileName());
    // After a change of the data folder the stored one is emptied, so that myInitDataFolder finds
    // none at the next start and asks for it.
    if (gIsDataDirChange)
        saved.Check(gWriteDataDir(QString()), gGetStartupIniPath());
    FirstViewSetting fv;
    // The stored record is read first so that its default view is kept; only the Last fields are
    // replaced below. The tab is saved for a sensor alone and is 0 for the root and for folders.
    gReadFirstView(fv);
    if (const QTreeWidgetItem *n = cTView->currentItem()) {
        fv.LastItemType = n->data(0, kRoleTag).toString();
        fv.LastItemID = n->data(0, kRoleKey).toString();
    } else {
        fv.LastItemType = kItemTViewRoot;
        fv.LastItemID = QStringLiteral("KEY_ROOT");
    }
    fv.LastTabIndex = 0;
    if (fv.LastItemType == kItemTViewSensor)
        fv.LastTabIndex = TabSelectedIndex();
    saved.Check(gWriteFirstView_Last(fv), gIniFile.FileName());
    gLogDebug.Add(0, QStringLiteral("AppEnd"));
    // Follows the AppEnd line, so that the line is in the saved file. The report to the user comes
    // after the last save, so one message covers them all.
    saved.SaveLogs();
    saved.Check(gLogAlarm.SaveToFile(), gLogAlarm.FileName());
    // The end of a session asks nothing; otherwise the user learns what
    // could not be kept.
    if (!mblnSessionEnding)
        saved.Report(this);
    gTrayIconDelete();
    if (!gGetHelpDir().isEmpty())
        gCloseAllHelp();
    cTimer->stop();
    picInfoBar->FlashStop();
    // The list is taken before the loop, since closing windows changes the set, and it is walked
    // from its end. This window is skipped: its own close is in the hands of the caller.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it) {
        if (*it != this && (*it)->isVisible())
            (*it)->close();
    }
    QApplication::restoreOverrideCursor();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        if (mblnEditMode) {
            // Put off until the state change has been delivered, because a modal box and a change
            // back to normal should not run inside the event that reports the minimising.
            QTimer::singleShot(0, this, [this] {
                gPlainMsgBox(this, QStringLiteral("編集モード中は最小化できません。"), QMessageBox::Warning);
                showNormal();
            });
        } else if (gIsTaskTray && !mblnTaskTray && QSystemTrayIcon::isSystemTrayAvailable()) {
            myEnterTray();
            // Hiding also waits for the event loop, so that the minimising is finished first.
            // myEnterTray has set the flag by then, so further state events do not enter the tray
            // again.
            QTimer::singleShot(0, this, &QWidget::hide);
        }
    } else if (mblnTaskTray) {
        activateWindow();
        myLeaveTray();
    }
}

void frmMain::myEnterTray()
{
    // The flag comes first: the focus that leaves a disabled control must
    // not run the enabling of a window outside the tray.
    mblnTaskTray = true;
    for (QWidget *w : std::initializer_list<QWidget *>{cToolBar, cTView, cLView, cFGrid, fraTab, picPanel})
        w->setEnabled(false);
    // The graph window is known here only by its object name, so it is searched among the
    // top-level windows. myLeaveTray uses the same name to show it again.
    if (gIsGraphMainLoaded()) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->objectName() == QLatin1String("frmGraphMain"))
                w->hide();
    }
    gTrayIconAdd(QStringLiteral("Kelvara"));
    QSystemTrayIcon *icon = gTrayIconData.trayIcon;
    // The icon may be the same object as at the last visit to the tray. The property on the icon
    // notes the connection, so one click does not call the handler twice; a new icon lacks the
    // property and gets connected.
    if (icon && !icon->property("kvMainConnected").toBool()) {
        icon->setProperty("kvMainConnected", true);
        connect(icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason r) { myTrayIconActivated(int(r)); });
    }
    mblnTaskTray = true;
    // With the flag set this updates the menus only and leaves the disabled controls alone.
    myChangWindowEnabled();
}

void frmMain::myTrayIconActivated(int reason)
{
    // Only a plain click brings the window back; other activations, such as the one for a context
    // menu, are ignored here.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    // The state change may already lead through changeEvent to myLeaveTray. The call below then
    // finds the flag cleared and returns.
    setWindowState(Qt::WindowNoState);
    show();
    myLeaveTray();
    cTView->setFocus();
}

void frmMain::myLeaveTray()
{
    if (!mblnTaskTray)
        return;
    gTrayIconDelete();
    for (QWidget *w : std::initializer_list<QWidget *>{cToolBar, cTView, cLView, cFGrid, fraTab, picPanel})
        w->setEnabled(true);
    if (gIsGraphMainLoaded()) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->objectName() == QLatin1String("frmGraphMain"))
                w->show();
    }
    // Cleared before the enabling, which skips the controls while the flag is set. The controls
    // were all switched on above; this call then turns off those that the current state does not
    // allow.
    mblnTaskTray = false;
    myChangWindowEnabled();
}
