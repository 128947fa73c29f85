/*
 * Tests how the main window's sensor tree, list view, tab strip, data grid and memo box follow the
 * global registers. The fixture saves a small set of folders and sensors to disk, lets a real
 * frmMain load it, and then drives the window with mouse clicks, keys and menu actions. Tests
 * change gSensors, gFolders or gAlarm directly and then call a build or refresh method, since the
 * window is expected to show a change after such a call. A build lays out columns and rows anew,
 * while a refresh updates the cells of the list already shown. At the end the window is destroyed
 * before the registers are emptied.
 */
#include "mainwindow/widgets/frmMain.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modNumberText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modListColumnWidths.h"
#include "mainwindow/modStartUp.h"
#include "mainwindow/modSensorTabs.h"
#include "mainwindow/widgets/clsListViewModel.h"
#include "mainwindow/widgets/modListOutput.h"
#include "model/clsFolders.h"
#include "model/clsCsvLine.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"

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
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

// How many lines of the debug log in memory hold the text.
int myDebugCount(const QString &text)
{
    // Rows of the log count from 1, and reading one means moving the log's current row, so that
    // position is changed after the call.
    int n = 0;
    for (qint32 i = 1; i <= gLogDebug.Count(); ++i) {
        gLogDebug.SetCurRow(i);
        if (gLogDebug.CurLineText().contains(text))
            ++n;
    }
    return n;
}

// Sends the events straight to the viewport, so they are handled before the call returns. A double
// click follows Qt's own order of press, release, double click and release, because views may act
// on any of these steps.
void mySendClick(QWidget *viewport, const QPoint &p, Qt::MouseButton b, bool dbl = false)
{
    const QPointF lp(p), gp(viewport->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, lp, gp, b, b, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, lp, gp, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    if (dbl) {
        QMouseEvent dc(QEvent::MouseButtonDblClick, lp, gp, b, b, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dc);
        QApplication::sendEvent(viewport, &release);
    }
}

// Folder "北斜面" with a two-point tilt meter (data, memo, a link for point
// 1, a monitored value at level 2), a pipe strain gauge without data and a
// thermometer; an empty folder "空"; a borehole thermometer without folder.
class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sensors are first saved into this temporary directory and then published to data,
        // which is the directory the window loads. The local one goes out of scope with SetUp, so
        // later code has to use data.
        TestDataDir scratch;
        folderId = gStartScratchDataFolder(scratch, config, runtime, cache, prog);
        clsFolder *e = gFolders.Add(QString());
        e->setName(QStringLiteral("空"));
        emptyId = e->FolderID();

        clsSensor *ks = gSensors.Add(2, folderId, QString());
        // The comma in the name is deliberate: it forces the CSV output test to see a quoted
        // field.
        ks->setName(QStringLiteral("孔,1"));
        // The low byte is red in this colour format: 0x0000FF appears in the tree as QColor(255,
        // 0, 0).
        ks->setNameColor(0x0000FF);
        ks->setIsAutoImport(true);
        // Tops the points up to two, however many a new sensor starts with.
        while (ks->Parts()->Count() < 2)
            ks->Parts()->Add();
        clsLinkTm *tm = ks->LinkTms()->Add();
        tm->setLinkSerialNum(QStringLiteral("SN1"));
        // Point 1 is linked to channel 3 and point 2 stays unlinked, so the channel list has both
        // a filled and a blank row to check.
        tm->LinkChs().Add(1)->setLinkChNum(3);
        clsAlarmValue *v = ks->AlarmValues()->Add(1, 1);
        v->setUpper(1, 10);
        v->setLevel(2);
        ksId = ks->SensorID();
        {
            QString rows, line;
            // Five rows from 1 to 5 March, each value being its column number plus the row index.
            // The first column thus runs from 1 to 5, and the row of 5 March starts with 5, 6 and
            // so on.
            for (int h = 0; h < 5; ++h) {
                line = QStringLiteral("2024/03/%1 04:05").arg(1 + h, 2, 10, QLatin1Char('0'));
                for (int c = 1; c <= ks->Cols(); ++c)
                    line += QStringLiteral(",%1").arg(c + h);
                rows += line + QStringLiteral("\r\n");
            }
            // After the loop line still holds the row of 5 March, without its line end, and this
            // becomes the sensor's latest reading.
            ks->SetLastLine(line);
            ks->SaveSensorParameter();
            QFile out(ks->FileNameData());
            out.open(QIODevice::WriteOnly);
            out.write(gToCp932(rows));
        }
        QFile memo(ks->FileNameSensorMemo());
        memo.open(QIODevice::WriteOnly);
        memo.write(gToCp932(QStringLiteral("孔のメモ\r\n二行目")));
        memo.close();

        clsSensor *ph = gSensors.Add(1, folderId, QString());
        ph->setName(QStringLiteral("管1"));
        ph->SaveSensorParameter();
        phId = ph->SensorID();
        clsSensor *th = gSensors.Add(6, folderId, QString());
        th->setName(QStringLiteral("温1"));
        th->SaveSensorParameter();
        thId = th->SensorID();
        // No folder DIR0999 is registered, so this sensor tests the case of a folder that cannot
        // be found: it hangs under the root and has an empty folder cell.
        clsSensor *stray = gSensors.Add(7, QStringLiteral("DIR0999"), QString());
        stray->setName(QStringLiteral("迷子"));
        stray->SaveSensorParameter();
        strayId = stray->SensorID();
        gPublishScratchDataFolder(scratch, data);

        QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs and has
        // to cope with a form that was not created.
        ASSERT_TRUE(gWriteDataDir(data.path()));
        gIsStartupError = false;
        // The logs are emptied before the form loads, so the counts in the tests cover what the
        // load and the later steps write.
        gLogNormal.Clear();
        gLogDebug.Clear();

        form = std::make_unique<frmMain>();
        ASSERT_TRUE(form->Form_Load(QString()));
        form->show();
        gProcessEvents(150);
    }

    void TearDown() override
    {
        // Pending dialog handlers go first, since they may refer to locals of a test that has
        // ended. The form is destroyed next, while the registers it reads are still filled.
        gCancelModalDrivers();
        form.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        gEmptyRegisters();
        gAlarm.setAlarmMode(0);
        gSetProgramDir(QString());
        gIsStartupError = false;
        // These objects are global, so their file names are reset; otherwise they would still
        // point into directories that are removed with the fixture.
        gIniFile.setFileName(QString());
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        gLogAlarm.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // The leading :: is needed because this member hides the free function of the same name.
    template <class T> T *child(const char *name) const { return ::child<T>(*form, name); }
    QTreeWidget *tree() const { return child<QTreeWidget>("cTView"); }
    QTreeView *list() const { return child<QTreeView>("cLView"); }
    clsListViewModel *model() const { return qobject_cast<clsListViewModel *>(list()->model()); }
    // Finds a tree item by the key in Qt::UserRole, which is KEY_ROOT, a FolderID or a SensorID,
    // and gives null when there is none. The next role holds the kind of item and the one after it
    // the image name.
    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    QPushButton *tab(int i) const
    {
        return form->findChild<QPushButton *>(QStringLiteral("optTab%1").arg(i));
    }
    // The item is scrolled into view first, because its rectangle is in viewport coordinates and a
    // click outside would miss it. A missing key ends this helper alone; the calling test goes on
    // with the failure recorded.
    void clickNode(const QString &key, Qt::MouseButton b = Qt::LeftButton)
    {
        QTreeWidgetItem *n = node(key);
        ASSERT_NE(n, nullptr) << qPrintable(key);
        tree()->scrollToItem(n);
        mySendClick(tree()->viewport(), tree()->visualItemRect(n).center(), b);
    }
    void showMode(const char *menu)
    {
        child<QAction>(menu)->trigger();
    }
    // Collects what the user reads in a row, in column order. Keys, tags and images sit in other
    // roles and are not included.
    QStringList rowTexts(int row) const
    {
        QStringList out;
        for (int c = 0; c < model()->columnCount(); ++c)
            out << model()->index(row, c).data().toString();
        return out;
    }
    QStringList titles() const
    {
        QStringList out;
        for (const clsListViewModel::Column &c : model()->Columns())
            out << c.title;
        return out;
    }

    // data must live as long as the window, which loads from it and writes memos back to it.
    TestDataDir config, runtime, cache, prog, data;
    QString folderId, emptyId, ksId, phId, thId, strayId;
    std::unique_ptr<frmMain> form;
};

} // namespace

