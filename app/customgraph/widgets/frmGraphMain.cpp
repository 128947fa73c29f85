/*
 * Runs the custom-graph window: a tree of folders and graphs on the left and, on the right, either
 * a list of graphs or the drawn page of one graph. A newly chosen tree node goes through
 * cTView_NodeClick to myLoadView, which picks list or page by the node's tag. Loading, drawing,
 * scrolling, fitting and the axis controls all work on the one page in mGraphFrame and run inside
 * myInBracket, which holds the busy state and puts off a close until the work has returned.
 * Commands that edit the registers run a dialog or a question first, then either rebuild the tree
 * and reload the view or just refresh the texts. Busy state, keyboard focus and the current node
 * together decide which commands are enabled.
 */
#include "customgraph/widgets/frmGraphMain.h"
#include "alarm/modInfoBar.h"
#include "core/widgets/clsInfoBar.h"
#include "core/widgets/clsPaneSplitter.h"
#include "core/widgets/clsMenuTable.h"
#include "core/widgets/clsProgressBox.h"
#include "core/widgets/clsWindowHostAdapter.h"
#include "core/widgets/modFirstWindowSize.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/FirstViewSetting.h"
#include "core/KvError.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modVocabulary.h"
#include "core/modYield.h"
#include "core/widgets/clsListColumnFit.h"
#include "core/widgets/clsProgBar.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modGraphRegisterEdits.h"
#include "customgraph/widgets/modFrmShowGraphItem.h"
#include "customgraph/widgets/modFrmShowSort.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPictureSurface.h"
#include "graph/widgets/clsGraphView.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/widgets/modFrmShowModel.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Key of the root node. It also stands for "nothing selected", since SelectedTreeItemKey falls
// back to it.
const QString kRootKey = QStringLiteral("KEY_ROOT");
// Item data with the folder or graph ID; the root node holds kRootKey here.
constexpr int kRoleKey = Qt::UserRole;
// Item data with the node's kind in the tree. List rows put the graph ID here instead, which is
// what cLView_DblClick looks up.
constexpr int kRoleTag = Qt::UserRole + 1;
// Applies to folders and graphs separately. The check is made before adding, so with 998 entries
// one more is allowed, and with 999 the command is refused.
constexpr qint32 kMaxItems = 999;
// Least width kept on both sides of the splitter; 1500 twips are 100 pixels at 96 dpi.
constexpr double kSplitMargin = 1500;   // twips
// Narrowest window, 300 pixels at 96 dpi. It is three times kSplitMargin, so the splitter has room
// to move between its two margins.
constexpr double kMinWidth = 4500;      // twips

} // namespace

// ============================================================================
// Load and unload
// ============================================================================

frmGraphMain::frmGraphMain()
    : mGraphFrame(std::make_unique<clsGraphFrame>()), mProgBar(std::make_unique<clsProgBar>())
{
    setObjectName(QStringLiteral("frmGraphMain"));
    // An accepted close event deletes the window, and with it the page and the view. closeEvent
    // therefore must not accept while one of them is in use further down the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("カスタムグラフ管理画面 -- Kelvara --"));
    setWindowIcon(gMainFormIcon());
    resize(myTwipsToPxX(12000), myTwipsToPxY(8000));

    myBuildMenus();
    myBuildToolBar();
    myBuildPanes();

    // The first node is not loaded in the constructor: loading shows progress and yields to the
    // GUI, which needs a finished window. The timer can fire only once the event loop runs again.
    cTimerStartUp = new QTimer(this);
    cTimerStartUp->setObjectName(QStringLiteral("cTimerStartUp"));
    cTimerStartUp->setInterval(100);
    cTimerStartUp->setSingleShot(true);
    connect(cTimerStartUp, &QTimer::timeout, this, &frmGraphMain::cTimerStartUp_Timer);

    // Needs picProgMsg, so it has to come after myBuildPanes.
    mProgBar->SetControl(picProgMsg->Bar());
    // The page reports the start of each graph's drawing. The graph pointer may be null, and the
    // message is then shown without a title.
    connect(mGraphFrame.get(), &clsGraphFrame::ProtStart, this, [this](clsGraphChild *g, qint32 n) {
        myProgSetMsgA((g ? g->Title() : QString()) + QStringLiteral("を描画しています。"));
        mProgBar->ProgStart(n);
        gYieldToGui();
    });
    // Yielding here lets the bar move during a long drawing, but it also lets a close request
    // arrive in the middle of it; mBracketDepth exists for that case.
    connect(mGraphFrame.get(), &clsGraphFrame::ProtStatus, this, [this](clsGraphChild *, qint32 row) {
        mProgBar->setPos(row);
        gYieldToGui();
    });

    // Default in twips, 200 pixels at 96 dpi. It is set before the stored settings are read, so
    // that the read can replace it.
    mSplitLeft = 3000;
    gGraphMain_ReadWindowSetting(*this, mGraphListColumnWidth);
    mLastNodeKey.clear();
    myBuildTree();
    cTimerStartUp->start();

    picGraph->move(0, 0);
    picGraph->resize(700, 900);
    {
        // The blocker covers the unit combo only. Filling the span combo still emits
        // currentIndexChanged, and this flag makes cmbXTimeScale_Click ignore it.
        mIsXTimeComboSetting = true;
        const QSignalBlocker block(cmbXTimeUnit);
        gFillXTimeUnitCombo(cmbXTimeUnit);
        // The spans on offer depend on the unit, so the unit combo has to be filled first.
        gFillXTimeSpanCombo(cmbXTimeScale, XTimeUnit());
        mIsXTimeComboSetting = false;
    }

    // The info bar as the main window shows it.
    const auto *mainBar = dynamic_cast<const clsInfoBarWindow *>(gMainForm());
    // isHidden() tells whether the bar itself was hidden, not whether it can be seen now. A main
    // window that is off the screen therefore still passes on that its bar is switched on.
    const QWidget *mainPicInfoBar = gMainForm() ? gMainForm()->findChild<QWidget *>(QStringLiteral("picInfoBar")) : nullptr;
    myInfoBarVisible(mainPicInfoBar && !mainPicInfoBar->isHidden());
    const QString msg = mainBar ? mainBar->myInfoBarGetMsg() : QString();
    if (mainBar && mainBar->myInfoBarIsFlash())
        myInfoBarFlashStart(msg);
    else
        myInfoBarSetMsg(msg);

    mView->myCrossHairVisible(false);
    myLayout(mSplitLeft);
    picPanel_Resize();
    // The window registers itself last, when all the widgets that calls from outside may touch
    // exist. myUnload withdraws the registrations.
    gSetBusyGraphWindow(this);
    gSetInfoBarGraphWindow(this);
    gSetGraphMainHost(this);
    myUpdateControls();
}

frmGraphMain::~frmGraphMain()
{
    // Covers a window destroyed without an accepted close event. After a normal close mUnloaded is
    // already set and the call does nothing. The child widgets still exist at this point, so the
    // selection and the column widths can be read.
    myUnload();
}

