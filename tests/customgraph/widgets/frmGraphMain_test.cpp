// The custom-graph window through gShowGraphMain on a temporary data folder
// with custom graphs of a borehole tilt meter; tree, list, menus and
// toolbar driven by their names, questions answered by the modal driver,
// "graphmain.ini", the lists and the page files read back.

#include "customgraph/widgets/frmGraphMain.h"

#include "ModalDriver.h"
#include "TestDataDir.h"
#include "core/FirstViewSetting.h"
#include "core/clsGraphMainHost.h"
#include "core/clsIniFile.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "core/widgets/clsModalDialog.h"
#include "core/widgets/modFrmShow.h"
#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "graph/widgets/clsGraphView.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "QStringPrint.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A name that matches no action is reported in the failure text before the null pointer goes back
// to the caller.
QAction *action(QWidget *w, const QString &name)
{
    auto *a = w->findChild<QAction *>(name);
    EXPECT_NE(a, nullptr) << name.toStdString();
    return a;
}

// Joins the first two columns of "cLView" as "folder|graph", row by row from the top, so one
// comparison covers both content and order. A graph whose folder is not listed has an empty first
// part, as in "|迷子".
QStringList listRows(QWidget *w)
{
    QStringList out;
    auto *list = w->findChild<QTreeWidget *>("cLView");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
    return out;
}

// Answers the next question box with Yes (true) or No.
void answer(bool yes)
{
    // The handler has to be queued before the command that opens the box, because a modal box
    // holds that call until it is answered. The flag is captured by value since the handler runs
    // after this function has returned.
    gOnNextModal("frmMsgBox", [yes](QWidget *w) {
        auto *d = static_cast<clsModalDialog *>(w);
        if (yes)
            d->cmdOK_Click();
        else
            d->cmdCancel_Click();
    });
}

} // namespace