TEST_F(NavigationTest, TreeRebuildKeepsTheSelectionByKeyAndRefreshFollowsAutoMode)
{
    QTreeWidgetItem *root = node(QStringLiteral("KEY_ROOT"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->data(0, Qt::UserRole + 2).toString(), QStringLiteral("IMG_FOLDER_CLOSE"));
    QTreeWidgetItem *empty = node(emptyId);
    EXPECT_EQ(empty->childCount(), 0);
    EXPECT_TRUE(empty->isExpanded());
    EXPECT_EQ(empty->data(0, Qt::UserRole + 2).toString(), QStringLiteral("IMG_FOLDER_OPEN"));
    QTreeWidgetItem *ks = node(ksId);
    EXPECT_EQ(ks->text(0), QStringLiteral("孔内傾斜計：孔,1"));
    EXPECT_EQ(ks->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(ks->data(0, Qt::UserRole + 1).toString(), QStringLiteral("ITEM_TVIEW_SENSOR"));
    EXPECT_EQ(ks->data(0, Qt::UserRole + 2).toString(), QStringLiteral("IMG_SQR_BLUE")) << "auto mode is off";
    // The sensor whose folder is gone hangs under the root, with a debug line.
    EXPECT_EQ(node(strayId)->parent(), root);
    EXPECT_EQ(myDebugCount(QStringLiteral("FolderID not found = DIR0999")), 1);

    // Auto mode turns exactly the automatically imported sensors red;
    // a refresh leaves the expansion alone.
    node(folderId)->setExpanded(false);
    // The icons are read after an explicit refresh. Of the two sensors checked, the tilt meter has
    // IsAutoImport set and the strain gauge has not, so just the first may turn red.
    form->mySetAutoMode(true);
    form->myRefreshSensorTree();
    EXPECT_EQ(node(ksId)->data(0, Qt::UserRole + 2).toString(), QStringLiteral("IMG_SQR_RED"));
    EXPECT_EQ(node(phId)->data(0, Qt::UserRole + 2).toString(), QStringLiteral("IMG_SQR_BLUE"));
    EXPECT_FALSE(node(folderId)->isExpanded());
    form->mySetAutoMode(false);

    // A rebuild after a new folder keeps the selected node by key, expands
    // every folder again and forgets the shown node.
    clickNode(phId);
    EXPECT_NE(form->PreNode(), 0);
    clsFolder *added = gFolders.Add(QString());
    added->setName(QStringLiteral("新"));
    form->myBuildSensorTree();
    // The item is looked up by key again instead of being held across the rebuild, which may
    // replace the tree's items.
    EXPECT_EQ(tree()->currentItem(), node(phId));
    EXPECT_TRUE(node(folderId)->isExpanded());
    EXPECT_EQ(form->PreNode(), 0);
    // The selected node deleted: the root is selected.
    gSensors.Remove(phId);
    form->myBuildSensorTree();
    EXPECT_EQ(tree()->currentItem(), node(QStringLiteral("KEY_ROOT")));
}

TEST_F(NavigationTest, ListModesBuildTheirColumnsRowsAndCells)
{
    // Root: every sensor, in register order, keyed by SensorID.
    EXPECT_EQ(model()->Tag(), QStringLiteral("LVIEWLIST_SENSOR"));
    // The root lists all four sensors, the stray one included; the folder further down lists its
    // own three.
    ASSERT_EQ(model()->rowCount(), 4);
    // Three texts and the number of columns are fixed here, while the fourth cell is taken from
    // the model.
    EXPECT_EQ(rowTexts(0), QStringList({QStringLiteral("北斜面"), QStringLiteral("孔,1"), QStringLiteral("孔内傾斜計"),
                                        model()->index(0, 3).data().toString()}));
    EXPECT_EQ(model()->index(3, 0).data().toString(), QString()) << "no folder for the stray sensor";
    EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleKey).toString(), ksId);
    EXPECT_EQ(child<QLabel>("KEY_MSG")->text(), QStringLiteral("登録センサの一覧"));

    // A folder without sensors: the columns and no rows.
    clickNode(emptyId);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>("KEY_MSG")->text(), QStringLiteral("登録センサの一覧"));
    EXPECT_EQ(titles().size(), 4);

    clickNode(folderId);
    EXPECT_EQ(model()->rowCount(), 3);

    // Channel list: one row per point; the link maps point 1 only.
    showMode("mnuViewListCh");
    EXPECT_EQ(model()->Tag(), QStringLiteral("LVIEWLIST_CH"));
    ASSERT_GE(model()->rowCount(), 2);
    EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleKey).toString(), ksId + QStringLiteral(",1"));
    EXPECT_EQ(model()->index(1, 0).data(clsListViewModel::RoleKey).toString(), ksId + QStringLiteral(",2"));
    // The getter may return more than the text that was set, so the cell is compared with the
    // getter and then checked for its ending SN1.
    EXPECT_EQ(model()->index(0, 3).data().toString(), (*gSensors.Item(ksId)->LinkTms()->begin())->LinkSerialNum());
    EXPECT_TRUE(model()->index(0, 3).data().toString().endsWith(QStringLiteral("SN1")));
    EXPECT_EQ(model()->index(0, 4).data().toString(), QStringLiteral("3"));
    // Blank cells in these lists hold one space, not an empty string, so a comparison with an
    // empty text would fail.
    EXPECT_EQ(model()->index(1, 3).data().toString(), QStringLiteral(" "));
    EXPECT_EQ(model()->index(1, 4).data().toString(), QStringLiteral(" "));
    EXPECT_TRUE(model()->index(0, 1).data().toString().startsWith(QStringLiteral("孔,1 ")));

    // Selecting point 2 survives the switch to the data list (same keys).
    list()->selectionModel()->setCurrentIndex(model()->index(1, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    showMode("mnuViewListData");
    EXPECT_EQ(model()->Tag(), QStringLiteral("LVIEWLIST_DATA"));
    // Folder, name, type and time are followed by five pairs of value and unit: 4 + 5 * 2 = 14.
    // The pairs start at columns 4, 6, 8, 10 and 12.
    EXPECT_EQ(titles().size(), 14);
    EXPECT_EQ(list()->currentIndex().row(), 1);
    // The latest row: short time shown, full time in the cell's tag.
    EXPECT_EQ(model()->index(0, 3).data().toString(), QStringLiteral("03/05 04:05"));
    EXPECT_EQ(model()->index(0, 3).data(clsListViewModel::RoleCellTag).toString(), QStringLiteral("2024/03/05 04:05"));
    EXPECT_FALSE(model()->index(0, 4).data().toString().trimmed().isEmpty());
    // The pipe strain gauge without data: blanks for time and values, the units shown.
    const int ph = model()->FindKey(phId + QStringLiteral(",1"));
    ASSERT_GE(ph, 0);
    EXPECT_EQ(model()->index(ph, 3).data().toString(), QStringLiteral(" "));
    EXPECT_EQ(model()->index(ph, 4).data().toString(), QStringLiteral(" "));
    EXPECT_EQ(model()->index(ph, 5).data().toString(), gSensors.Item(phId)->Unit(1).isEmpty()
                                                           ? QStringLiteral(" ")
                                                           : gSensors.Item(phId)->Unit(1));
    // A thermometer has one data type: the further value pairs stay blank.
    const int th = model()->FindKey(thId + QStringLiteral(",1"));
    ASSERT_GE(th, 0);
    // Columns 6 to 13 are the four pairs after the first one.
    for (int c = 6; c < 14; ++c)
        EXPECT_EQ(model()->index(th, c).data().toString(), QStringLiteral(" ")) << c;

    // Alarm list, mode 0: the value at level 2 reads "警報", bold, alarm icon.
    showMode("mnuViewListAlarm");
    // The fixture sets up one alarm value in total, so the sensors without any add no row. The key
    // is the SensorID followed by the two numbers given to AlarmValues()->Add.
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(titles().at(3), QStringLiteral("警報状態"));
    EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleKey).toString(), ksId + QStringLiteral(",1,1"));
    EXPECT_EQ(model()->index(0, 3).data().toString(), QStringLiteral("警報"));
    EXPECT_TRUE(model()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleImage).toString(), QStringLiteral("IMG_ALARM"));
    // At the highest level no limit lies above: blank limit cells.
    EXPECT_EQ(model()->index(0, 7).data().toString(), QStringLiteral(" "));
    // Stepped mode and a bad reading.
    gAlarm.setAlarmMode(1);
    // The title of the state column depends on the alarm mode, and titles are set when the list is
    // built. A bad reading changes cells alone, so the refresh below is enough for it.
    form->RightPainInit();
    EXPECT_EQ(titles().at(3), QStringLiteral("個別警戒ﾚﾍﾞﾙ"));
    EXPECT_EQ(model()->index(0, 3).data().toString(), QStringLiteral("ﾚﾍﾞﾙ2"));
    gSensors.Item(ksId)->AlarmValues()->ItemEx(1, 1)->setIsBadStatus(true);
    form->RightPainRefresh();
    EXPECT_EQ(model()->index(0, 3).data().toString(), QStringLiteral("異常値"));
    EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleImage).toString(), QStringLiteral("IMG_BADSTATUS"));

    // All limits: one pair per limit step of the levels at build time.
    gAlarm.AlarmLevels().Add();
    showMode("mnuViewListAlarmAll");
    // mid(4) skips the four leading columns, after which the upper and lower limits alternate step
    // by step.
    EXPECT_EQ(titles().mid(4), QStringList({QStringLiteral("上限1"), QStringLiteral("下限1"), QStringLiteral("上限2"),
                                            QStringLiteral("下限2")}));
    EXPECT_EQ(model()->index(0, 4).data().toString(), gSensors.Item(ksId)->FormatValue(QStringLiteral("10")));
}