// Runs once, from closeEvent or the destructor, whichever comes first. It withdraws the window
// from the global registrations, stops its timers and then writes the window settings and the last
// selected node.
void frmGraphMain::myUnload()
{
    if (mUnloaded)
        return;
    mUnloaded = true;
    // Cleared only while it still points here, so the registration of another window is left
    // alone.
    if (gBusyGraphWindow() == this)
        gSetBusyGraphWindow(nullptr);
    gSetInfoBarGraphWindow(nullptr);
    if (gGetGraphMainHost() == this)
        gSetGraphMainHost(nullptr);
    picInfoBar->FlashStop();
    cTimerStartUp->stop();
    // Has to precede the write below, which takes the widths from mGraphListColumnWidth and not
    // from the list.
    myStoreListColumnWidths();
    clsSaveReport saved;
    saved.Check(gGraphMain_WriteWindowSetting(*this, mGraphListColumnWidth), gGraphMainIniPath());
    // The stored first-view settings are read before the two last-item fields are replaced, so the
    // structure handed to the write still holds the stored mode and default item.
    FirstViewSetting fv;
    gGraphMain_ReadFirstView(fv);
    fv.LastItemType = SelectedTreeItemTag();
    fv.LastItemID = SelectedTreeItemKey();
    saved.Check(gGraphMain_WriteFirstView_Last(fv), gGraphMainIniPath());
    saved.Report(this);
}

// A close takes one of three ways: refused by the user while the window is busy, postponed while a
// bracket is running, or carried out with myUnload. mForceClose skips the question when a
// postponed close comes back.
void frmGraphMain::closeEvent(QCloseEvent *event)
{
    if (mIsActiveMode && !mForceClose) {
        // A true result means the user declined; the delete commands read the box the same way.
        const bool no = gShowMsgBox(this,
                                    QStringLiteral("現在ソフトウェアは処理動作実行中です。") + kCrLf
                                        + QStringLiteral("ウィンドウをを強制的に閉じますか？？"),
                                    4, 2);
        if (no) {
            event->ignore();
            return;
        }
    }
    if (mBracketDepth > 0) {
        // The page is in use by a load or drawing below on the stack: the
        // window goes once that has returned.
        mCloseAfterDraw = true;
        event->ignore();
        // Hiding makes the window look closed at once. When the outermost bracket ends it finds
        // mCloseAfterDraw, sets mForceClose and queues a new close, so the user is not asked a
        // second time.
        hide();
        return;
    }
    myUnload();
    event->accept();
}

// Opens the first view: the default item when the stored mode is "DEFAULT", else the item selected
// when the window was last closed. An empty ID, or one whose folder or graph no longer exists,
// leads to the root node and so to the list of all graphs.
void frmGraphMain::cTimerStartUp_Timer()
{
    cTimerStartUp->stop();
    FirstViewSetting fv;
    gGraphMain_ReadFirstView(fv);
    const QString wanted = fv.FirstViewMode == QLatin1String("DEFAULT") ? fv.DefaultItemID : fv.LastItemID;
    QTreeWidgetItem *node = wanted.isEmpty() ? nullptr : myFindNode(wanted);
    if (!node)
        node = cTView->topLevelItem(0);
    {
        // Signals are blocked and cTView_NodeClick is called directly. If the wanted node is
        // already the current one, setCurrentItem emits nothing, and the view would never be
        // loaded by the signal alone.
        const QSignalBlocker block(cTView);
        cTView->setCurrentItem(node);
    }
    cTView_NodeClick(node);
    // Waits until the first view is built, because the size depends on the list's content; the
    // exchange makes it happen once at most.
    if (std::exchange(mSizeToContent, false))
        gGrowToShowWhole(this, cToolBar, cLView);
}

// ============================================================================
// Controls
// ============================================================================

void frmGraphMain::myBuildMenus()
{
    using K = clsMenuTable::Kind;
    using Run = std::function<void()>;
    // The captions are Japanese literals, so the char data is taken as UTF-8.
    const auto S = [](const char *text) { return QString::fromUtf8(text); };
    const auto menu = [&](const char *name, const char *caption) {
        return clsMenuTable::Entry{K::Menu, {}, S(name), S(caption), {}, {}};
    };
    const auto item = [&](const char *parent, const char *name, const char *caption, Run run) {
        return clsMenuTable::Entry{K::Item, S(parent), S(name), S(caption), {}, std::move(run)};
    };
    const auto separator = [&](const char *parent) { return clsMenuTable::Entry{K::Separator, S(parent), {}, {}, {}, {}}; };
    const auto call = [this](void (frmGraphMain::*f)()) { return [this, f] { (this->*f)(); }; };
    // The key is copied into the closure, which then takes the same path as a click on the toolbar
    // button.
    const auto button = [this](const char *key) { return [this, k = QString::fromLatin1(key)] { cToolBar_ButtonClick(k); }; };
    // Entries appear in the order of the table, and an item names its menu by that menu's object
    // name. Adding a command takes an entry here and, if it can be disabled, a line in
    // myUpdateMenuItems.
    const std::vector<clsMenuTable::Entry> table = {
        menu("mnuFile", "ファイル(&F)"),
        item("mnuFile", "mnuFilePrintGraph", "グラフの印刷(&P)...", call(&frmGraphMain::mnuFilePrintGraph_Click)),
        separator("mnuFile"),
        item("mnuFile", "mnuFileExit", "ウィンドウを閉じる(&X)", call(&frmGraphMain::mnuFileExit_Click)),

        menu("mnuItem", "フォルダ・グラフ(&G)"),
        item("mnuItem", "mnuFolderAdd", "フォルダの新規作成(&F)...", call(&frmGraphMain::mnuFolderAdd_Click)),
        item("mnuItem", "mnuGraphAdd", "グラフの新規作成(&G)...", call(&frmGraphMain::mnuGraphAdd_Click)),
        separator("mnuItem"),
        item("mnuItem", "mnuItemProperty", "プロパティ(&P)...", call(&frmGraphMain::mnuItemProperty_Click)),
        separator("mnuItem"),
        item("mnuItem", "mnuItemDel", "削除(&D)", call(&frmGraphMain::mnuItemDel_Click)),
        separator("mnuItem"),
        item("mnuItem", "mnuItemSort", "フォルダ・グラフの並び替え(&S)...", call(&frmGraphMain::mnuItemSort_Click)),

        // The graph items run the toolbar's buttons.
        menu("mnuGraph", "グラフ操作(&G)"),
        item("mnuGraph", "mnuGraphXBB", "戻る（大）", button("BTN_XBB")),
        item("mnuGraph", "mnuGraphXB", "戻る（小）", button("BTN_XB")),
        separator("mnuGraph"),
        item("mnuGraph", "mnuGraphXFF", "進む（大）", button("BTN_XFF")),
        item("mnuGraph", "mnuGraphXF", "進む（小）", button("BTN_XF")),
        separator("mnuGraph"),
        item("mnuGraph", "mnuGraphFitY", "縦フィット(&Y)", button("BTN_FITY")),
        item("mnuGraph", "mnuGraphFitX", "横フィット（&X)", button("BTN_FITX")),
        separator("mnuGraph"),
        item("mnuGraph", "mnuGraphCopy", "画像としてクリップボードへコピー(&C)", call(&frmGraphMain::mnuGraphCopy_Click)),
    };
    // The second callback files each action in m_actions under its object name. myUpdateControls
    // and myUpdateMenuItems look the names up and use the result without a null check, so a name
    // changed in the table must be changed there too.
    clsMenuTable::Build(
        table, menuBar(), this,
        [this](QMenu *menu, const clsMenuTable::Entry &e) {
            // Any menu other than the first two is stored as mnuGraph; a fourth menu would need
            // its own branch.
            if (e.name == QLatin1String("mnuFile"))
                mnuFile = menu;
            else if (e.name == QLatin1String("mnuItem"))
                mnuItem = menu;
            else
                mnuGraph = menu;
        },
        [this](QAction *a, const clsMenuTable::Entry &) { m_actions[a->objectName()] = a; });
    // What the items may do depends on which widget has the focus, so their state is worked out
    // again each time the menu opens.
    connect(mnuFile, &QMenu::aboutToShow, this, &frmGraphMain::myUpdateMenuItems);
    connect(mnuItem, &QMenu::aboutToShow, this, &frmGraphMain::myUpdateMenuItems);
}