// Fixture with one tilt sensor, the custom-graph folders A and B, and four graphs, the last filed
// under a folder that does not exist. SetUp fills the global registers and saves them, a test
// chooses the start item with writeFirstView, open() shows the window, and ini() reads the result
// back from disk. The registers outlive a test, so TearDown has to empty them again.
class GraphMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ini contents are cached beyond a single clsIniFile, so what an earlier test read is
        // dropped before the new folder comes into use.
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
        // The sensor types have to be known before gSensors.Add below asks for type 2.
        gRegisterTiltPipeStrainTypes();
        gFolders.setINIFILENAME("folder_list.ini");
        gCustomGraphFolders.setINIFILENAME("graphitem_folder_list.ini");
        gFolders.Add("DIR0001")->setName("斜面");
        // Kept in the fixture because saveGraph builds its child graph from this sensor; it must
        // be set before the first saveGraph call.
        ks = gSensors.Add(2, "DIR0001", "KS0001");
        ks->setName("K-1");
        gCustomGraphFolders.Add("DIR0001")->setName("A");
        gCustomGraphFolders.Add("DIR0002")->setName("B");
        saveGraph("DIR0001", "g0001", "一");
        saveGraph("DIR0001", "g0002", "二");
        saveGraph("DIR0002", "g0003", "三");
        saveGraph("DIR0009", "g0004", "迷子");   // a folder that is not listed
        gCustomGraphs.SortByFolder(gCustomGraphFolders);
        ASSERT_TRUE(gCustomGraphs.SaveGraphItemList());
        ASSERT_TRUE(gCustomGraphFolders.SaveFolderList());
        // gShowGraphMain gets its window from this factory, so it must be in place before open().
        gSetGraphMainFactory([] { return new frmGraphMain(); });
    }
    void TearDown() override
    {
        // A test that ended early can leave a handler waiting, which would then answer a box of
        // the next test.
        gCancelModalDrivers();
        // Deleting the window takes its menus, top-level widgets too.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmGraphMain")
                windows << w;
        // A window that went away with an earlier one has become a null QPointer by now, and
        // deleting null does nothing.
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        gSetGraphMainFactory({});
        // The registers count from 1, so removing item 1 until the count is 0 empties them.
        // Sensors go before the folders they are filed in.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
        while (gCustomGraphFolders.Count() > 0)
            gCustomGraphFolders.Remove(1);
        gCustomGraphs.Clear();
        clsIniFile::ClearCache();
    }

    // Registers a graph and writes its settings and page to "graphitem_<id>.ini". The page gets
    // exactly one child graph, which is why tests expect a child count of 1 after loading. SetUp
    // must have set ks first.
    void saveGraph(const QString &folder, const QString &id, const QString &name)
    {
        clsGraphItem *g = gCustomGraphs.Add(folder, id);
        g->setName(name);
        g->setMemo(name + "のメモ");
        clsGraphFrame page;
        page.setDisplaySizeH(1600);   // taller than the window
        clsGraphChild *c = page.GraphChilds().Add(ks, 1, false);
        // The type number matches the 1 passed to Add, so the child holds the defaults of its own
        // graph type.
        ks->LoadGraphDefault(*c, 1);
        ASSERT_TRUE(g->SaveGraphItemParameter());
        ASSERT_TRUE(g->SaveGraphFrame(page));
    }
    // The mode and default item are written by one call and the last item by another, so both are
    // needed for a complete setting. Call it before open(), which picks the start item from it. A
    // failed ASSERT_TRUE leaves this helper but not the test that called it.
    void writeFirstView(const QString &mode, const QString &def, const QString &last)
    {
        FirstViewSetting fv;
        fv.FirstViewMode = mode;
        fv.DefaultItemID = def;
        fv.LastItemID = last;
        ASSERT_TRUE(gGraphMain_WriteFirstView_Default(fv));
        ASSERT_TRUE(gGraphMain_WriteFirstView_Last(fv));
    }
    // Opens the window and waits for its first view.
    frmGraphMain *open()
    {
        // The window is found again by object name among the top-level widgets. The cast relies on
        // that name belonging to frmGraphMain alone.
        gShowGraphMain();
        frmGraphMain *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmGraphMain")
                w = static_cast<frmGraphMain *>(t);
        EXPECT_NE(w, nullptr);
        if (w) {
            gWaitActive(w);
            gProcessEvents(250);
        }
        return w;
    }
    QTreeWidget *tree(QWidget *w) { return w->findChild<QTreeWidget *>("cTView"); }
    // Selects the node of the key in the focused tree, as a click does.
    void clickNode(frmGraphMain *w, const QString &key)
    {
        QTreeWidget *t = tree(w);
        w->activateWindow();
        // A widget holds the keyboard focus only while its window is active, hence the wait before
        // setFocus.
        gWaitActive(w);
        t->setFocus();
        // setCurrentItem does not emit itemClicked, so the signal is sent by hand to complete the
        // click. A key that is not in the tree leaves the selection as it was, without a failure.
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) {
                t->setCurrentItem(*it);
                emit t->itemClicked(*it, 0);
            }
        gProcessEvents(20);
    }
    QString ini(const QString &file, const QString &section, const QString &key) const
    {
        // Without this the value could come from memory instead of from the file just written.
        clsIniFile::ClearCache();
        clsIniFile f(dir.file(file));
        f.setSection(section);
        // The default text tells an absent key from one that is present but empty.
        return f.ReadStr(key, "<missing>");
    }

    TestDataDir dir;
    // Set in SetUp and held by gSensors; the fixture does not delete it.
    clsSensor *ks = nullptr;
};