// A refresh rewrites only the rows whose cells changed, and tells the view
// of those alone.
TEST_F(NavigationTest, ListRefreshTellsTheViewOfChangedRowsOnly)
{
    showMode("mnuViewListCh");
    ASSERT_GE(model()->rowCount(), 3);
    const QStringList before = rowTexts(0);
    // Each signal's first and last index is kept for the checks below. They stay usable because
    // the refresh under test changes texts and adds or removes no rows.
    std::vector<std::pair<QModelIndex, QModelIndex>> changed;
    const auto c = QObject::connect(model(), &QAbstractItemModel::dataChanged,
                                    [&](const QModelIndex &a, const QModelIndex &b) { changed.emplace_back(a, b); });
    form->RightPainRefresh();
    EXPECT_EQ(changed.size(), 0u) << "nothing changed";
    EXPECT_EQ(rowTexts(0), before);

    gSensors.Item(phId)->setName(QStringLiteral("歪,9"));
    form->RightPainRefresh();
    QObject::disconnect(c);
    // One signal is expected for the whole change. The loop below then checks both directions: a
    // row lies inside the reported range exactly when it belongs to the renamed sensor, and
    // exactly then it shows the new name.
    ASSERT_EQ(changed.size(), 1u);
    const int first = changed[0].first.row();
    const int last = changed[0].second.row();
    for (int r = 0; r < model()->rowCount(); ++r) {
        const bool ph = model()->index(r, 0).data(clsListViewModel::RoleTag).toString() == phId;
        EXPECT_EQ(model()->index(r, 1).data().toString().startsWith(QStringLiteral("歪,9 ")), ph) << r;
        if (ph)
            EXPECT_TRUE(r >= first && r <= last) << r;
        else
            EXPECT_TRUE(r < first || r > last) << r;
    }
    // The range spans the full width of the row, although the rename touches a single column.
    EXPECT_EQ(changed[0].first.column(), 0);
    EXPECT_EQ(changed[0].second.column(), model()->columnCount() - 1);
}