void frmGraphMain::myBuildToolBar()
{
    cToolBar = addToolBar(QStringLiteral("cToolBar"));
    cToolBar->setObjectName(QStringLiteral("cToolBar"));
    cToolBar->setMovable(false);
    cToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button
    {
        const char *key, *text, *image;
    };
    // Adds one button and files its action in m_actions under the key, which is also what
    // cToolBar_ButtonClick gets. Without a picture the button shows its text only.
    const auto add = [this](const Button &b) {
        QAction *a = cToolBar->addAction(QString::fromUtf8(b.text));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setProperty("kvImage", QString::fromLatin1(b.image));
        const QIcon icon = gMainImage(QString::fromLatin1(b.image));
        if (!icon.isNull())
            a->setIcon(icon);
        const QString key = a->objectName();
        connect(a, &QAction::triggered, this, [this, key] { cToolBar_ButtonClick(key); });
        m_actions[key] = a;
    };
    add({"BTN_PRINTGRAPH", "印刷", "IMG_PRINTER"});
    cToolBar->addSeparator();
    add({"BTN_XBB", "戻る（大）", "IMG_XBB"});
    add({"BTN_XB", "戻る（小）", "IMG_XB"});
    add({"BTN_XF", "進む（小）", "IMG_XF"});
    add({"BTN_XFF", "進む（大）", "IMG_XFF"});
    cToolBar->addSeparator();
    // The two time combos stand in the 1500-twip place of BTN_XSCALE.
    picToolXScale = new QWidget(cToolBar);
    picToolXScale->setObjectName(QStringLiteral("picToolXScale"));
    // 1468 twips, which is 98 pixels at 96 dpi.
    picToolXScale->setFixedWidth(myTwipsToPxX(1500 - 32));
    auto *combos = new QVBoxLayout(picToolXScale);
    combos->setContentsMargins(0, 0, 0, 0);
    combos->setSpacing(1);
    cmbXTimeUnit = new QComboBox(picToolXScale);
    cmbXTimeUnit->setObjectName(QStringLiteral("cmbXTimeUnit"));
    cmbXTimeScale = new QComboBox(picToolXScale);
    cmbXTimeScale->setObjectName(QStringLiteral("cmbXTimeScale"));
    combos->addWidget(cmbXTimeUnit);
    combos->addWidget(cmbXTimeScale);
    QAction *xscale = cToolBar->addWidget(picToolXScale);
    xscale->setObjectName(QStringLiteral("BTN_XSCALE"));
    cToolBar->addSeparator();
    add({"BTN_FITY", "縦ﾌｨｯﾄ", "IMG_FITY"});
    add({"BTN_FITX", "横ﾌｨｯﾄ", "IMG_FITX"});
    cToolBar->addSeparator();
    add({"BTN_PROPERTY", "ﾌﾟﾛﾊﾟﾃｨ", "IMG_PROPERTY"});
    cToolBar->addSeparator();
    add({"BTN_MAINFORM", "ﾒｲﾝ画面", "IMG_MAIN"});
    // currentIndexChanged also fires when code changes the selection, not just the user. Code that
    // sets the combos therefore raises mIsXTimeComboSetting to keep the page from being redrawn
    // and saved.
    connect(cmbXTimeUnit, &QComboBox::currentIndexChanged, this, &frmGraphMain::cmbXTimeUnit_Click);
    connect(cmbXTimeScale, &QComboBox::currentIndexChanged, this, &frmGraphMain::cmbXTimeScale_Click);
}

void frmGraphMain::myBuildPanes()
{
    mClient = new QWidget(this);
    mClient->setObjectName(QStringLiteral("mClient"));
    setCentralWidget(mClient);

    picInfoBar = new clsInfoBar(mClient);
    picInfoBar->setFixedHeight(myTwipsToPxY(360));
    picInfoBar->Label()->move(myTwipsToPxX(120), myTwipsToPxY(60));
    picInfoBar->hide();

    cTView = new QTreeWidget(mClient);
    cTView->setObjectName(QStringLiteral("cTView"));
    cTView->setHeaderHidden(true);
    cTView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter reports when the tree gets the focus, because myGetSelectedItem answers by focus.
    cTView->installEventFilter(this);
    // A click on another node emits both signals. Once the first call has finished, the second
    // finds its key in mLastNodeKey and only updates the controls. The current-item signal is
    // needed for moves with the keyboard.
    connect(cTView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { cTView_NodeClick(n); });
    connect(cTView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { cTView_NodeClick(n); });

    // A moved splitter hands its new left edge to myLayout, in twips, and myLayout clamps it.
    mSplitter = new clsPaneSplitter(mClient, [this](double left) { myLayout(left); });
    imgSplitV = mSplitter->Bar();
    picSplitV = mSplitter->Line();

    cLView = new QTreeWidget(mClient);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setContextMenuPolicy(Qt::CustomContextMenu);
    cLView->header()->setSectionsMovable(false);
    connect(cLView, &QTreeWidget::itemClicked, this, [this] { myUpdateControls(); });
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) { cLView_DblClick(row); });
    cLView->hide();
    // Tree and list share the folder/graph menu of the menu bar as their context menu; a click on
    // empty space opens nothing.
    for (QTreeWidget *view : {cTView, cLView})
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            if (!view->itemAt(pos))
                return;
            myUpdateControls();
            // Not redundant: myUpdateControls returns before its own call of this method while the
            // main window sits in the tray.
            myUpdateMenuItems();
            mnuItem->exec(view->viewport()->mapToGlobal(pos));
        });

    picPanel = new QFrame(mClient);
    picPanel->setObjectName(QStringLiteral("picPanel"));
    picPanel->installEventFilter(this);
    picGraph = new QLabel(picPanel);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    cVscroll = new QScrollBar(Qt::Vertical, picPanel);
    cVscroll->setObjectName(QStringLiteral("cVscroll"));
    cHscroll = new QScrollBar(Qt::Horizontal, picPanel);
    cHscroll->setObjectName(QStringLiteral("cHscroll"));
    picPanel->hide();
    // Covers the place of the page while myInBracket keeps picPanel hidden.
    picBack = new QFrame(mClient);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->hide();
    // The view works directly on the page and on these four widgets, so they have to exist before
    // it is created.
    mView = new clsGraphView(this, *mGraphFrame, {picPanel, picGraph, cHscroll, cVscroll});
    mView->setButtonHandler([this](float x, float y) { myValueAxisButton(x, y); });

    picProgMsg = new clsProgressBox(mClient);
}

// A twip is 1/1440 inch: 3000 twips give 200 pixels at 96 dpi and 250 at 120 dpi.
int frmGraphMain::myTwipsToPxX(double twips) const { return qRound(twips * logicalDpiX() / 1440.0); }
int frmGraphMain::myTwipsToPxY(double twips) const { return qRound(twips * logicalDpiY() / 1440.0); }
double frmGraphMain::myPxToTwipsX(int px) const { return px * 1440.0 / logicalDpiX(); }

