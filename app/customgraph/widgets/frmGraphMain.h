#pragma once

// The custom-graph window ("カスタムグラフ管理画面 -- Kelvara --"): a tree of
// the custom-graph folders and their custom graphs on the left; on the
// right the list of custom graphs (root or folder selected) or the page of
// the selected custom graph, drawn with its data into the shared graph view.
// Modeless, without owner, at most one (gShowGraphMain through the factory
// that gBindAllDialogs binds). While it is loaded it is the busy, info-bar
// and custom-graph host of the broadcasts; myRefreshView is the slot the
// main window calls after a change of data.
//
// Its settings: "ウィンドウ設定" and "起動時画面" of "graphmain.ini".

#include "alarm/widgets/clsInfoBarHost.h"
#include "core/GraphListColumnWidth.h"
#include "core/clsBusyWindow.h"
#include "core/clsGraphMainHost.h"
#include "core/clsWindowHost.h"
#include "core/widgets/clsWindowHostAdapter.h"

#include <QMainWindow>
#include <QString>

#include <map>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class clsGraphChild;
class clsGraphFrame;
class clsGraphItem;
class clsGraphView;
class clsPaneSplitter;
class clsProgressBox;
class clsProgBar;

class frmGraphMain : public QMainWindow,
                     public clsBusyWindow,
                     public clsInfoBarHost,
                     public clsGraphMainHost,
                     public clsWindowHost
{
    Q_OBJECT
public:
    frmGraphMain();
    ~frmGraphMain() override;

    // ---- Busy state and progress panel (clsBusyWindow) ----------------------------
    void mySetActiveMode(bool bIsActive) override;
    bool myIsActiveMode() const { return mIsActiveMode; }
    void myProgStart() override;
    void myProgSetMsgA(const QString &text) override;
    void myProgSetMsgB(const QString &text) override;
    void myProgStop() override;

    // ---- Info bar (clsInfoBarHost) ------------------------------------------------
    void myInfoBarVisible(bool bIsVisible) override;

    // ---- Tree selection (clsGraphMainHost) ------------------------------------------
    QString SelectedTreeItemTag() const override;
    QString SelectedTreeItemKey() const override;

    // ---- Window settings (clsWindowHost), in twips ------------------------------------
    WindowState windowHostState() const override;
    void setWindowHostState(WindowState state) override;
    qint32 hostLeft() const override;
    qint32 hostTop() const override;
    qint32 hostWidth() const override;
    qint32 hostHeight() const override;
    void hostMove(qint32 left, qint32 top, qint32 width, qint32 height) override;
    void hostSizeToContent() override { mSizeToContent = true; }
    qint32 splitVLeft() const override;
    void setSplitVLeft(qint32 left) override;

    // "ITEM_TVIEW_ROOT", "ITEM_TVIEW_FOLDER", "ITEM_TVIEW_GRAPHITEM" (tree
    // focused), "ITEM_LVIEW_GRAPHITEM" (list focused, a row selected) or "".
    QString myGetSelectedItem() const;

    // The time combos.
    QString XTimeUnit() const;
    void setXTimeUnit(const QString &v);
    qint32 XTimeScale() const;
    void setXTimeScale(qint32 v);

    // The page shown (the last custom graph shown while the list is) and
    // whether its last load or refresh succeeded: only such a page is saved
    // by the fits, the spans and the value-axis buttons.
    clsGraphFrame &GraphFrame() { return *mGraphFrame; }
    bool IsPageLoaded() const { return mIsPageLoaded; }
    clsGraphView &GraphView() { return *mView; }
    const GraphListColumnWidth &ListColumnWidth() const { return mGraphListColumnWidth; }

    // Lays the window out with the splitter at sngSplitLeft twips, kept
    // 1500 twips from either edge.
    void myLayout(double sngSplitLeft);

public Q_SLOTS:
    // Shows the selected tree node afresh (the list rebuilt, or the custom
    // graph reloaded with its data and drawn).
    void myRefreshView();

    void mnuFilePrintGraph_Click();
    void mnuFileExit_Click();
    void mnuFolderAdd_Click();
    void mnuGraphAdd_Click();
    void mnuItemProperty_Click();
    void mnuItemDel_Click();
    void mnuItemSort_Click();
    void mnuGraphCopy_Click();
    void cToolBar_ButtonClick(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void myBuildMenus();
    void myBuildToolBar();
    void myBuildPanes();
    void myUnload();
    void cTimerStartUp_Timer();

    // Tree and list.
    void myBuildTree();
    void myRefreshTreeTexts();
    void myBuildGraphList(const QString &strFolderID);
    void myRefreshGraphListTexts();
    void myStoreListColumnWidths();
    void myUpdateControls();
    void myUpdateMenuItems();
    void cTView_NodeClick(QTreeWidgetItem *node);
    void cLView_DblClick(QTreeWidgetItem *row);
    QTreeWidgetItem *myFindNode(const QString &key) const;
    QString mySelectedRowKey() const;
    bool myIsGraphNode() const;
    void myFolderProperty(const QString &strFolderID);
    void myGraphProperty(const QString &strGraphItemID);
    void myDeleteFolder(const QString &strFolderID);
    void myDeleteGraph(const QString &strGraphItemID);
    bool myIsMainInTray() const;

    // The pane.
    void myLoadView();
    void myUpdateView();
    void myLoadViewList(const QString &strFolderID);
    void myLoadViewGraph();
    void myUpdateViewGraph();
    void myScrollXScale(const QString &strDest);
    void myFitDisplaySize(const QString &strXY);
    void cmbXTimeUnit_Click();
    void cmbXTimeScale_Click();
    void myValueAxisButton(float sngX, float sngY);
    void picPanel_Resize();
    void myDraw();
    void mySaveShown();
    // The folder list and the graph list, after a deletion or a sort.
    void mySaveLists();
    // Runs body inside the drawing bracket: cursor, the list and pane
    // hidden behind picBack, busy state, progress panel; everything comes
    // back on every way out and a failure goes to the debug log.
    template <typename F>
    void myInBracket(const char *proc, const QString &headline, bool bHideList, F body);
    clsGraphItem *myShownGraph() const;
    void mySetCombosFromPage();
    int myTwipsToPxX(double twips) const;
    int myTwipsToPxY(double twips) const;
    double myPxToTwipsX(int px) const;

    QMenu *mnuFile;
    QMenu *mnuItem;
    QMenu *mnuGraph;
    std::map<QString, QAction *> m_actions;   // menu items and toolbar buttons by name
    QToolBar *cToolBar;
    QWidget *picToolXScale;
    QComboBox *cmbXTimeUnit;
    QComboBox *cmbXTimeScale;
    QWidget *mClient;
    QTreeWidget *cTView;
    clsPaneSplitter *mSplitter;
    QFrame *imgSplitV;
    QFrame *picSplitV;
    QTreeWidget *cLView;
    QFrame *picPanel;
    QLabel *picGraph;
    QScrollBar *cVscroll;
    QScrollBar *cHscroll;
    QFrame *picBack;
    clsProgressBox *picProgMsg;
    QTimer *cTimerStartUp;

    std::unique_ptr<clsGraphFrame> mGraphFrame;
    std::unique_ptr<clsProgBar> mProgBar;
    clsGraphView *mView = nullptr;
    GraphListColumnWidth mGraphListColumnWidth;
    bool mIsActiveMode = false;
    // The window settings' view of this window.
    clsWindowHostAdapter mHost{*this};
    // No size was stored: the start-up timer sizes the window to its
    // toolbar and list header (hostSizeToContent).
    bool mSizeToContent = false;
    QString mLastNodeKey;             // the node the last node click handled ("" none)
    int mSplitGrab = 0;
    double mSplitLeft = 3000;         // twips
    bool mIsXTimeComboSetting = false;
    bool mIsPageLoaded = false;
    bool mListBuilt = false;
    int mBracketDepth = 0;
    bool mCloseAfterDraw = false;
    bool mForceClose = false;
    bool mUnloaded = false;
};