TEST_F(GraphMainTest, OpensBoundAndOnItsFirstView)
{
    struct Case
    {
        const char *mode, *def, *last;
        const char *expected;
    };
    // "DEFAULT" takes the second column, and the other modes here take the third, even the unknown
    // "OTHER". The ID may name a folder as well as a graph. An ID that is not found, like g0999
    // beside g0001 to g0004, or an empty one ends at the root.
    const Case cases[] = {
        {"DEFAULT", "g0002", "g0001", "g0002"},
        {"DEFAULT", "g0999", "g0001", "KEY_ROOT"},   // gone: the root
        {"LAST", "g0002", "g0001", "g0001"},
        {"OTHER", "g0002", "DIR0002", "DIR0002"},
        {"LAST", "", "", "KEY_ROOT"},
    };
    for (const Case &c : cases) {
        writeFirstView(c.mode, c.def, c.last);
        frmGraphMain *w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "カスタムグラフ管理画面 -- Kelvara --");
        EXPECT_EQ(w->SelectedTreeItemKey(), c.expected) << c.mode << c.def;
        // An open window is registered both as the host and as the window to be marked busy; the
        // checks after the delete show that both entries are withdrawn.
        EXPECT_EQ(gGetGraphMainHost(), w);
        EXPECT_EQ(gBusyGraphWindow(), w);
        // Deleted without close(), so the destructor alone has to unregister it. The next round
        // also needs it gone to get a new window that reads the new setting.
        delete w;
        EXPECT_FALSE(gIsGraphMainLoaded());
        EXPECT_EQ(gGetGraphMainHost(), nullptr);
        EXPECT_EQ(gBusyGraphWindow(), nullptr);
    }
}

TEST_F(GraphMainTest, TreeListAndEnablingFollowTheSelection)
{
    writeFirstView("LAST", "", "KEY_ROOT");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    QTreeWidget *t = tree(w);
    QTreeWidgetItem *root = t->topLevelItem(0);
    EXPECT_EQ(root->text(0), "登録グラフ");
    ASSERT_EQ(root->childCount(), 3);   // A, B and the graph of no folder
    EXPECT_EQ(root->child(0)->text(0), "A");
    EXPECT_EQ(root->child(0)->childCount(), 2);
    // A graph without a listed folder hangs directly under the root, after the folders.
    EXPECT_EQ(root->child(2)->text(0), "迷子");

    clickNode(w, "KEY_ROOT");
    EXPECT_EQ(listRows(w), (QStringList{"A|一", "A|二", "B|三", "|迷子"}));
    // The root accepts new folders but no graphs, and cannot itself be edited or deleted.
    EXPECT_TRUE(action(w, "mnuFolderAdd")->isEnabled());
    EXPECT_FALSE(action(w, "mnuGraphAdd")->isEnabled());
    EXPECT_FALSE(action(w, "mnuItemProperty")->isEnabled());
    EXPECT_FALSE(action(w, "mnuItemDel")->isEnabled());
    EXPECT_FALSE(w->findChild<QMenu *>("mnuGraph")->isEnabled());

    clickNode(w, "DIR0001");
    EXPECT_EQ(listRows(w), (QStringList{"A|一", "A|二"}));
    // Folders do not nest, so adding one is off here while adding a graph becomes possible.
    EXPECT_FALSE(action(w, "mnuFolderAdd")->isEnabled());
    EXPECT_TRUE(action(w, "mnuGraphAdd")->isEnabled());
    EXPECT_TRUE(action(w, "mnuItemProperty")->isEnabled());
    EXPECT_TRUE(action(w, "mnuItemDel")->isEnabled());
    // Stepping the axis and printing need a graph page, which a folder does not have.
    EXPECT_FALSE(action(w, "BTN_XBB")->isEnabled());
    EXPECT_FALSE(action(w, "BTN_PRINTGRAPH")->isEnabled());

    clickNode(w, "g0003");
    EXPECT_TRUE(w->findChild<QMenu *>("mnuGraph")->isEnabled());
    for (const char *b : {"BTN_PRINTGRAPH", "BTN_XBB", "BTN_FITY", "BTN_PROPERTY"})
        EXPECT_TRUE(action(w, b)->isEnabled()) << b;
    EXPECT_TRUE(w->findChild<QComboBox *>("cmbXTimeUnit")->isEnabled());
    EXPECT_TRUE(w->IsPageLoaded());
    EXPECT_EQ(w->GraphFrame().GraphChilds().Count(), 1);

    // Busy: the menus and the commands are off.
    w->mySetActiveMode(true);
    EXPECT_FALSE(w->findChild<QMenu *>("mnuFile")->isEnabled());
    EXPECT_FALSE(action(w, "BTN_XBB")->isEnabled());
    EXPECT_FALSE(tree(w)->isEnabled());
    w->mySetActiveMode(false);
    // Leaving the busy state brings back the enabling that fits the selected graph.
    EXPECT_TRUE(action(w, "BTN_XBB")->isEnabled());
}