// ============================================================================
// Window host
// ============================================================================

clsWindowHost::WindowState frmGraphMain::windowHostState() const { return mHost.State(); }
void frmGraphMain::setWindowHostState(WindowState state) { mHost.SetState(state); }
qint32 frmGraphMain::hostLeft() const { return mHost.Left(); }
qint32 frmGraphMain::hostTop() const { return mHost.Top(); }
qint32 frmGraphMain::hostWidth() const { return mHost.Width(); }
qint32 frmGraphMain::hostHeight() const { return mHost.Height(); }
void frmGraphMain::hostMove(qint32 left, qint32 top, qint32 width, qint32 height) { mHost.Move(left, top, width, height); }

// The position is kept in twips as a double and rounded only for the stored setting.
qint32 frmGraphMain::splitVLeft() const { return qint32(std::lround(mSplitLeft)); }

void frmGraphMain::setSplitVLeft(qint32 left)
{
    // Stored unclamped; the margins are applied the next time myLayout runs.
    mSplitLeft = left;
    mSplitter->SetLeft(left);
}

// A tree without a current node counts as the root, so the caller never gets an empty tag for that
// reason.
QString frmGraphMain::SelectedTreeItemTag() const
{
    const QTreeWidgetItem *n = cTView->currentItem();
    return n ? n->data(0, kRoleTag).toString() : kItemTViewRoot;
}

QString frmGraphMain::SelectedTreeItemKey() const
{
    const QTreeWidgetItem *n = cTView->currentItem();
    return n ? n->data(0, kRoleKey).toString() : kRootKey;
}

// ============================================================================
// Layout and the splitter
// ============================================================================

void frmGraphMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    // Setting the width back causes another resize event, and that one does the layout. At 96 dpi
    // a window dragged to 250 pixels goes back to 300.
    if (myPxToTwipsX(width()) < kMinWidth) {
        resize(myTwipsToPxX(kMinWidth), height());
        return;
    }
    myLayout(mSplitLeft);
}

// Places the panes for a splitter position in twips. With a client width of 12000 the position is
// held between 1500 and 10500, so 11000 becomes 10500. The right margin is applied last and wins
// when the window is too narrow for both.
void frmGraphMain::myLayout(double sngSplitLeft)
{
    const double width = myPxToTwipsX(mClient->width());
    const double height = mClient->height() * 1440.0 / logicalDpiY();
    double split = std::max(kSplitMargin, sngSplitLeft);
    if (width - kSplitMargin < split)
        split = width - kSplitMargin;
    // Before the window is on screen its client area has no size yet: the
    // position asked for is kept for the first real layout.
    if (isVisible())
        mSplitLeft = split;
    else
        mSplitLeft = std::max(kSplitMargin, sngSplitLeft);
    const int x = myTwipsToPxX(split);
    int top = 0;   // the toolbar stands above the client area
    // Room for the info bar is made whenever alarms are in use, whether or not the bar is showing
    // at the moment. At 96 dpi the panes then start 27 pixels down: 24 for the bar and 3 for the
    // gap.
    if (gAlarm.IsUseAlarm()) {
        picInfoBar->setGeometry(0, 0, mClient->width(), picInfoBar->height());
        top = picInfoBar->height() + myTwipsToPxY(40);
    }
    // A client area smaller than the bar must not give a negative height; the width below is
    // guarded in the same way.
    const int h = std::max(0, mClient->height() - top);
    cTView->setGeometry(0, top, x, h);
    imgSplitV->setGeometry(x, top, myTwipsToPxX(40), h);
    const int right = x + myTwipsToPxX(40);
    const int w = std::max(0, mClient->width() - right);
    // List, page and cover take the same rectangle. Which one is seen depends on show and hide
    // alone, so switching views needs no new layout.
    cLView->setGeometry(right, top, w, h);
    picPanel->setGeometry(right, top, w, h);
    picBack->setGeometry(picPanel->geometry());
    Q_UNUSED(height);
}

// Puts the scroll bars along the right and bottom edges, leaving the corner where they meet free,
// and then lets the view adapt to the new panel size.
void frmGraphMain::picPanel_Resize()
{
    const int W = picPanel->width(), H = picPanel->height();
    const int vw = cVscroll->sizeHint().width(), hh = cHscroll->sizeHint().height();
    cVscroll->setGeometry(W - vw, 0, vw, std::max(0, H - hh));
    cHscroll->setGeometry(0, H - hh, std::max(0, W - vw), hh);
    mView->picPanel_Resize();
}

// Only watches: the event goes on to the base class in every case, so the tree and the panel still
// handle it themselves.
bool frmGraphMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picPanel && event->type() == QEvent::Resize) {
        picPanel_Resize();
    } else if (watched == cTView && event->type() == QEvent::FocusIn) {
        myUpdateControls();
    }
    return QMainWindow::eventFilter(watched, event);
}

// ============================================================================
// Busy state, progress panel, info bar
// ============================================================================

void frmGraphMain::mySetActiveMode(bool bIsActive)
{
    mIsActiveMode = bIsActive;
    myUpdateControls();
}

void frmGraphMain::myProgStart()
{
    picProgMsg->Show();
    // The work that follows runs on this same thread, so the box has to get its turn here to be
    // painted before the work starts.
    gYieldToGuiNow();
}

void frmGraphMain::myProgSetMsgA(const QString &text) { picProgMsg->SetMsgA(text); }
void frmGraphMain::myProgSetMsgB(const QString &text) { picProgMsg->SetMsgB(text); }

void frmGraphMain::myProgStop()
{
    picProgMsg->hide();
    mProgBar->ProgStop();
}

void frmGraphMain::myInfoBarVisible(bool bIsVisible)
{
    picInfoBar->setVisible(bIsVisible);
    // A hidden bar must not go on flashing, so hiding it stops the flash as well.
    if (!bIsVisible)
        myInfoBarFlashStop();
    myLayout(mSplitLeft);
}


// ============================================================================
// Tree and list
// ============================================================================

QTreeWidgetItem *frmGraphMain::myFindNode(const QString &key) const
{
    // Looks at the root, its children and their children, which is as deep as myBuildTree goes.
    // Folder and graph IDs are compared alike, without the tag, and the first match wins.
    QTreeWidgetItem *root = cTView->topLevelItem(0);
    if (!root)
        return nullptr;
    if (root->data(0, kRoleKey).toString() == key)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *n = root->child(i);
        if (n->data(0, kRoleKey).toString() == key)
            return n;
        for (int j = 0; j < n->childCount(); ++j)
            if (n->child(j)->data(0, kRoleKey).toString() == key)
                return n->child(j);
    }
    return nullptr;
}

