#pragma once

// The main window: the program's start object and its only long-lived
// window. It starts and stops the system, runs the automatic cycle on its
// timer, shows the folder and sensor tree, the right-hand lists and the
// sensor page, and carries the menus, the toolbar, the alarm info bar, the
// progress box, the status bar and the tray icon.

#include "alarm/clsAlarmHost.h"
#include "alarm/widgets/clsInfoBarHost.h"
#include "core/widgets/clsProgBar.h"
#include "core/widgets/clsWindowHostAdapter.h"
#include "mainwindow/clsAutoChain.h"
#include "mainwindow/modSensorTabs.h"
#include "mainwindow/widgets/clsImageList.h"
#include "mainwindow/widgets/clsImageListToolBar.h"
#include "mainwindow/widgets/clsMainCommandHost.h"
#include "mainwindow/widgets/clsNamedChildren.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class clsSaveReport;
class clsPortCtl;

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;
class QMouseEvent;
class QTreeView;
class QTreeWidget;
class clsPaneSplitter;
class clsProgressBox;
class clsListViewModel;
class clsMainCommands;
class clsSensor;
class QTreeWidgetItem;
class QPlainTextEdit;
class clsDataGrid;
class clsGraphChild;
class clsGraphFrame;
class clsGraphPane;
class clsGridEditMode;
struct clsWindowState;
class clsSensor;
class clsSingleInstance;