TEST_F(GraphMainTest, DeletingAFolderTakesItsGraphsAndFiles)
{
    writeFirstView("LAST", "", "DIR0001");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    clickNode(w, "DIR0001");
    answer(false);
    action(w, "mnuItemDel")->trigger();
    EXPECT_EQ(gCustomGraphs.Count(), 4);   // No keeps everything
    clickNode(w, "DIR0001");

    QString question;
    // The text is captured by reference, which works because trigger() returns after the box has
    // closed, while the string still exists.
    gOnNextModal("frmMsgBox", [&question](QWidget *d) {
        question = d->findChild<QLabel *>("lblMsg")->text();
        static_cast<clsModalDialog *>(d)->cmdOK_Click();
    });
    action(w, "mnuItemDel")->trigger();
    EXPECT_EQ(question, "フォルダ「A」を削除します。\nフォルダを削除すると、そのフォルダに登録されているグラフも全て削除されます。\n削除してよろしいですか？");
    EXPECT_FALSE(QFile::exists(dir.file("graphitem_g0001.ini")));
    EXPECT_FALSE(QFile::exists(dir.file("graphitem_g0002.ini")));
    EXPECT_TRUE(QFile::exists(dir.file("graphitem_g0003.ini")));
    // Four graphs less the two of folder A leave g0003 and g0004; two folders less one leave B.
    EXPECT_EQ(ini("graphitem_list.ini", "GraphItemList", "ListCount"), "2");
    EXPECT_EQ(ini("graphitem_folder_list.ini", "FolderList", "ListCount"), "1");
    // The selected node is gone, so the selection falls back to the root and the list shows the
    // remaining graphs.
    EXPECT_EQ(w->SelectedTreeItemKey(), "KEY_ROOT");
    EXPECT_EQ(listRows(w), (QStringList{"B|三", "|迷子"}));

    clickNode(w, "g0003");
    answer(true);
    action(w, "mnuItemDel")->trigger();
    EXPECT_FALSE(QFile::exists(dir.file("graphitem_g0003.ini")));
    // Deleting a single graph takes the count from 2 to 1, leaving g0004.
    EXPECT_EQ(ini("graphitem_list.ini", "GraphItemList", "ListCount"), "1");
}

TEST_F(GraphMainTest, AddingStopsAtTheLimits)
{
    struct Case
    {
        const char *command;
        QString warning;
    };
    const Case cases[] = {
        {"mnuFolderAdd", "登録フォルダの総数が最大フォルダ数に達しているため、\nこれ以上新規にフォルダを作成することはできません。"},
        {"mnuGraphAdd", "登録グラフの総数が最大グラフ数に達しているため、\nこれ以上新規にグラフを作成することはできません。"},
    };
    // SetUp made two folders, so 997 more reach the limit of 999.
    while (gCustomGraphFolders.Count() < 999)
        gCustomGraphFolders.Add(QString());
    // IDs start at g0100 to stay clear of g0001 to g0004. With four graphs present, 995 are added
    // and the last is g1094.
    for (int i = 100; gCustomGraphs.Count() < 999; ++i)
        gCustomGraphs.Add("DIR0001", QString("g%1").arg(i, 4, 10, QLatin1Char('0')));
    writeFirstView("LAST", "", "KEY_ROOT");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    for (const Case &c : cases) {
        // A disabled action ignores trigger(), so each command needs a node that enables it: the
        // root for a folder, a folder for a graph.
        clickNode(w, QString(c.command) == "mnuFolderAdd" ? "KEY_ROOT" : "DIR0001");
        QString shown;
        gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        w->findChild<QAction *>(c.command)->trigger();
        EXPECT_EQ(shown, c.warning) << c.command;
    }
}