// Builds the tree anew from the two registers and selects the former node again, or the root if
// that node is gone. Signals stay blocked, so nothing is loaded here: a caller whose view may have
// changed has to call myLoadView afterwards.
void frmGraphMain::myBuildTree()
{
    cTView->setVisible(false);
    // Read before clear(), which destroys the items the key comes from.
    const QString selected = cTView->currentItem() ? SelectedTreeItemKey() : kRootKey;
    const QSignalBlocker block(cTView);
    cTView->clear();
    auto *root = new QTreeWidgetItem(cTView, {QStringLiteral("登録グラフ")});
    root->setData(0, kRoleKey, kRootKey);
    root->setData(0, kRoleTag, kItemTViewRoot);
    root->setIcon(0, gMainImage(QStringLiteral("IMG_FOLDER_CLOSE")));
    // Folders come first, because the graphs look up their parent node in this table.
    QHash<QString, QTreeWidgetItem *> folders;
    for (const clsFolder *f : gCustomGraphFolders) {
        auto *n = new QTreeWidgetItem(root);
        n->setData(0, kRoleKey, f->FolderID());
        n->setData(0, kRoleTag, kItemTViewFolder);
        folders.insert(f->FolderID(), n);
    }
    for (const clsGraphItem *g : gCustomGraphs) {
        // A graph of no listed folder stands under the root.
        QTreeWidgetItem *parent = folders.value(g->FolderID(), root);
        auto *n = new QTreeWidgetItem(parent);
        n->setData(0, kRoleKey, g->GraphItemID());
        n->setData(0, kRoleTag, kItemTViewGraphItem);
    }
    cTView->expandAll();
    myRefreshTreeTexts();
    QTreeWidgetItem *again = myFindNode(selected);
    cTView->setCurrentItem(again ? again : root);
    // Forgets the last loaded node, so that the next click loads the view even if it lands on the
    // same key.
    mLastNodeKey.clear();
    cTView->setVisible(true);
}

// Renames nodes in place and so keeps selection and expansion. It adds and removes nothing: a new,
// deleted or moved entry needs myBuildTree. An ID that is no longer registered gets an empty text.
void frmGraphMain::myRefreshTreeTexts()
{
    QTreeWidgetItem *root = cTView->topLevelItem(0);
    if (!root)
        return;
    const auto refresh = [](QTreeWidgetItem *n) {
        const QString key = n->data(0, kRoleKey).toString();
        if (n->data(0, kRoleTag).toString() == kItemTViewFolder) {
            const clsFolder *f = gCustomGraphFolders.Item(key);
            n->setText(0, f ? f->Name() : QString());
            n->setIcon(0, gMainImage(QStringLiteral("IMG_FOLDER_OPEN")));
        } else {
            const clsGraphItem *g = gCustomGraphs.Item(key);
            n->setText(0, g ? g->Name() : QString());
            n->setIcon(0, gMainImage(QStringLiteral("IMG_GRAPH")));
        }
    };
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *n = root->child(i);
        refresh(n);
        for (int j = 0; j < n->childCount(); ++j)
            refresh(n->child(j));
    }
}

// Lists the graphs of one folder, or all graphs when the ID is empty, in the order of the
// register. A row selected before is selected again if its graph is still in the list.
void frmGraphMain::myBuildGraphList(const QString &strFolderID)
{
    cLView->setVisible(false);
    const QString selected = mySelectedRowKey();
    cLView->clear();
    cLView->setColumnCount(3);
    cLView->setHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("グラフ名"), QStringLiteral("備考")});
    const qint32 widths[] = {mGraphListColumnWidth.FolderNameWidth, mGraphListColumnWidth.GraphNameWidth,
                             mGraphListColumnWidth.GraphMemoWidth};
    for (int c = 0; c < 3; ++c)
        cLView->setColumnWidth(c, myTwipsToPxX(widths[c]));
    QTreeWidgetItem *again = nullptr;
    for (const clsGraphItem *g : gCustomGraphs) {
        if (!strFolderID.isEmpty() && g->FolderID() != strFolderID)
            continue;
        auto *row = new QTreeWidgetItem(cLView);
        row->setData(0, kRoleKey, g->GraphItemID());
        row->setData(0, kRoleTag, g->GraphItemID());
        if (!selected.isEmpty() && g->GraphItemID() == selected)
            again = row;
    }
    myRefreshGraphListTexts();
    if (again) {
        // Going to the end first and then back puts the selected row at the top of the list, as
        // far as the rows below it allow.
        cLView->scrollToItem(cLView->topLevelItem(cLView->topLevelItemCount() - 1));
        cLView->scrollToItem(again, QAbstractItemView::PositionAtTop);
        cLView->setCurrentItem(again);
    }
    cLView->setVisible(true);
    clsListColumnFit::FitColumns(cLView);
    // From here on the list has real columns whose widths may be stored.
    mListBuilt = true;
}

void frmGraphMain::myRefreshGraphListTexts()
{
    for (int i = 0; i < cLView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = cLView->topLevelItem(i);
        const clsGraphItem *g = gCustomGraphs.Item(row->data(0, kRoleKey).toString());
        // A row whose graph has left the register keeps its old texts until the list is built
        // again.
        if (!g)
            continue;
        const clsFolder *f = gCustomGraphFolders.Item(g->FolderID());
        row->setText(0, f ? f->Name() : QString());
        row->setText(1, g->Name());
        row->setText(2, g->Memo());
        row->setIcon(0, gMainImage(QStringLiteral("IMG_GRAPH")));
    }
}

void frmGraphMain::myStoreListColumnWidths()
{
    // Before the first build the list has just its initial column, and storing that would
    // overwrite the widths read from the settings.
    if (!mListBuilt)
        return;
    // The settings hold twips: a column of 100 pixels at 96 dpi is stored as 1500.
    mGraphListColumnWidth.FolderNameWidth = qint32(std::lround(myPxToTwipsX(cLView->columnWidth(0))));
    mGraphListColumnWidth.GraphNameWidth = qint32(std::lround(myPxToTwipsX(cLView->columnWidth(1))));
    mGraphListColumnWidth.GraphMemoWidth = qint32(std::lround(myPxToTwipsX(cLView->columnWidth(2))));
}

QString frmGraphMain::mySelectedRowKey() const
{
    const QList<QTreeWidgetItem *> rows = cLView->selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->data(0, kRoleKey).toString();
}

// Tells what a command would act on, judged by keyboard focus: the tag of the tree's node,
// kItemLViewGraphItem for a list row, or an empty string when neither widget has the focus. With
// the focus in a toolbar combo it is empty even though a graph is shown, so commands for the shown
// graph ask myIsGraphNode instead.
QString frmGraphMain::myGetSelectedItem() const
{
    if (cTView->hasFocus()) {
        const QTreeWidgetItem *n = cTView->currentItem();
        return n && n->isSelected() ? n->data(0, kRoleTag).toString() : QString();
    }
    if (cLView->hasFocus() && cLView->isVisible())
        return mySelectedRowKey().isEmpty() ? QString() : kItemLViewGraphItem;
    return QString();
}

// Goes by the tree's current node alone, whatever has the focus.
bool frmGraphMain::myIsGraphNode() const
{
    return SelectedTreeItemTag() == kItemTViewGraphItem;
}

bool frmGraphMain::myIsMainInTray() const
{
    // The main window hides itself while it sits in the tray.
    const QWidget *main = gMainForm();
    // Hidden alone is not enough: the tray icon must also belong to the main window.
    return main && main != this && main->isHidden() && gTrayIconData.window == main;
}