class frmMain : public QMainWindow,
                public clsMainCommandHost,
                public clsAlarmHost,
                public clsInfoBarHost,
                public clsSensorTabHost
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The load: every start-up step in order. True when the program runs
    // (show the window); False after a failure or a second start (the
    // program then ends; the unload saves nothing).
    bool Form_Load(const QString &commandLine);

    // ---- Busy state, progress box and status bar --------------------------
    void mySetActiveMode(bool bIsActive) override;
    bool myIsActiveMode() const { return mblnActiveMode; }
    void myProgStart() override;
    void myProgSetMsgA(const QString &text) override;
    void myProgSetMsgB(const QString &text) override;
    void myProgStop() override;
    void mySetStatusBarText(const QString &text) override;
    void myProgBarStart(qint32 lngMaxCount) override;
    void myProgBarSetPos(qint32 lngPos) override;
    void myProgBarStop() override;
    clsProgBar mProgBar;

    bool myIsEditMode() const { return mblnEditMode; }
    void mySetEditMode(bool b);
    bool myIsTaskTrayActive() const { return mblnTaskTray; }
    QString myGetSelectedItem() const override;

    // ---- Settings host -----------------------------------------------------
    void setViewListMenuChecked(const QString &menuName) override;
    QString myGetListViewMode() const override;
    void mySetAutoMode(bool bIsAutoModeEnabled) override;
    bool myGetAutoMode() const override;
    WindowState windowHostState() const override;
    void setWindowHostState(WindowState state) override;
    qint32 hostLeft() const override;
    qint32 hostTop() const override;
    qint32 hostWidth() const override;
    qint32 hostHeight() const override;
    void hostMove(qint32 left, qint32 top, qint32 width, qint32 height) override;
    void hostSizeToContent() override { mSizeToContent = true; }
    QString SelectedTreeItemTag() const override;
    QString SelectedTreeItemKey() const override;
    qint16 TabSelectedIndex() const override;
    QString GetTabCaption(qint16 index) const override;
    qint32 splitVLeft() const override { return qint32(mdblSplitV); }
    void setSplitVLeft(qint32 left) override;

    // ---- Alarm pass host ---------------------------------------------------
    void InfoBarFlashStartAll() override;
    void ShowLog(const QString &page) override;
    void ProgStartAll() override;
    void ProgSetMsgAAll(const QString &text) override;
    void ProgStopAll() override;

    // ---- Alarm info bar ----------------------------------------------------
    void myInfoBarVisible(bool bIsVisible) override;
    // What the commands ask is what the bar answers.
    bool myInfoBarIsFlash() const override { return clsInfoBarHost::myInfoBarIsFlash(); }
    void cTimerInfoBar_Timer();

    // ---- Layout (twips) ----------------------------------------------------
    // Clamps the split position to [1500, W - 1500] (the upper limit last)
    // and lays out every pane.
    void myLayoutPanes(double &split);

    // ---- Automatic cycle ---------------------------------------------------
    void cTimer_Timer();
    void cTimerStartUp_Timer();
    // The Auto menu's run-now chain after its question was answered Yes.
    void myAutoExecNow() override;
    clsAutoChain &AutoChain() override { return mAutoChain; }

    // ---- Tree, list and sensor page -----------------------------------------
    // The right pane for the selected tree node: built anew, or refreshed
    // after data or settings changed.
    void RightPainInit() override;
    void RightPainRefresh() override;
    // After new data arrived: the sensor page reloads, a list refreshes.
    void myAfterNewData() override;
    // The tree rebuilt (selection kept by key) or its texts and icons
    // refreshed.
    void myBuildSensorTree() override;
    void myRefreshSensorTree() override;
    void cTView_NodeClick(QTreeWidgetItem *node);
    void cLView_DblClick();
    qint32 PreNode() const { return mlngPreNode; }
    const clsImageList &ImageList() const { return cImageList; }
    const clsImageListToolBar &ToolBarImages() const { return cImageListToolBar; }
    // The menus' and the toolbar's commands.
    clsMainCommands &Commands() { return *mCommands; }
    // The window's objects by name (findChild, each found kept).
    clsNamedChildren &Named() { return mNamed; }

    void SetTabItem(qint16 intIndex, const QString &strKind, qint32 lngTypeNum, const QString &strCaption) override;
    QString GetTabKind(qint16 intIndex) const override;
    qint32 GetTabTypeNum(qint16 intIndex) const override;
    void setTabSelectedIndex(qint16 intIndex);
    bool TabEnabled() const;
    void setTabEnabled(bool bEnabled);
    void optTab_Click(qint16 Index);
    void myDataViewInit(clsSensor &objSensor, qint16 intTabIndex);
    void myDataViewRefresh(clsSensor &objSensor) override;
    void myTabShowData(clsSensor &objSensor, qint32 lngDataType);
    void myTabShowGraph(clsSensor &objSensor, qint32 lngGraphType);
    void myTabShowMemo();
    void mySensorMemoLoad(const clsSensor &objSensor);
    // Saves the memo of the shown sensor; a failure goes to the report.
    void mySensorMemoSave(clsSaveReport &report);
    // The memo file the memo box is bound to ("" when none).
    QString SensorMemoFile() const { return mstrMemoFile; }

    // ---- List output ---------------------------------------------------------
    void mnuFileOutput_Click() override;
    void myListOutputCommand(const QString &strSuggestedName) override;
    void myListOutput(const QString &strFileName);

    void myApplyWebServiceMode(bool bIsWebServiceMode) override;
    // The enabling of menus, toolbar and panes by the window's state; the
    // File and Edit menus' items when they open.
    void myChangWindowEnabled();
    void mnuFile_Click() override;
    void mnuEdit_Click() override;

    // ---- Tray --------------------------------------------------------------
    void myEnterTray();
    void myLeaveTray();

    // ---- Progress of the graph page and the data grid ------------------------
    void mGraphFrame_ProtStart(clsGraphChild *objGraph, qint32 lngDataCount);
    void mGraphFrame_ProtStatus(clsGraphChild *objGraph, qint32 lngRow);
    void mFgMain_ProcStart(clsDataGrid *objDataGrid, qint32 lngDataCount);
    void mFgMain_ProcStatus(clsDataGrid *objDataGrid, qint32 lngPos);
    clsGraphFrame &GraphFrame() override { return *mGraphFrame; }

    // ---- Graph pane and grid edit mode ---------------------------------------
    clsGraphPane &GraphPane() { return *mGraphPane; }
    clsGridEditMode &GridEditMode() { return *mGridEditMode; }
    clsDataGrid &FgMain() { return *mFgMain; }

    // Lets the window process pending events at most every 50 ms; never
    // from inside another such yield.
    void myYield() override;
    void myBeginChain() override;
    void myEndChain() override;

    // The unload's saves; nothing after a failed start. Runs once.
    void Form_Unload();
    bool myIsUnloaded() const { return mblnUnloaded; }

    // ---- The commands' host ---------------------------------------------------
    QWidget *CommandOwner() override { return this; }
    QString SelectedListKey() const override;
    void mySetSensorTabs(const clsSensor &objSensor) override;
    void myBringToFront() override;
    void myGraphXScroll(const QString &strDest) override;
    void myGraphFit(const QString &strAxis) override;
    QImage myGraphImage() const override;
    void myGridFindSpanLimit(qint32 span) override;
    void myReleaseSensorMemo(const clsSensor &objSensor) override;
    void myCloseWindow() override;

    // Twips of this window's screen.
    int myTwipsToPx(double twips) const;
    double myPxToTwips(int px) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    clsWindowState myWindowState() const;
    void myBuildMenus();
    void myBuildToolBar();
    void myBuildPanes();
    void myBuildStatusBar();

    bool myFailStartUp();
    bool myCriticalFail(const QString &firstLine);
    bool myInitDataFolder();
    bool myLoadFoldersAndSensors();
    bool myLoadAlarmAndEvents();
    bool mySelectFirstView();
    QTreeWidgetItem *myFindNode(const QString &key) const;
    void myRightPainInitForList(const QString &strFolderKey);
    void myRightPainInitForSensor(const QString &strSensorId);
    void myHideRightPane();
    void myLoadGridFromPage(clsSensor &objSensor);
    // The grid (and, for a new page, the page's first graph and the memo)
    // loaded in active mode, then the tab shown.
    void myDataViewLoad(clsSensor &objSensor, bool bIsNewPage, qint16 intTabIndex);
    clsSensor *mySelectedSensor() const;
    void myTreeMouseUp(QMouseEvent *event);
    void myListMouseUp(QMouseEvent *event);
    void myShowItemPopup();
    bool myQuitPending();
    // An operation (active mode) or a cycle's chain is under way: a close
    // then waits for its end.
    bool myIsBusy() const;
    void myRequestQuit();
    void myUnloadIfQuitPending();
    void myOnActivateRequest();
    void myTrayIconActivated(int reason);
    void myUpdateClock();

    // State
    bool mblnActiveMode = false;
    bool mblnEditMode = false;
    bool mblnTaskTray = false;
    bool mblnPopupMenu = false;
    bool mblnUnloaded = false;
    bool mblnQuitRequested = false;
    bool mblnSessionEnding = false;
    qint32 mlngChainDepth = 0;   // chains (a cycle, run-now, after an import) under way
    double mdblSplitV = 3000;
    qint32 mlngPreNode = 0;
    qint32 mlngPreTab = -1;
    QString mstrMemoFile;
    clsImageList cImageList;
    clsImageListToolBar cImageListToolBar;
    clsMainCommands *mCommands = nullptr;
    clsNamedChildren mNamed{this};
    bool mblnYielding = false;
    std::unique_ptr<clsGraphFrame> mGraphFrame;
    clsDataGrid *mFgMain = nullptr;
    clsGraphPane *mGraphPane = nullptr;
    clsGridEditMode *mGridEditMode = nullptr;
    std::unique_ptr<clsSingleInstance> mInstance;
    // The window settings' view of this window.
    clsWindowHostAdapter mHost{*this};
    // No size was stored: the start-up timer sizes the window to its
    // toolbar and list header (hostSizeToContent).
    bool mSizeToContent = false;
    // The serial-port control of the signal-tower events.
    std::unique_ptr<clsPortCtl> cPort;
    clsAutoChain mAutoChain;

    // Controls
    QTimer *cTimer = nullptr;
    QTimer *cTimerStartUp = nullptr;
    QTimer *mClock = nullptr;
    QToolBar *cToolBar = nullptr;
    QAction *mBtnAuto = nullptr;
    QWidget *picToolXScale = nullptr;
    QComboBox *cmbXTimeUnit = nullptr;
    QComboBox *cmbXTimeScale = nullptr;
    QWidget *mClient = nullptr;
    QTreeWidget *cTView = nullptr;
    clsPaneSplitter *mSplitter = nullptr;
    QFrame *imgSplitV = nullptr;
    QFrame *picSplitV = nullptr;
    QTreeView *cLView = nullptr;
    clsListViewModel *mLViewModel = nullptr;
    QTableView *cFGrid = nullptr;
    QFrame *fraTab = nullptr;
    QFrame *picPanel = nullptr;
    QFrame *picBack = nullptr;
    QLabel *picGraph = nullptr;
    QScrollBar *cVscroll = nullptr;
    QScrollBar *cHScroll = nullptr;
    QPlainTextEdit *txtMemo = nullptr;
    clsProgressBox *picProgMsg = nullptr;
    QLabel *mPanelMsg = nullptr;
    QLabel *mPanelDate = nullptr;
    QLabel *mPanelTime = nullptr;
    QLabel *mPanelMode = nullptr;
    QMenu *mnuWeb = nullptr;
    QMenu *mnuItem = nullptr;
    QMenu *mnuFileOutput = nullptr;
    QMenu *mnuPrivate = nullptr;
};