TEST_F(GraphMainTest, FitSavesALoadedPageWithinItsLimitsAndNeverAPageThatFailed)
{
    writeFirstView("LAST", "", "g0001");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->SelectedTreeItemKey(), "g0001");
    w->resize(800, 150);   // a short pane
    gProcessEvents(20);
    action(w, "BTN_FITY")->trigger();
    // The fit does not go below a page height of 100, however little room the window leaves, and
    // the limited value is what gets saved.
    EXPECT_EQ(w->GraphFrame().DisplaySizeH(), 100);
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphFrame", "DisplaySizeH"), "100");
    w->resize(900, 700);
    gProcessEvents(20);
    action(w, "BTN_FITY")->trigger();
    const int fitted = w->GraphFrame().DisplaySizeH();
    // Menus and bars take part of the 700 pixels, and how much depends on the style, so the height
    // is checked against bounds and not an exact number.
    EXPECT_GT(fitted, 100);
    EXPECT_LT(fitted, 700);
    // The page started at 1600 and now matches the pane, so nothing is left to scroll.
    EXPECT_FALSE(w->findChild<QScrollBar *>("cVscroll")->isEnabled());
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphFrame", "DisplaySizeH"), QString::number(fitted));

    // A page whose settings do not read is drawn as far as it goes, but a
    // fit never writes it over its file.
    QString page = dir.readCp932("graphitem_g0002.ini");
    // The width is no longer a number, so reading the page fails while the rest of the file stays
    // intact.
    page.replace("DisplaySizeW=650", "DisplaySizeW=wide");
    dir.writeCp932("graphitem_g0002.ini", page);
    // Read after the edit, so the comparison below is with the damaged file and not with the one
    // from SetUp.
    const QByteArray before = dir.read("graphitem_g0002.ini");
    // The window must read the edited file, not an earlier cached copy.
    clsIniFile::ClearCache();
    clickNode(w, "g0002");
    EXPECT_FALSE(w->IsPageLoaded());
    action(w, "BTN_FITX")->trigger();
    EXPECT_EQ(dir.read("graphitem_g0002.ini"), before);
}

TEST_F(GraphMainTest, CopyPutsTheWholePageWithoutTheCrossHair)
{
    writeFirstView("LAST", "", "g0001");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    // Taken before the cross hair is switched on, so it serves as the picture that the copy must
    // equal.
    const QImage drawn = w->GraphView().Image();
    ASSERT_FALSE(drawn.isNull());
    w->GraphView().myCrossHairVisible(true);
    action(w, "mnuGraphCopy")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), drawn.size());
    // The height is that of the page, which exceeds the visible pane.
    EXPECT_EQ(copied.size().height(), w->GraphFrame().DisplaySizeH());
    // The clipboard may hand the image back in another pixel format, and QImage compares as
    // unequal when formats differ; both are brought to one format first.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
}

TEST_F(GraphMainTest, UnloadWritesTheWindowAndTheLastViewAndABusyCloseAsks)
{
    writeFirstView("LAST", "", "DIR0002");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    // The stored last item is still DIR0002 here, so finding g0003 at the end proves that
    // unloading wrote it.
    clickNode(w, "g0003");
    w->mySetActiveMode(true);
    QString question;
    gOnNextModal("frmMsgBox", [&question](QWidget *d) {
        question = d->findChild<QLabel *>("lblMsg")->text();
        // Cancel refuses the close, so the window must still be loaded afterwards.
        static_cast<clsModalDialog *>(d)->cmdCancel_Click();
    });
    w->close();
    EXPECT_EQ(question, "現在ソフトウェアは処理動作実行中です。\nウィンドウをを強制的に閉じますか？？");
    EXPECT_TRUE(gIsGraphMainLoaded());
    w->mySetActiveMode(false);
    // Becomes null once the window is destroyed, which a plain pointer could not show. Events are
    // processed after close() because the deletion may be deferred.
    QPointer<frmGraphMain> alive = w;
    w->close();
    gProcessEvents(20);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(ini("graphmain.ini", "起動時画面", "LastItemID"), "g0003");
    EXPECT_EQ(ini("graphmain.ini", "起動時画面", "LastItemType"), "ITEM_TVIEW_GRAPHITEM");
    // Its presence is checked but not its value, since the width depends on the desktop.
    EXPECT_NE(ini("graphmain.ini", "ウィンドウ設定", "Width"), "<missing>");
}