// Brings menus, toolbar and panes in line with the busy state and the selection. It has to run
// after every change of focus, selection or busy state that bears on the commands.
void frmGraphMain::myUpdateControls()
{
    const bool g = myIsGraphNode();
    mnuFile->setEnabled(!mIsActiveMode);
    mnuItem->setEnabled(!mIsActiveMode);
    mnuGraph->setEnabled(!mIsActiveMode && g);
    mnuFile->menuAction()->setEnabled(!mIsActiveMode);
    mnuItem->menuAction()->setEnabled(!mIsActiveMode);
    mnuGraph->menuAction()->setEnabled(!mIsActiveMode && g);
    // With the main window in the tray, just the three menus follow; toolbar, tree, list and page
    // keep the state they have.
    if (myIsMainInTray())
        return;
    const QString s = myGetSelectedItem();
    const bool graphCommands = !mIsActiveMode && g;
    for (const char *key : {"BTN_PRINTGRAPH", "BTN_XBB", "BTN_XB", "BTN_XF", "BTN_XFF", "BTN_FITY", "BTN_FITX"})
        m_actions[QString::fromLatin1(key)]->setEnabled(graphCommands);
    picToolXScale->setEnabled(graphCommands);
    cmbXTimeUnit->setEnabled(graphCommands);
    cmbXTimeScale->setEnabled(graphCommands);
    m_actions[QStringLiteral("BTN_PROPERTY")]->setEnabled(
        !mIsActiveMode && (g || s == kItemLViewGraphItem || s == kItemTViewFolder || s == kItemTViewGraphItem));
    m_actions[QStringLiteral("BTN_MAINFORM")]->setEnabled(!mIsActiveMode);
    // Qt takes the focus from a widget that is disabled, so myGetSelectedItem finds nothing in
    // tree or list while the window is busy. That is why the commands read the selection before
    // they set the busy state.
    cTView->setEnabled(!mIsActiveMode);
    cLView->setEnabled(!mIsActiveMode);
    picPanel->setEnabled(!mIsActiveMode);
    myUpdateMenuItems();
}

void frmGraphMain::myUpdateMenuItems()
{
    const QString s = myGetSelectedItem();
    const bool g = myIsGraphNode();
    // Printing and properties copy the state of their toolbar buttons, so the buttons have to be
    // set first; myUpdateControls calls this method at its end for that reason.
    m_actions[QStringLiteral("mnuFilePrintGraph")]->setEnabled(m_actions[QStringLiteral("BTN_PRINTGRAPH")]->isEnabled());
    m_actions[QStringLiteral("mnuFileExit")]->setEnabled(true);
    m_actions[QStringLiteral("mnuFolderAdd")]->setEnabled(s == kItemTViewRoot);
    // With a list row selected, the new graph goes into the folder of that row's graph.
    m_actions[QStringLiteral("mnuGraphAdd")]->setEnabled(s == kItemTViewFolder || s == kItemLViewGraphItem);
    m_actions[QStringLiteral("mnuItemProperty")]->setEnabled(m_actions[QStringLiteral("BTN_PROPERTY")]->isEnabled());
    m_actions[QStringLiteral("mnuItemDel")]->setEnabled(g || s == kItemLViewGraphItem || s == kItemTViewFolder);
    m_actions[QStringLiteral("mnuItemSort")]->setEnabled(true);
}

void frmGraphMain::cTView_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Tag and ID together, joined by a bar, identify the loaded node.
    const QString key = node->data(0, kRoleTag).toString() + QLatin1Char('|') + node->data(0, kRoleKey).toString();
    try {
        if (key != mLastNodeKey)
            myLoadView();
        myUpdateControls();
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("frmGraphMain.cTView_NodeClick()Err = ") + gErrorDescription(e));
    }
    // Set even when loading failed, so another click on the same node does not try again; choosing
    // a different node first does.
    mLastNodeKey = key;
}

void frmGraphMain::cLView_DblClick(QTreeWidgetItem *row)
{
    if (!row)
        return;
    QTreeWidgetItem *node = myFindNode(row->data(0, kRoleTag).toString());
    if (!node)
        return;
    {
        // As in cTimerStartUp_Timer, the signal is blocked and the view is loaded by the direct
        // call below.
        const QSignalBlocker block(cTView);
        cTView->setCurrentItem(node);
    }
    cTView_NodeClick(node);
}

void frmGraphMain::myRefreshView()
{
    myLoadView();
}

// ============================================================================
// Commands
// ============================================================================

void frmGraphMain::mnuFilePrintGraph_Click()
{
    gSetActiveModeAll(true);
    // The guard ends the busy state on every way out, including an exception from the dialog.
    auto end = qScopeGuard([] { gSetActiveModeAll(false); });
    gShowPrintGraph(this, *mGraphFrame);
}

void frmGraphMain::mnuFileExit_Click()
{
    close();
}

void frmGraphMain::mnuFolderAdd_Click()
{
    if (gCustomGraphFolders.Count() >= kMaxItems) {
        gPlainMsgBox(this,
                     QStringLiteral("登録フォルダの総数が最大フォルダ数に達しているため、") + kCrLf
                         + QStringLiteral("これ以上新規にフォルダを作成することはできません。"),
                     QMessageBox::Warning);
        return;
    }
    gSetActiveModeAll(true);
    bool cancelled = true;
    {
        // The block ends the busy state before the tree is rebuilt. myInBracket then finds the
        // window idle, and sets and ends a busy state of its own during the reload.
        auto end = qScopeGuard([] { gSetActiveModeAll(false); });
        cancelled = gShowFolder(this, QString(), QStringLiteral("GRAPH"));
    }
    if (!cancelled) {
        myBuildTree();
        myLoadView();
    }
}

// Creates a graph in the selected folder or, from the list, in the folder of the selected row's
// graph. The register is asked for that folder before the dialog opens, and any other selection
// ends the command.
void frmGraphMain::mnuGraphAdd_Click()
{
    if (gCustomGraphs.Count() >= kMaxItems) {
        gPlainMsgBox(this,
                     QStringLiteral("登録グラフの総数が最大グラフ数に達しているため、") + kCrLf
                         + QStringLiteral("これ以上新規にグラフを作成することはできません。"),
                     QMessageBox::Warning);
        return;
    }
    const QString s = myGetSelectedItem();
    QString folderId;
    if (s == kItemTViewFolder) {
        folderId = SelectedTreeItemKey();
    } else if (s == kItemLViewGraphItem) {
        const clsGraphItem *g = gCustomGraphs.Item(mySelectedRowKey());
        if (!g)
            return;
        folderId = g->FolderID();
    } else {
        return;
    }
    gSetActiveModeAll(true);
    qint32 result = 0;
    {
        auto end = qScopeGuard([] { gSetActiveModeAll(false); });
        // The empty ID asks the dialog for a new graph.
        result = gShowGraphItem(this, folderId, QString());
    }
    if (result != 0) {
        myBuildTree();
        myLoadView();
    }
}

// A graph node in the tree comes first and needs no focus, so the command also works while the
// page has it. Folders and list rows count only while their widget has the focus.
void frmGraphMain::mnuItemProperty_Click()
{
    const QString s = myGetSelectedItem();
    if (myIsGraphNode())
        myGraphProperty(SelectedTreeItemKey());
    else if (s == kItemTViewFolder)
        myFolderProperty(SelectedTreeItemKey());
    else if (s == kItemLViewGraphItem)
        myGraphProperty(mySelectedRowKey());
}

void frmGraphMain::myFolderProperty(const QString &strFolderID)
{
    gSetActiveModeAll(true);
    bool cancelled = true;
    {
        auto end = qScopeGuard([] { gSetActiveModeAll(false); });
        cancelled = gShowFolder(this, strFolderID, QStringLiteral("GRAPH"));
    }
    // Editing a folder neither adds nor moves nodes, so new texts are enough and the tree keeps
    // its state.
    if (!cancelled) {
        myRefreshTreeTexts();
        myUpdateView();
    }
}