// A refresh of the alarm list shows every kind of change a user can make:
// a new reading, a reading without date (also where local time is not
// UTC), renamed sensor and folder, limits, alarm state, display options,
// decimals and the unit of a move speed. Each change is checked as the
// list's cells read.
TEST_F(NavigationTest, AlarmListRefreshShowsEveryKindOfChange)
{
    clsSensor *ks = gSensors.Item(ksId);
    // This second alarm value exists for the move speed case: its unit is that of data type 2,
    // which the other row does not show.
    ks->AlarmValues()->Add(2, 2);
    showMode("mnuViewListAlarm");
    ASSERT_EQ(model()->rowCount(), 2);
    // The row is looked up once and used for every case, which works as long as a refresh keeps
    // the rows in their order.
    const int speedRow = model()->FindKey(ksId + QStringLiteral(",2,2"));
    ASSERT_GE(speedRow, 0);
    clsAlarmValue *v = ks->AlarmValues()->ItemEx(1, 1);
    const auto cell = [&](int row, int c) { return model()->index(row, c).data().toString(); };
    // qgetenv gives a null array for an unset variable, which the guard tells apart from an empty
    // one so that it restores the exact state.
    const QByteArray oldTz = qgetenv("TZ");
    // The time zone belongs to the whole process, so the guard puts it back on every way out of
    // the test. tzset makes the C library take up the changed variable.
    const auto restoreTz = qScopeGuard([&] {
        if (oldTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    });

    struct Case
    {
        const char *what;
        std::function<void()> change;
        std::function<void()> check;
    };
    // The cases run in order on the same sensor and build on each other. "more decimals", for
    // instance, reads the limit 12.5 that the case before it set, so moving or dropping a case can
    // break later ones.
    const std::vector<Case> cases = {
        {"new reading",
         [&] {
             QString line = QStringLiteral("2024/04/01 10:20");
             for (int c = 1; c <= ks->Cols(); ++c)
                 line += QStringLiteral(",%1.5").arg(c);
             ks->SetLastLine(line);
         },
         [&] {
             EXPECT_EQ(cell(0, 4), QStringLiteral("04/01 10:20"));
             EXPECT_EQ(model()->index(0, 4).data(clsListViewModel::RoleCellTag).toString(),
                       QStringLiteral("2024/04/01 10:20"));
             // The expected text is read through GetLastLine(true) and the column number from
             // Col(1, 1), not from the raw 1.5 written above, so the cell must agree with the
             // model's own reading.
             clsCsvLine shown(ks->GetLastLine(true));
             EXPECT_EQ(cell(0, 5), shown.Item(ks->Col(1, 1)));
             EXPECT_NE(cell(0, 5), QStringLiteral(" "));
         }},
        {"no reading, local time east of UTC",
         [&] {
             // Tokyo is nine hours ahead of UTC. A missing date held as time 0 would read there as
             // 1970/01/01 09:00 instead of midnight, and the cell still has to be blank.
             qputenv("TZ", "Asia/Tokyo");
             tzset();
             ks->SetLastLine(QString());
         },
         [&] {
             EXPECT_EQ(cell(0, 4), QStringLiteral(" "));
             EXPECT_EQ(cell(0, 5), QStringLiteral(" "));
         }},
        {"renamed sensor", [&] { ks->setName(QStringLiteral("孔,2")); },
         [&] { EXPECT_TRUE(cell(0, 1).startsWith(QStringLiteral("孔,2 "))) << qPrintable(cell(0, 1)); }},
        {"renamed folder", [&] { gFolders.Item(folderId)->setName(QStringLiteral("南斜面")); },
         [&] { EXPECT_EQ(cell(0, 0), QStringLiteral("南斜面")); }},
        {"back to level 1 with a limit",
         [&] {
             // At level 2 no limit lay above, so the limit cell was blank. At level 1 the next
             // limit is upper limit 1, and 12.5 appears in column 7.
             v->setLevel(1);
             v->setUpper(1, 12.5);
         },
         [&] {
             EXPECT_EQ(cell(0, 3), QStringLiteral(" "));
             EXPECT_FALSE(model()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
             EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleImage).toString(), QStringLiteral("IMG_SQR_BLUE"));
             EXPECT_EQ(cell(0, 7), ks->FormatValue(QStringLiteral("12.5")));
         }},
        {"more decimals", [&] { ks->setFigureNum(ks->FigureNum() + 2); },
         [&] {
             EXPECT_EQ(cell(0, 7), ks->FormatValue(QStringLiteral("12.5")));
             EXPECT_EQ(cell(0, 7), gFormatFixed(12.5, ks->FigureNum()));
         }},
        {"bad reading", [&] { v->setIsBadStatus(true); },
         [&] {
             EXPECT_EQ(cell(0, 3), QStringLiteral("異常値"));
             EXPECT_EQ(model()->index(0, 0).data(clsListViewModel::RoleImage).toString(),
                       QStringLiteral("IMG_BADSTATUS"));
         }},
        {"cumulative values", [&] { ks->setIsUseRuiseki(!ks->IsUseRuiseki()); },
         [&] { EXPECT_EQ(cell(0, 2), ks->SensorTypeName() + QLatin1Char(' ') + ks->DataTypeName(1)); }},
        {"move speed unit",
         [&] {
             // The speed is given per period, so a value of 7 with the unit h must end the unit
             // text with "/7h".
             ks->MoveSpeed1()->setValue(7);
             ks->MoveSpeed1()->setUnit(QStringLiteral("h"));
         },
         [&] {
             EXPECT_EQ(cell(speedRow, 6), ks->Unit(2));
             EXPECT_TRUE(cell(speedRow, 6).endsWith(QStringLiteral("/7h"))) << qPrintable(cell(speedRow, 6));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cells the cases touch are joined into one text. Comparing it before and after the
        // refresh makes sure that a check cannot pass on text that was already there.
        const QStringList before = {cell(0, 0) + cell(0, 1) + cell(0, 2) + cell(0, 3) + cell(0, 4) + cell(0, 5)
                                    + cell(0, 7) + cell(speedRow, 6)};
        c.change();
        form->RightPainRefresh();
        c.check();
        EXPECT_NE(before.front(), cell(0, 0) + cell(0, 1) + cell(0, 2) + cell(0, 3) + cell(0, 4) + cell(0, 5)
                                      + cell(0, 7) + cell(speedRow, 6))
            << "the change shows";
    }
}

// The channel and data lists follow a refresh the same way: a new link
// channel, a moved point, auto mode and a new reading show; a refresh with
// nothing changed tells the view of nothing.
TEST_F(NavigationTest, ChannelAndDataListRefreshShowLinksPointsAutoModeAndReadings)
{
    clsSensor *ks = gSensors.Item(ksId);
    const auto cell = [&](int row, int c) { return model()->index(row, c).data().toString(); };
    // The trailing underscore avoids the word signals, which Qt defines as a macro.
    int signals_ = 0;
    // The counter is connected before the mode switch and still has to be 0 after the first
    // refresh, so neither the switch nor an idle refresh may send dataChanged.
    const auto counter = QObject::connect(model(), &QAbstractItemModel::dataChanged, [&] { ++signals_; });

    showMode("mnuViewListCh");
    // Point 2 has no link channel at the start, so its channel cell goes from blank to 7 below.
    const int row = model()->FindKey(ksId + QStringLiteral(",2"));
    ASSERT_GE(row, 0);
    const QString depthBefore = cell(row, 1);
    form->RightPainRefresh();
    EXPECT_EQ(signals_, 0);

    // One change per refresh, so each shows on its own.
    (*ks->LinkTms()->begin())->LinkChs().Add(2)->setLinkChNum(7);
    form->RightPainRefresh();
    EXPECT_EQ(cell(row, 4), QStringLiteral("7"));
    // The point's name contains its depth, so moving it by 1.25 changes the name cell.
    ks->Parts()->Item(2)->setDepth(ks->Parts()->Item(2)->Depth() + 1.25);
    form->RightPainRefresh();
    EXPECT_NE(cell(row, 1), depthBefore);
    EXPECT_EQ(cell(row, 1), ks->Name() + QLatin1Char(' ') + ks->SensorPartName(2));
    (*ks->LinkTms()->begin())->setLinkSerialNum(QStringLiteral("77"));
    form->RightPainRefresh();
    EXPECT_TRUE(cell(row, 3).endsWith(QStringLiteral("77"))) << qPrintable(cell(row, 3));

    form->mySetAutoMode(true);
    form->RightPainRefresh();
    EXPECT_EQ(model()->index(row, 0).data(clsListViewModel::RoleImage).toString(), QStringLiteral("IMG_SQR_RED"));
    form->mySetAutoMode(false);
    form->RightPainRefresh();
    EXPECT_EQ(model()->index(row, 0).data(clsListViewModel::RoleImage).toString(), QStringLiteral("IMG_SQR_BLUE"));
    QObject::disconnect(counter);

    showMode("mnuViewListData");
    QString line = QStringLiteral("2024/06/07 08:09");
    // The numbers lie well above those of the fixture: the first value column holds 41.25, which
    // cannot be mistaken for an old reading.
    for (int c = 1; c <= ks->Cols(); ++c)
        line += QStringLiteral(",%1.25").arg(c + 40);
    ks->SetLastLine(line);
    form->RightPainRefresh();
    const int data = model()->FindKey(ksId + QStringLiteral(",1"));
    ASSERT_GE(data, 0);
    EXPECT_EQ(cell(data, 3), QStringLiteral("06/07 08:09"));
    EXPECT_EQ(cell(data, 4), clsCsvLine(ks->GetLastLine(true)).Item(ks->Col(1, 1)));
}

TEST_F(NavigationTest, ColumnWidthsAreKeptPerModeButNotForTheLimitColumns)
{
    clickNode(folderId);
    showMode("mnuViewListData");
    // Pixels per logical inch. Widths are stored in 1/1440 inch, so a column of px pixels is
    // stored as 1440 on any screen resolution.
    const int px = list()->logicalDpiX();
    list()->header()->resizeSection(8, px);   // "値2": one inch
    // Leaving a mode is what stores its widths, so the global is read after the switch to another
    // list.
    showMode("mnuViewListSensor");
    EXPECT_EQ(gLVCW_DATA_LastValue2, 1440);
    showMode("mnuViewListData");
    EXPECT_EQ(list()->header()->sectionSize(8), px);

    showMode("mnuViewListAlarmAll");
    const qint32 upper = gLVCW_ALARM_Upper;
    // Column 3 is a fixed column and its half inch is stored: at 96 dpi, 48 pixels become 48 *
    // 1440 / 96 = 720. Column 4 is a limit column, and its new width must not reach
    // gLVCW_ALARM_Upper.
    list()->header()->resizeSection(3, px / 2);
    list()->header()->resizeSection(4, px * 2);
    showMode("mnuViewListSensor");
    EXPECT_EQ(gLVCW_ALARM_Unit, 720);
    EXPECT_EQ(gLVCW_ALARM_Upper, upper);
}

TEST_F(NavigationTest, ColumnsAtTheirDefaultWidthFitTheirTextsAndASizedOneStays)
{
    const QString memo = QStringLiteral("斜面上部の孔、ケーシング交換済み（二〇二四年三月）");
    gSensors.Item(ksId)->setMemo(memo);
    // Going to another list and back builds the sensor list again, now with the long memo in it.
    showMode("mnuViewListCh");
    showMode("mnuViewListSensor");
    ASSERT_EQ(model()->index(0, 3).data().toString(), memo);
    QHeaderView *header = list()->header();
    const int text = list()->fontMetrics().horizontalAdvance(memo);
    // The fitted width may be capped at the width of the viewport, so the smaller of the two is
    // the least that is required.
    EXPECT_GE(header->sectionSize(3), qMin(text, list()->viewport()->width()));
    // The fitted width is no width of the user's: stored and shown again, it fits again.
    showMode("mnuViewListCh");
    showMode("mnuViewListSensor");
    EXPECT_GE(header->sectionSize(3), qMin(text, list()->viewport()->width()));

    // A width the user set is kept as it is, though the text is longer.
    const int px = list()->logicalDpiX();
    header->resizeSection(3, px);
    showMode("mnuViewListCh");
    EXPECT_EQ(gLVCW_SENSOR_SensorMemo, 1440);
    showMode("mnuViewListSensor");
    EXPECT_EQ(header->sectionSize(3), px);
}

TEST_F(NavigationTest, SensorTabLayoutFollowsTheType)
{
    // slot kinds and numbers per type, captions "" for hidden slots.
    const struct
    {
        qint32 type;
        const char *tags;
    } cases[] = {
        {1, "D1 D2 D3 M1 G1 G2 G3 G4"}, {2, "D1 D2 D3 M1 G1 G2 G3 G4"}, {3, "D0 M1 H1 H1 G1 H1 H1 H1"},
        {4, "D0 M1 H1 H1 G1 G2 G3 H1"}, {5, "D0 M1 H1 H1 G1 G2 G3 G4"}, {6, "D0 M1 H1 H1 G1 H1 H1 H1"},
        {7, "D1 M1 H1 H1 G1 H1 H1 H1"}, {8, "D0 M1 H1 H1 G1 H1 H1 H1"}, {9, "D0 M1 H1 H1 G1 H1 H1 H1"},
        {10, "D0 M1 H1 H1 G1 G2 G3 H1"}, {11, "D0 M1 H1 H1 G1 H1 H1 H1"}, {99, "D0 M1 H1 H1 G1 H1 H1 H1"},
    };
    for (const auto &c : cases) {
        clsSensor *s = gSensors.Add(c.type, folderId, QString());
        ASSERT_NE(s, nullptr) << c.type;
        // Starts as false, so that true afterwards shows that gSensorTabLayout set it.
        bool known = false;
        const auto layout = gSensorTabLayout(*s, known);
        EXPECT_TRUE(known);
        QStringList tags;
        for (const SensorTabSlot &slot : layout) {
            tags << slot.kind + QString::number(slot.num);
            if (slot.kind == QLatin1String("H")) {
                EXPECT_TRUE(slot.caption.isEmpty());
            }
            if (slot.kind == QLatin1String("G")) {
                EXPECT_EQ(slot.caption, s->GraphTypeName(slot.num));
            }
        }
        EXPECT_EQ(tags.join(QLatin1Char(' ')), QString::fromLatin1(c.tags)) << c.type;
        // Each added sensor is removed again before the next type is tried, so the register does
        // not grow over the loop.
        gSensors.Remove(s->SensorID());
    }
}

TEST_F(NavigationTest, SensorPageShowsTabsDataAndRemembersTheTab)
{
    clickNode(ksId);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(child<QWidget>("fraTab")->isVisible());
    clsSensor *ks = gSensors.Item(ksId);
    EXPECT_EQ(form->FgMain().DataRows(), 5);
    EXPECT_EQ(form->GetTabCaption(0), ks->DataTypeName(1));
    EXPECT_EQ(form->GetTabKind(3), QStringLiteral("M"));
    // Blue bold text marks the selected tab.
    EXPECT_EQ(tab(0)->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_TRUE(tab(0)->font().bold());
    EXPECT_EQ(form->FgMain().TextMatrix(0, 0), ks->HeaderName(0, 1, false));
    EXPECT_FALSE(form->myIsActiveMode());

    // Another data tab: its own header, remembered as the sensor's last tab.
    tab(1)->click();
    EXPECT_EQ(form->TabSelectedIndex(), 1);
    EXPECT_EQ(ks->LastTabIndex(), 1);
    EXPECT_EQ(form->FgMain().TextMatrix(0, 0), ks->HeaderName(0, 2, false));

    // A thermometer relabels every slot; its hidden slots are empty.
    clickNode(thId);
    EXPECT_EQ(form->GetTabCaption(0), QStringLiteral("測定値"));
    EXPECT_EQ(form->GetTabTypeNum(0), 0);
    // These are the positions marked H for type 6 in the layout test above.
    for (int i : {2, 3, 5, 6, 7}) {
        EXPECT_FALSE(tab(i)->isVisible()) << i;
        EXPECT_EQ(form->GetTabCaption(qint16(i)), QString()) << i;
    }
    EXPECT_EQ(form->TabSelectedIndex(), 0);

    // Back on the tilt meter, the remembered tab is shown.
    clickNode(ksId);
    EXPECT_EQ(form->TabSelectedIndex(), 1);

    // Clicking the same node again does not reload the grid.
    form->FgMain().setDataRows(1);
    clickNode(ksId);
    EXPECT_EQ(form->FgMain().DataRows(), 1);

    // A node reached with the arrow keys opens like a clicked one.
    tree()->setFocus();
    // The strain gauge follows the tilt meter in the tree. It has no data file, so the grid goes
    // to 0 rows; the way back up finds the tilt meter's tab 1 still remembered.
    gKeyClick(tree(), Qt::Key_Down);
    EXPECT_EQ(tree()->currentItem(), node(phId));
    EXPECT_EQ(form->GetTabCaption(3), QStringLiteral("センサメモ"));
    EXPECT_EQ(form->FgMain().DataRows(), 0);
    gKeyClick(tree(), Qt::Key_Up);
    EXPECT_EQ(form->TabSelectedIndex(), 1);

    // A disabled strip enabled again keeps its slot.
    form->setTabEnabled(false);
    EXPECT_FALSE(form->TabEnabled());
    form->setTabEnabled(true);
    EXPECT_EQ(form->TabSelectedIndex(), 1);
}

TEST_F(NavigationTest, MemoLoadsShowsTheHintAndIsSavedOnlyOnASwitchOrAtUnload)
{
    clickNode(ksId);
    // The memo is slot 3 for the tilt meter and for the strain gauge alike, as types 1 and 2 share
    // a layout.
    tab(3)->click();
    auto *memo = child<QPlainTextEdit>("txtMemo");
    EXPECT_TRUE(memo->isVisible());
    // The file has CR LF line ends, while the text box gives its lines separated by a single LF.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("孔のメモ\n二行目"));

    // The pipe strain gauge's new memo file holds one empty line: the hint.
    clickNode(phId);
    tab(3)->click();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n　　ここには、このセンサに関する\n　　メモを自由に記入してください"));
    memo->setFocus();
    // The hint is ordinary text in the box, so it has to be selected for the typing to replace it.
    memo->selectAll();
    gKeyClicks(memo, QStringLiteral("一行目"));
    gKeyClick(memo, Qt::Key_Return);
    gKeyClicks(memo, QStringLiteral("二行目"));
    ASSERT_EQ(memo->toPlainText(), QStringLiteral("一行目\n二行目"));
    // New data for the sensor shown reloads the page but keeps the typing.
    form->myAfterNewData();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("一行目\n二行目"));

    // A folder neither saves nor clears; the window's unload saves.
    const QString phMemo = gSensors.Item(phId)->FileNameSensorMemo();
    clickNode(folderId);
    // The box stays bound to the strain gauge's file while a folder is shown, and the typed text
    // is not on disk yet: the file still holds its one empty line. The binding is what lets the
    // unload save to the right place.
    EXPECT_EQ(form->SensorMemoFile(), phMemo);
    QFile before(phMemo);
    before.open(QIODevice::ReadOnly);
    EXPECT_EQ(before.readAll(), QByteArray("\r\n"));
    // The file is closed before the window writes to it, so that no open handle can get in the
    // way.
    before.close();
    form->close();
    QFile after(phMemo);
    after.open(QIODevice::ReadOnly);
    // Saving turns the LF between the lines into CR LF, encodes the text as CP932 and adds no line
    // end after the last line.
    EXPECT_EQ(after.readAll(), gToCp932(QStringLiteral("一行目\r\n二行目")));
}

TEST_F(NavigationTest, UnreadableMemoLeavesTheBoxUnbound)
{
    // A memo that is there but cannot be read (a folder in its place).
    const QString thMemo = gSensors.Item(thId)->FileNameSensorMemo();
    // The file has to go before a folder can take its name. The path then exists but cannot be
    // opened as a file.
    QFile::remove(thMemo);
    QDir().mkpath(thMemo);
    clickNode(thId);
    EXPECT_EQ(form->SensorMemoFile(), QString());
    EXPECT_EQ(child<QPlainTextEdit>("txtMemo")->toPlainText(), QString());
    EXPECT_EQ(myDebugCount(QStringLiteral("mySensorMemoLoad() Err = ")), 1);
    // Nothing is written for it on the next switch.
    clickNode(ksId);
    // If the box were still bound to the folder's path, the switch would try to save there and
    // leave an error line; none may appear.
    EXPECT_EQ(myDebugCount(QStringLiteral("mySensorMemoSave() Err = ")), 0);
    EXPECT_TRUE(QFileInfo(thMemo).isDir());
}

TEST_F(NavigationTest, RightClickShowsTheItemMenuWithoutMovingTheSelection)
{
    auto *mnuItem = child<QMenu>("mnuItem");
    clickNode(folderId);
    // The menu belongs to the item under the mouse, while the current item stays the folder that
    // was clicked before.
    clickNode(ksId, Qt::RightButton);
    EXPECT_TRUE(mnuItem->isVisible());
    EXPECT_EQ(tree()->currentItem(), node(folderId));
    mnuItem->hide();
    // Empty space arms nothing.
    mySendClick(tree()->viewport(), QPoint(tree()->viewport()->width() - 2, tree()->viewport()->height() - 2),
                Qt::RightButton);
    // A plain left click follows to show that the right click on empty space left no menu waiting
    // to open.
    clickNode(folderId);
    EXPECT_FALSE(mnuItem->isVisible());

    // A double click on a list row opens the row's sensor.
    showMode("mnuViewListData");
    // The tilt meter is the first sensor in the register, so row 1 of the data list is its point
    // 2.
    const QModelIndex row = model()->index(1, 1);
    list()->scrollTo(row);
    mySendClick(list()->viewport(), list()->visualRect(row).center(), Qt::LeftButton, true);
    EXPECT_EQ(tree()->currentItem(), node(ksId));
    EXPECT_TRUE(child<QWidget>("fraTab")->isVisible());
    EXPECT_EQ(form->FgMain().DataRows(), 5);
}

TEST_F(NavigationTest, ListOutputWritesTheShownListAsCp932)
{
    auto *out = child<QMenu>("mnuFileOutput");
    // The menu sets which of its items are enabled when it is about to open. The signal is
    // therefore sent by hand first; otherwise the states of an earlier opening would be read.
    auto enabled = [&] {
        QStringList on;
        emit out->aboutToShow();
        for (QAction *a : out->actions())
            if (a->isEnabled())
                on << a->objectName();
        return on;
    };
    clickNode(folderId);
    EXPECT_EQ(enabled(), QStringList(QStringLiteral("mnuFileOutputListSensor")));
    showMode("mnuViewListData");
    EXPECT_EQ(enabled(), QStringList(QStringLiteral("mnuFileOutputListData")));

    const QString path = data.file("out.csv");
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    form->myListOutput(path);
    EXPECT_EQ(text, QStringLiteral("ファイルに保存しました。"));
    // The text is decoded from CP932 before it is split, and splitting at CR LF leaves an empty
    // last element when the final line is terminated too.
    const QStringList lines = gFromCp932(data.read("out.csv")).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("フォルダ名,名前,センサタイプ,測定日時,測定値,単位,値1")));
    // The full date from the cell's tag; the name with a comma quoted.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("北斜面,\"孔,1 ")));
    // The list shows "03/05 04:05", so the year can come from nowhere but the cell's tag.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral(",2024/03/05 04:05,")));
    EXPECT_EQ(lines.last(), QString()) << "every line ends with CR LF";

    // A folder in the file's place: the failure and its reason.
    QDir().mkpath(data.file("dir.csv"));
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    form->myListOutput(data.file("dir.csv"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("ファイルの書き込みに失敗しました。\n"))) << qPrintable(text);

    // An empty list gives the title line alone.
    clickNode(emptyId);
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    form->myListOutput(path);
    // The same path is written again, so a count of one line end also shows that the longer
    // earlier content was replaced.
    EXPECT_EQ(gFromCp932(data.read("out.csv")).count(QStringLiteral("\r\n")), 1);

    // Through the menu: the suggested name and the CSV filter; a cancelled
    // dialog writes nothing and says nothing.
    clickNode(folderId);
    showMode("mnuViewListSensor");
    EXPECT_EQ(enabled(), QStringList(QStringLiteral("mnuFileOutputListSensor")));
    QString suggested, filter;
    // The handler must be set before the action is triggered, because the dialog blocks inside
    // trigger(). It fills locals by reference, which are read once the dialog has returned.
    gOnNextModal(QStringLiteral("dlgSaveFile"), [&](QWidget *w) {
        auto *d = static_cast<QFileDialog *>(w);
        suggested = d->selectedFiles().value(0);
        filter = d->selectedNameFilter();
        d->reject();
    });
    // The file from the earlier output is deleted first, so that its absence after the cancelled
    // dialog proves nothing was written.
    QFile::remove(path);
    child<QAction>("mnuFileOutputListSensor")->trigger();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/登録センサ一覧.csv"))) << qPrintable(suggested);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("CSVテキストファイル"))) << qPrintable(filter);
    EXPECT_FALSE(QFile::exists(path));
    gOnNextModal(QStringLiteral("dlgSaveFile"), [&](QWidget *w) {
        auto *d = static_cast<QFileDialog *>(w);
        // The second dialog is given the path and accepted, so this time the message box appears
        // and the file exists again.
        gChooseInFileDialog(d, path);
    });
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    child<QAction>("mnuFileOutputListSensor")->trigger();
    EXPECT_EQ(text, QStringLiteral("ファイルに保存しました。"));
    EXPECT_TRUE(gFromCp932(data.read("out.csv")).startsWith(QStringLiteral("フォルダ名,名前,センサタイプ,備考\r\n")));

    // With a sensor shown no item is usable.
    clickNode(ksId);
    EXPECT_TRUE(enabled().isEmpty());
}

TEST(ListCsvField, QuotesOnlyWhatNeedsIt)
{
    // Commas, quotes and line breaks cause quoting, and quotes inside are doubled: say "hi"
    // becomes "say ""hi""". Empty text and plain spaces stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"abc", "abc"},         {"", ""},           {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"l1\r\nl2", "\"l1\r\nl2\""}, {"  ", "  "},
    };
    for (const auto &[in, want] : cases)
        EXPECT_EQ(gListCsvField(QString::fromUtf8(in)), QString::fromUtf8(want)) << in;
}