TEST_F(GraphMainTest, RefreshDuringABusyCycleKeepsItBusy)
{
    writeFirstView("LAST", "", "g0001");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    gSetActiveModeAll(true);   // a cycle of the main window
    // The refresh runs through its own work and must not end a busy state that was set from
    // outside.
    w->myRefreshView();
    EXPECT_TRUE(w->myIsActiveMode());
    gSetActiveModeAll(false);
    w->myRefreshView();
    // With the cycle over, the same call leaves the window idle, with the graph panel in front and
    // the background and progress panels hidden.
    EXPECT_FALSE(w->myIsActiveMode());
    EXPECT_TRUE(w->findChild<QWidget *>("picPanel")->isVisible());
    EXPECT_FALSE(w->findChild<QWidget *>("picBack")->isVisible());
    EXPECT_FALSE(w->findChild<QWidget *>("picProgMsg")->isVisible());
}


TEST_F(GraphMainTest, ChoosingAUnitDrawsItsDefaultSpanAndSavesIt)
{
    writeFirstView("LAST", "", "g0001");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    auto *unit = w->findChild<QComboBox *>("cmbXTimeUnit");
    // Hours are chosen first so that choosing days is a real change; a combo box sends no change
    // signal when its current index is set again.
    unit->setCurrentIndex(unit->findText("時間単位で"));
    unit->setCurrentIndex(unit->findText("日単位で"));
    EXPECT_EQ(w->findChild<QComboBox *>("cmbXTimeScale")->currentText(), "31日間");
    // The default span for days is 31, and it must agree in the scale box, the drawn axis and the
    // file.
    EXPECT_EQ(w->GraphFrame().XScaleL().daysTo(w->GraphFrame().XScaleR()), 31);
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphFrame", "XTimeUnit"), "d");
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphFrame", "XTimeScale"), "31");
    // Stepping moves the axis but is not saved.
    const QDateTime left = w->GraphFrame().XScaleL();
    action(w, "BTN_XBB")->trigger();
    // One step back moves the axis by its whole span, here 31 days.
    EXPECT_EQ(w->GraphFrame().XScaleL(), left.addDays(-31));
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphFrame", "XTimeScale"), "31");
}

TEST_F(GraphMainTest, ListDoubleClickOpensTheGraphAndTheLayoutKeepsTheSplitterInside)
{
    writeFirstView("LAST", "", "DIR0002");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    auto *list = w->findChild<QTreeWidget *>("cLView");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // DIR0002 holds just g0003, so row 0 is that graph. Opening it selects its tree node and puts
    // the graph panel in place of the list.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(w->SelectedTreeItemKey(), "g0003");
    EXPECT_TRUE(w->findChild<QWidget *>("picPanel")->isVisible());
    EXPECT_FALSE(list->isVisible());

    // Layout positions are in twips, 1440 to the inch: at 96 DPI, 1500 twips are 1500 * 96 / 1440
    // = 100 pixels.
    const int px1500 = qRound(1500 * w->logicalDpiX() / 1440.0);
    // A position of 10 is raised to the minimum of 1500 twips on the left.
    w->myLayout(10);
    EXPECT_EQ(w->splitVLeft(), 1500);
    EXPECT_EQ(tree(w)->width(), px1500);
    // A position far too large is cut so that 1500 twips remain on the right; a central widget 900
    // pixels wide at 96 DPI gives a tree of 800.
    w->myLayout(1e6);
    EXPECT_EQ(tree(w)->width(), w->centralWidget()->width() - px1500);
    w->resize(100, 400);   // below 4500 twips: it springs back
    gProcessEvents(20);
    // At 96 DPI the minimum of 4500 twips is 300 pixels, well above the 100 asked for.
    EXPECT_EQ(w->width(), qRound(4500 * w->logicalDpiX() / 1440.0));
}