void frmGraphMain::myGraphProperty(const QString &strGraphItemID)
{
    const clsGraphItem *g = gCustomGraphs.Item(strGraphItemID);
    if (!g)
        return;
    gSetActiveModeAll(true);
    qint32 result = 0;
    {
        auto end = qScopeGuard([] { gSetActiveModeAll(false); });
        result = gShowGraphItem(this, g->FolderID(), strGraphItemID);
    }
    if (result == 0)
        return;
    myRefreshTreeTexts();
    // Result 2 means that graphs on the page were added, deleted or moved, and a shown page is
    // then loaded anew. For result 1, or while a list is shown, updating what is there is enough.
    if (myIsGraphNode() && result == 2)
        myLoadView();
    else
        myUpdateView();
}

void frmGraphMain::mnuItemDel_Click()
{
    const QString s = myGetSelectedItem();
    if (myIsGraphNode())
        myDeleteGraph(SelectedTreeItemKey());
    else if (s == kItemTViewFolder)
        myDeleteFolder(SelectedTreeItemKey());
    else if (s == kItemLViewGraphItem)
        myDeleteGraph(mySelectedRowKey());
}

// Asks first, then deletes the folder together with its graphs. The pointer f is used for the
// question only and must not be used after the deletion.
void frmGraphMain::myDeleteFolder(const QString &strFolderID)
{
    const clsFolder *f = gCustomGraphFolders.Item(strFolderID);
    if (!f)
        return;
    const QString text = QStringLiteral("フォルダ「") + f->Name() + QStringLiteral("」を削除します。") + kCrLf
                         + QStringLiteral("フォルダを削除すると、そのフォルダに登録されているグラフも全て削除されます。")
                         + kCrLf + QStringLiteral("削除してよろしいですか？");
    if (gShowMsgBox(this, text, 4, 2))
        return;
    // One result covers both the folder list and the graph list, so a failure names both files.
    if (!gDeleteGraphFolder(strFolderID)) {
        clsSaveReport saved;
        saved.Check(false, gCustomGraphFolders.FilePath());
        saved.Check(false, clsGraphItems::FilePath());
        saved.Report(this);
    }
    myBuildTree();
    myLoadView();
}

void frmGraphMain::myDeleteGraph(const QString &strGraphItemID)
{
    const clsGraphItem *g = gCustomGraphs.Item(strGraphItemID);
    if (!g)
        return;
    const QString text = QStringLiteral("グラフ「") + g->Name() + QStringLiteral("」を削除します。") + kCrLf
                         + QStringLiteral("一度削除すると、元には戻せません。") + kCrLf
                         + QStringLiteral("削除してよろしいですか？");
    if (gShowMsgBox(this, text, 4, 2))
        return;
    clsSaveReport saved;
    saved.Check(gDeleteGraphItem(strGraphItemID), clsGraphItems::FilePath());
    saved.Report(this);
    // Runs after a failed save too, so that the tree shows what the register holds now.
    myBuildTree();
    myLoadView();
}

void frmGraphMain::mnuItemSort_Click()
{
    // Only this window is busy: the sort has no cancel, and the main
    // window's cycle may go on meanwhile.
    mySetActiveMode(true);
    {
        auto end = qScopeGuard([this] { mySetActiveMode(false); });
        gShowSort(this, QStringLiteral("GRAPHITEM"));
        // Saved inside the block, so the window stays busy until both lists are written.
        mySaveLists();
    }
    myBuildTree();
    myLoadView();
}

void frmGraphMain::mnuGraphCopy_Click()
{
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setImage(mView->Image());
}

// Common entry of the toolbar buttons and the items of the graph menu; a key that matches no
// branch does nothing.
void frmGraphMain::cToolBar_ButtonClick(const QString &key)
{
    if (key == QLatin1String("BTN_XBB") || key == QLatin1String("BTN_XB") || key == QLatin1String("BTN_XF")
        || key == QLatin1String("BTN_XFF"))
        myScrollXScale(key.mid(5));   // "BB", "B", "F", "FF"
    else if (key == QLatin1String("BTN_FITY"))
        myFitDisplaySize(QStringLiteral("Y"));
    else if (key == QLatin1String("BTN_FITX"))
        myFitDisplaySize(QStringLiteral("X"));
    else if (key == QLatin1String("BTN_PRINTGRAPH"))
        mnuFilePrintGraph_Click();
    else if (key == QLatin1String("BTN_PROPERTY"))
        mnuItemProperty_Click();
    else if (key == QLatin1String("BTN_MAINFORM")) {
        if (QWidget *main = gMainForm()) {
            main->raise();
            main->activateWindow();
        }
    }
}

// ============================================================================
// The pane
// ============================================================================

clsGraphItem *frmGraphMain::myShownGraph() const
{
    // Null while a folder or the root is selected, or when the graph has left the register. The
    // methods that draw or change the shown page test this first.
    return myIsGraphNode() ? gCustomGraphs.Item(SelectedTreeItemKey()) : nullptr;
}

QString frmGraphMain::XTimeUnit() const { return gGetXTimeUnit(cmbXTimeUnit); }
void frmGraphMain::setXTimeUnit(const QString &v) { gSelectXTimeUnit(cmbXTimeUnit, v); }
qint32 frmGraphMain::XTimeScale() const { return gGetComboItemData(cmbXTimeScale); }
void frmGraphMain::setXTimeScale(qint32 v) { gSelectComboByItemData(cmbXTimeScale, v); }

// Runs a piece of work on the page with wait cursor, progress box and busy state, and with the
// cover in place of the page. Exceptions from the body are logged and go no further, so the caller
// carries on behind the bracket after a failure as well. Brackets may nest; mBracketDepth counts
// them.
template <typename F>
void frmGraphMain::myInBracket(const char *proc, const QString &headline, bool bHideList, F body)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (bHideList)
        cLView->hide();
    picPanel->hide();
    picBack->show();
    // A cycle of the main window that is already busy keeps its busy state.
    const bool wasBusy = mIsActiveMode;
    if (!wasBusy)
        gSetActiveModeAll(true);
    // From here until the guard runs, closeEvent hides the window instead of letting it be
    // destroyed.
    ++mBracketDepth;
    // Undoes the steps above on leaving, after a logged exception too. The override cursor is a
    // stack in Qt, so each bracket has to restore exactly the one it set.
    auto end = qScopeGuard([this, wasBusy] {
        --mBracketDepth;
        myProgStop();
        if (!wasBusy)
            gSetActiveModeAll(false);
        picBack->hide();
        picPanel->show();
        QApplication::restoreOverrideCursor();
        // Only the outermost bracket may close the window. The close is queued and not called,
        // because callers such as myLoadViewGraph still use mView after the bracket; it runs once
        // they have returned.
        if (mBracketDepth == 0 && mCloseAfterDraw) {
            mCloseAfterDraw = false;
            mForceClose = true;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });
    myProgSetMsgA(headline);
    myProgStart();
    try {
        body();
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("frmGraphMain.") + QString::fromLatin1(proc) + QStringLiteral("()Err = ")
                             + gErrorDescription(e));
    }
}

void frmGraphMain::myDraw()
{
    // Alarm use and mode may have changed since the last drawing, so they are passed on before
    // each one.
    mGraphFrame->SetAlarmLineEnabled(gAlarm.IsUseAlarm(), gAlarm.AlarmMode());
    mGraphFrame->ProtGraphs(mView->Surface(), 0, 1.0f);
    mView->ShowImage();
}