TEST_F(GraphMainTest, HidingTheFlashingInfoBarStopsItWhite)
{
    writeFirstView("LAST", "", "KEY_ROOT");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    w->myInfoBarVisible(true);
    w->myInfoBarFlashStart("警報");
    EXPECT_TRUE(w->myInfoBarIsFlash());
    EXPECT_TRUE(w->findChild<QLabel *>("lblInfoBarMsg")->font().bold());
    QWidget *bar = w->findChild<QWidget *>("picInfoBar");
    QElapsedTimer waited;
    waited.start();
    while (bar->palette().color(QPalette::Window) != QColor(255, 192, 192) && waited.elapsed() < 5000)
        gProcessEvents(20);   // until a flash tick, however loaded the machine is
    // The wait also ends after five seconds, so the colour is checked again to tell a flash tick
    // from a timeout.
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(255, 192, 192));
    // Hiding the bar ends the flashing and resets the bold font and the colour, but keeps the
    // message text.
    w->myInfoBarVisible(false);
    EXPECT_FALSE(w->myInfoBarIsFlash());
    EXPECT_FALSE(w->findChild<QLabel *>("lblInfoBarMsg")->font().bold());
    EXPECT_EQ(w->findChild<QWidget *>("picInfoBar")->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(w->myInfoBarGetMsg(), "警報");
}

TEST_F(GraphMainTest, PropertiesOfTheShownGraphRenameItsNode)
{
    writeFirstView("LAST", "", "g0001");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    clickNode(w, "g0001");
    bool busy = false;
    // The busy state is sampled inside the handler because it holds only while the dialog is open.
    gOnNextModal("frmGraphItem", [w, &busy](QWidget *d) {
        busy = w->myIsActiveMode();
        d->findChild<QLineEdit *>("txtName")->setText("改名");
        d->findChild<QPushButton *>("cmdOK")->click();
    });
    action(w, "BTN_PROPERTY")->trigger();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(w->myIsActiveMode());
    EXPECT_EQ(tree(w)->currentItem()->text(0), "改名");
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphItem", "Name"), "改名");
    // Renaming must not cost the shown page: it is still loaded and has its one child graph.
    EXPECT_TRUE(w->IsPageLoaded());
    EXPECT_EQ(w->GraphFrame().GraphChilds().Count(), 1);
}

TEST_F(GraphMainTest, SortMarksOnlyThisWindowBusyAndSavesBothLists)
{
    writeFirstView("LAST", "", "KEY_ROOT");
    frmGraphMain *w = open();
    ASSERT_TRUE(w);
    bool busy = false;
    gOnNextModal("frmSort", [w, &busy](QWidget *d) {
        busy = w->myIsActiveMode();
        auto *t = d->findChild<QTreeWidget *>("cTView");
        // Sorting acts on the current node, so g0002 is selected by its key before the up button
        // is pressed.
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == "g0002")
                t->setCurrentItem(*it);
        d->findChild<QPushButton *>("cmdUp")->click();
        d->findChild<QPushButton *>("cmdExit")->click();
    });
    // If the action were disabled, trigger() would do nothing and the handler would stay queued.
    ASSERT_TRUE(action(w, "mnuItemSort")->isEnabled());
    action(w, "mnuItemSort")->trigger();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(w->myIsActiveMode());
    // Moving g0002 up one place swaps it with g0001, so saved entries 1 and 2 change places, and
    // the tree and the list follow.
    EXPECT_EQ(ini("graphitem_list.ini", "GraphItemIndex1", "GraphItemID"), "g0002");
    EXPECT_EQ(ini("graphitem_list.ini", "GraphItemIndex2", "GraphItemID"), "g0001");
    EXPECT_EQ(tree(w)->topLevelItem(0)->child(0)->child(0)->text(0), "二");
    EXPECT_EQ(listRows(w).value(0), "A|二");
}