// Called after changes that belong to the graph: a fitted size, another time axis, or a button on
// the page. Scrolling does not call it, so a scrolled position is not written.
void frmGraphMain::mySaveShown()
{
    // A page that did not load as its file says is never written over it.
    if (clsGraphItem *g = myShownGraph(); g && mIsPageLoaded) {
        clsSaveReport saved;
        saved.Check(g->SaveGraphFrame(*mGraphFrame), g->INIFILENAME());
        saved.Report(this);
    }
}

// The second list is written even if the first one fails, and one report covers both.
void frmGraphMain::mySaveLists()
{
    clsSaveReport saved;
    saved.Check(gCustomGraphFolders.SaveFolderList(), gCustomGraphFolders.FilePath());
    saved.Check(gCustomGraphs.SaveGraphItemList(), clsGraphItems::FilePath());
    saved.Report(this);
}

// The unit has to be set before the span: a changed unit refills the span combo through
// cmbXTimeUnit_Click, which would undo a span chosen earlier. The flag keeps that chain from
// redrawing and saving the page.
void frmGraphMain::mySetCombosFromPage()
{
    mIsXTimeComboSetting = true;
    auto unlock = qScopeGuard([this] { mIsXTimeComboSetting = false; });
    setXTimeUnit(mGraphFrame->XTimeUnit());
    setXTimeScale(mGraphFrame->XTimeScale());
}

void frmGraphMain::myLoadView()
{
    const QString tag = SelectedTreeItemTag();
    if (tag == kItemTViewRoot)
        myLoadViewList(QString());
    else if (tag == kItemTViewFolder)
        myLoadViewList(SelectedTreeItemKey());
    else if (tag == kItemTViewGraphItem)
        myLoadViewGraph();
}

// Refreshes what is shown without choosing it anew: a list keeps its rows and gets new texts, a
// page is refreshed and redrawn. Rows that appear or vanish need myLoadView.
void frmGraphMain::myUpdateView()
{
    const QString tag = SelectedTreeItemTag();
    if (tag == kItemTViewRoot || tag == kItemTViewFolder) {
        myStoreListColumnWidths();
        myRefreshGraphListTexts();
    } else if (tag == kItemTViewGraphItem) {
        myUpdateViewGraph();
    }
}

void frmGraphMain::myLoadViewList(const QString &strFolderID)
{
    cLView->hide();
    picPanel->hide();
    picBack->hide();
    // Takes over widths the user has dragged before myBuildGraphList sets the columns from the
    // stored ones.
    myStoreListColumnWidths();
    myBuildGraphList(strFolderID);
}

void frmGraphMain::myLoadViewGraph()
{
    clsGraphItem *g = myShownGraph();
    if (!g)
        return;
    myInBracket("myLoadViewGraph", QStringLiteral("データを読み込んでいます・・・"), true, [&] {
        // Cleared before the load: if LoadGraphFrame throws, the flag stays false and mySaveShown
        // will not write the half-loaded page.
        mIsPageLoaded = false;
        mIsPageLoaded = g->LoadGraphFrame(*mGraphFrame, gSensors, true);
        myProgSetMsgA(QStringLiteral("グラフを描画しています・・・"));
        mySetCombosFromPage();
        mGraphFrame->InitXScale();
        myDraw();
    });
    // A newly loaded page starts at its scroll origin; myUpdateViewGraph leaves the scroll
    // position alone.
    mView->ResetScroll();
    picPanel_Resize();
    // The panel can still be disabled here, when a busy state set outside the bracket goes on; the
    // focus then stays where it is.
    if (isVisible() && picPanel->isVisible() && picPanel->isEnabled())
        picPanel->setFocus();
}

void frmGraphMain::myUpdateViewGraph()
{
    clsGraphItem *g = myShownGraph();
    if (!g)
        return;
    myInBracket("myUpdateViewGraph", QStringLiteral("グラフを描画しています・・・"), true, [&] {
        const bool refreshed = g->RefreshGraphFrame(*mGraphFrame);
        // A refresh can take the flag away but never give it back. After one failed refresh the
        // page stays unsaved, even if the next refresh succeeds, until myLoadViewGraph loads it
        // completely.
        mIsPageLoaded = mIsPageLoaded && refreshed;
        mySetCombosFromPage();
        myDraw();
    });
    picPanel_Resize();
    if (isVisible() && picPanel->isVisible() && picPanel->isEnabled())
        picPanel->setFocus();
}

void frmGraphMain::myScrollXScale(const QString &strDest)
{
    if (!myShownGraph())
        return;
    myInBracket("myScrollXScale", QStringLiteral("グラフを描画しています・・・"), true, [&] {
        mGraphFrame->ScrollXScale(strDest);
        myDraw();
    });
}

// Makes the page as high ("Y") or as wide (any other value) as the panel without its scroll bar,
// redraws it and saves the new size. A panel 620 high with a bar of 17 gives 603, while a result
// of 60 becomes 100 and one of 3000 becomes 2048. The panel is hidden in the bracket but keeps its
// size, so it can be measured there.
void frmGraphMain::myFitDisplaySize(const QString &strXY)
{
    if (!myShownGraph())
        return;
    myInBracket("myFitDisplaySize", QStringLiteral("グラフを描画しています・・・"), true, [&] {
        // Within the page sizes the dialog allows, so a short window never
        // writes 0.
        if (strXY == QLatin1String("Y"))
            mGraphFrame->setDisplaySizeH(std::clamp(picPanel->height() - cHscroll->height(), 100, 2048));
        else
            mGraphFrame->setDisplaySizeW(std::clamp(picPanel->width() - cVscroll->width(), 100, 2048));
        myDraw();
        picPanel_Resize();
        mySaveShown();
    });
    picPanel_Resize();
}

void frmGraphMain::cmbXTimeUnit_Click()
{
    {
        // Refilling would emit index changes of its own. They are blocked, and the call below
        // redraws once, also when the new span has the same index as the old one.
        const QSignalBlocker block(cmbXTimeScale);
        gFillXTimeSpanCombo(cmbXTimeScale, XTimeUnit());
    }
    cmbXTimeScale_Click();
}

void frmGraphMain::cmbXTimeScale_Click()
{
    // Leaves out changes made by code and, with no graph shown, any change at all; otherwise the
    // page would be redrawn and saved for nothing.
    if (mIsXTimeComboSetting || !myShownGraph())
        return;
    myInBracket("cmbXTimeScale_Click", QStringLiteral("グラフを描画しています・・・"), true, [&] {
        mGraphFrame->setXTimeUnit(XTimeUnit());
        mGraphFrame->setXTimeScale(XTimeScale());
        myDraw();
        mySaveShown();
    });
}

// Handles a press on a button within the page, at the coordinates given by the view. BtnClick gets
// the surface to draw on itself, so myDraw is not used and just the finished image has to be
// shown. The list is left alone, since the page is already in front.
void frmGraphMain::myValueAxisButton(float sngX, float sngY)
{
    myInBracket("picGraph_MouseDown", QStringLiteral("グラフの描画を開始しています・・・"), false, [&] {
        mProgBar->ProgStart(100);
        mGraphFrame->BtnClick(mView->Surface(), sngX, sngY);
        mView->ShowImage();
        mySaveShown();
    });
}
