// The Item menu of the main window: new folders and sensors with their
// limits, properties with their start page, deletions with the custom
// graphs, the memo and the lists, and the sort dialog with both lists saved.

#include "PaneFixture.h"

#include "core/modCp932.h"
#include "core/widgets/clsModalDialog.h"
#include "mainwindow/widgets/clsListViewModel.h"
#include "customgraph/clsGraphFrameCollection.h"
#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/widgets/clsSensorDialog.h"
#include "model/widgets/modFrmShowSensor.h"

#include "QStringPrint.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <ostream>

namespace {

// A property dialog for the thermometer that records how it was prepared.
class FakeSensorDialog : public clsSensorDialog
{
public:
    // Has a name of its own, so a handler for this dialog is not taken by the selection dialog
    // that opens before it.
    explicit FakeSensorDialog(QWidget *parent) : clsSensorDialog(parent, true)
    {
        setObjectName(QStringLiteral("frmFakeSensor"));
    }
    // Keeps the two texts that tell how the command opened the dialog; the sensor is ignored.
    void InitDialog(clsSensor *, const QString &strDialogMode, const QString &strStartPage) override
    {
        last = {strDialogMode, strStartPage};
    }
    void InitDialogForParam(clsSensor *, clsDataGrid *) override {}
    void InitDialogForGraph(clsSensor *, clsGraphChild *) override {}
    // Static because the command creates the dialog and the test has no pointer to it. It keeps
    // its value between tests, so read it after a run that opened the dialog.
    static inline QStringList last;
};

// Drives the Item menu through selection and focus, as the commands choose their target from
// whichever of the tree, the list or the grid has the focus.
class ItemCommandsTest : public PaneFixture
{
protected:
    // The dialog registration is global, so type 6 is unbound here for the tests that did not bind
    // it themselves.
    void TearDown() override
    {
        gRegisterSensorDialog(6, {});
        PaneFixture::TearDown();
    }

    // Searches all depths of the tree for the key kept in the first column's user data. nullptr
    // means that the item is gone, which the deletion tests rely on.
    QTreeWidgetItem *node(const QString &key) const
    {
        auto *tree = child<QTreeWidget>("cTView");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    // The node selected and clicked, with the focus on the tree.
    void select(const QString &key)
    {
        auto *tree = child<QTreeWidget>("cTView");
        // Focus takes effect in an active window, so the form must be active before setFocus. A
        // failure here leaves this helper, not the test.
        ASSERT_TRUE(gWaitActive(form.get()));
        tree->setFocus();
        tree->setCurrentItem(node(key));
        // Setting the current item does not emit itemClicked, so the signal is sent by hand to
        // make the form react as to a real click. The key must exist in the tree.
        emit tree->itemClicked(node(key), 0);
        // Updates the enabled states to the new selection before a command is tried.
        form->myChangWindowEnabled();
    }
    // A row of the list selected, with the focus on the list.
    void selectRow(const QString &sensorId)
    {
        auto *list = child<QTreeView>("cLView");
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const QModelIndex i = list->model()->index(r, 0);
            // Rows are matched by the sensor ID stored under RoleTag and not by their position.
            // With no match the current row stays as it was.
            if (i.data(clsListViewModel::RoleTag).toString() == sensorId)
                list->setCurrentIndex(i);
        }
        // Moves the focus from the tree to the list, so the row becomes the target instead of the
        // selected folder.
        list->setFocus();
        form->myChangWindowEnabled();
    }
    // The menu has to be opened first, as its opening handler decides what is enabled. True means
    // that the item was enabled and triggered, not that the command succeeded.
    bool run(const char *item)
    {
        emit child<QMenu>("mnuItem")->aboutToShow();
        QAction *a = child<QAction>(item);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // Lists the enabled items in the fixed order of the loop, so a test can compare the whole menu
    // with one expected list.
    QStringList enabledItems()
    {
        emit child<QMenu>("mnuItem")->aboutToShow();
        QStringList out;
        for (const char *n : {"mnuFolderAdd", "mnuSensorAdd", "mnuItemProperty", "mnuItemDel", "mnuItemSort"})
            if (child<QAction>(n)->isEnabled())
                out << QString::fromLatin1(n);
        return out;
    }
    // Answers the system's message box: Yes (the first button) or No; gives its text.
    void answerMsgBox(bool yes, QString *text = nullptr)
    {
        // Has to be armed before the command, which waits in the message box. The text is read
        // before the click, while the box is still open.
        gOnNextModal(QStringLiteral("frmMsgBox"), [yes, text](QWidget *w) {
            if (text)
                *text = w->findChild<QLabel *>(QStringLiteral("lblMsg"))->text();
            auto *d = static_cast<clsModalDialog *>(w);
            yes ? d->cmdOK_Click() : d->cmdCancel_Click();
        });
    }
    // Counts the lines that end with the text, so whatever a line carries in front of it does not
    // matter. A count rather than a yes or no also catches a message logged twice.
    static int logCount(const clsLogs &log, const QString &text)
    {
        int n = 0;
        for (qint32 i = 1; i <= log.Count(); ++i)
            n += log.Line(i).endsWith(text) ? 1 : 0;
        return n;
    }
    QString folderId() const { return sensor->FolderID(); }
};

} // namespace

// Walks through the targets in turn: the root, a folder, a list row and a sensor of the tree. The
// root offers no sensor, property or deletion commands, and a folder offers no new folder.
TEST_F(ItemCommandsTest, OpeningEnablesByTheSelection)
{
    select(QStringLiteral("KEY_ROOT"));
    EXPECT_EQ(enabledItems(), (QStringList{"mnuFolderAdd", "mnuItemSort"}));
    select(folderId());
    EXPECT_EQ(enabledItems(), (QStringList{"mnuSensorAdd", "mnuItemProperty", "mnuItemDel", "mnuItemSort"}));
    selectRow(tpId);
    EXPECT_EQ(enabledItems(), (QStringList{"mnuSensorAdd", "mnuItemProperty", "mnuItemDel", "mnuItemSort"}));
    select(ksId);
    // Takes the focus away from the tree while the sensor stays selected there. Adding a sensor is
    // then not offered.
    child<QWidget>("cFGrid")->setFocus();
    form->myChangWindowEnabled();
    EXPECT_EQ(enabledItems(), (QStringList{"mnuItemProperty", "mnuItemDel", "mnuItemSort"}))
        << "the grid has the focus: the tree's sensor is meant";
}

// Both limits are tested from each side: at 998 the dialog opens, at 999 a message appears
// instead.
TEST_F(ItemCommandsTest, NewFolderAndNewSensorStopAt999)
{
    select(QStringLiteral("KEY_ROOT"));
    while (gFolders.Count() < 998)
        gFolders.Add(QString());
    bool opened = false;
    gOnNextModal(QStringLiteral("frmFolder"), [&opened](QWidget *w) {
        opened = true;
        // Closing without OK adds nothing, so the count is still 998 and the next Add brings it to
        // exactly 999.
        w->close();
    });
    ASSERT_TRUE(run("mnuFolderAdd"));
    EXPECT_TRUE(opened) << "998 folders still allow one more";
    EXPECT_FALSE(form->myIsActiveMode());
    gFolders.Add(QString());
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    select(QStringLiteral("KEY_ROOT"));
    // run() still returns true at the limit: the item stays enabled and the refusal comes as a
    // message after the trigger.
    ASSERT_TRUE(run("mnuFolderAdd"));
    EXPECT_EQ(text, QStringLiteral("登録フォルダの総数が最大フォルダ数に達しているため、\n"
                                   "これ以上新規にフォルダを作成することはできません。"));
    EXPECT_FALSE(form->myIsActiveMode());

    select(folderId());
    // Sensors with IDs of their own (an ID already taken is skipped).
    for (int n = 5000; gSensors.Count() < 998 && n < 9999; ++n)
        gSensors.Add(6, folderId(), QStringLiteral("TP%1").arg(n));
    // The loop above can also end by running out of numbers, so the count is checked before the
    // limit is tried.
    ASSERT_EQ(gSensors.Count(), 998);
    opened = false;
    gOnNextModal(QStringLiteral("frmSensor_Select"), [&opened](QWidget *w) {
        opened = true;
        w->close();
    });
    ASSERT_TRUE(run("mnuSensorAdd"));
    EXPECT_TRUE(opened);
    // Counts down from 4999 because the numbers from 5000 upwards were used by the first loop. One
    // free ID is enough to go from 998 to 999.
    for (int n = 4999; gSensors.Count() < 999; --n)
        gSensors.Add(6, folderId(), QStringLiteral("TP%1").arg(n));
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    select(folderId());
    ASSERT_TRUE(run("mnuSensorAdd"));
    EXPECT_EQ(text, QStringLiteral("登録センサの総数が最大センサ数に達しているため、\nこれ以上センサを追加できません。"));
    EXPECT_FALSE(form->myIsActiveMode());
}

// Two additions: a folder made through its dialog must appear in the tree, and a sensor added from
// a list row must go into the folder of that row's sensor.
TEST_F(ItemCommandsTest, NewFolderIsShownAndNewSensorJoinsTheRowsFolder)
{
    select(QStringLiteral("KEY_ROOT"));
    gOnNextModal(QStringLiteral("frmFolder"), [](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("南斜面"));
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    ASSERT_TRUE(run("mnuFolderAdd"));
    // One folder comes from the fixture, so the new one is item 2.
    ASSERT_EQ(gFolders.Count(), 2);
    const QString south = gFolders.Item(2)->FolderID();
    ASSERT_NE(node(south), nullptr);
    EXPECT_EQ(node(south)->text(0), QStringLiteral("南斜面"));

    // From a list row of the whole register: the row's sensor's folder.
    gRegisterSensorDialog(6, [](QWidget *owner) { return new FakeSensorDialog(owner); });
    // With the root selected no folder is given by the tree, so the new sensor's folder has to
    // come from the row.
    select(QStringLiteral("KEY_ROOT"));
    selectRow(tpId);
    // The selection dialog leads on to the property dialog. The handler for the second is armed
    // inside the first, before Next is clicked, so it is ready when that dialog opens.
    gOnNextModal(QStringLiteral("frmSensor_Select"), [](QWidget *w) {
        auto *list = w->findChild<QTreeWidget *>(QStringLiteral("cLView"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QStringLiteral("温度計"))
                list->setCurrentItem(list->topLevelItem(i));
        gOnNextModal(QStringLiteral("frmFakeSensor"),
                     [](QWidget *d) { static_cast<clsModalDialog *>(d)->cmdOK_Click(); });
        w->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    });
    ASSERT_TRUE(run("mnuSensorAdd"));
    // The fixture has two sensors, so the new one is item 3.
    ASSERT_EQ(gSensors.Count(), 3);
    EXPECT_EQ(gSensors.Item(3)->FolderID(), folderId());
    // A new sensor starts on the base page, unlike an edit from the tree, where the start page
    // depends on the tab shown.
    EXPECT_EQ(FakeSensorDialog::last, (QStringList{"NEW", "PAGE_BASE"}));
    EXPECT_NE(node(gSensors.Item(3)->SensorID()), nullptr);
    EXPECT_FALSE(form->myIsActiveMode());
}

// The start page is checked for three situations: a graph tab shown, the first tab shown, and a
// row of the list selected.
TEST_F(ItemCommandsTest, PropertiesOpenOnTheShownGraphOrTheBasePage)
{
    gRegisterSensorDialog(6, [](QWidget *owner) { return new FakeSensorDialog(owner); });
    select(tpId);
    qint16 graphTab = -1;
    // Finds the first tab of kind "G" among the indexes 0 to 7. The value stays -1 if there is
    // none, which the assertion below catches.
    for (qint16 i = 0; i < 8 && graphTab < 0; ++i)
        if (form->GetTabKind(i) == QLatin1String("G"))
            graphTab = i;
    ASSERT_GE(graphTab, 0);
    form->setTabSelectedIndex(graphTab);
    form->myChangWindowEnabled();
    // Arms one answer for one dialog, so it is called again before every command that opens the
    // properties.
    auto cancel = [] {
        gOnNextModal(QStringLiteral("frmFakeSensor"),
                     [](QWidget *d) { static_cast<clsModalDialog *>(d)->cmdCancel_Click(); });
    };
    cancel();
    child<QAction>("BTN_PROPERTY")->trigger();
    // The page name is built from the type number of the tab and not from its index: a type number
    // of 2 would give "PAGE_GRAPH2".
    EXPECT_EQ(FakeSensorDialog::last,
              (QStringList{"EDIT", QStringLiteral("PAGE_GRAPH%1").arg(form->GetTabTypeNum(graphTab))}));
    EXPECT_FALSE(form->myIsActiveMode());

    form->setTabSelectedIndex(0);
    cancel();
    ASSERT_TRUE(run("mnuItemProperty"));
    // With the first tab shown the start page is empty, so the choice of page is left to the
    // dialog.
    EXPECT_EQ(FakeSensorDialog::last, (QStringList{"EDIT", ""}));

    select(folderId());
    // The same sensor as before, but reached through the list. That alone changes the start page
    // to "PAGE_BASE".
    selectRow(tpId);
    cancel();
    ASSERT_TRUE(run("mnuItemProperty"));
    EXPECT_EQ(FakeSensorDialog::last, (QStringList{"EDIT", "PAGE_BASE"}));
}

// Uses the real tilt dialog, so the name passes from the input field to the sensor and on to the
// tree.
TEST_F(ItemCommandsTest, TiltDialogRenamesTheSensorInTheTree)
{
    select(ksId);
    gOnNextModal(QStringLiteral("frmSensorKS"), [](QWidget *d) {
        d->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("孔2"));
        d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    ASSERT_TRUE(run("mnuItemProperty"));
    EXPECT_EQ(sensor->Name(), QStringLiteral("孔2"));
    // The tree shows the type's name, a full-width colon and the sensor's name, so the node must
    // be rebuilt from both parts after a rename.
    EXPECT_EQ(node(ksId)->text(0), QStringLiteral("孔内傾斜計：孔2"));
    EXPECT_FALSE(form->myIsActiveMode());
}

// The deletion is refused first and then confirmed, and the traces of the sensor are checked one
// by one: folder, register, tree, memo, list file, logs and custom graph.
TEST_F(ItemCommandsTest, DeletingASensorTakesItsGraphsAndFilesAndLetsGoOfTheMemo)
{
    // A custom graph that shows only this sensor.
    {
        // These objects live in a block of their own, so the check at the end has to read the
        // graph back from disk.
        clsGraphItems reg;
        clsGraphFrame page;
        page.GraphChilds().Add(sensor, 1, false);
        ASSERT_TRUE(reg.Add(folderId(), QStringLiteral("g0001"))->SaveGraphFrame(page));
        ASSERT_TRUE(reg.SaveGraphItemList());
    }
    select(ksId);
    // The folder and the name are copied now, because the sensor object must not be used once it
    // has been deleted.
    const QString dir = sensor->DataDir();
    const QString name = sensor->NameWithType();
    // The memo pane must hold this sensor's file beforehand, or the later check for an empty name
    // would prove nothing.
    ASSERT_EQ(form->SensorMemoFile(), sensor->FileNameSensorMemo());

    QString text;
    answerMsgBox(false, &text);
    ASSERT_TRUE(run("mnuItemDel"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("センサ「") + name + QStringLiteral("」を削除します。")));
    EXPECT_TRUE(QDir(dir).exists());
    EXPECT_FALSE(form->myIsActiveMode());

    answerMsgBox(true);
    select(ksId);
    ASSERT_TRUE(run("mnuItemDel"));
    EXPECT_FALSE(QDir(dir).exists());
    // From here on the sensor is looked up by its ID and expected to be missing; the fixture's
    // pointer is no longer used.
    EXPECT_EQ(gSensors.Item(ksId), nullptr);
    EXPECT_EQ(node(ksId), nullptr);
    EXPECT_EQ(form->SensorMemoFile(), QString());
    EXPECT_FALSE(gFromCp932(data.read("sensor_list.ini")).contains(ksId));
    const QString line = QStringLiteral("センサ『") + name + QStringLiteral("』が削除されました。");
    EXPECT_EQ(logCount(gLogNormal, line), 1);
    EXPECT_EQ(logCount(gLogDebug, line), 1);
    EXPECT_FALSE(form->myIsActiveMode());

    // The register was written before the deletion, so the cache is dropped to read the files as
    // they are now.
    clsIniFile::ClearCache();
    clsGraphItems reg;
    ASSERT_TRUE(reg.LoadGraphItemList());
    ASSERT_EQ(reg.Count(), 1) << "the custom graph stays, with an empty page";
    clsGraphFrameCollection pages;
    reg.LoadGraphFrameCollection(pages, gSensors);
    ASSERT_EQ(pages.Count(), 1);
    // The page itself is still there, but its one graph went with the sensor it belonged to.
    EXPECT_EQ(pages.Item(1)->GraphChilds().Count(), 0);
}

// The folder holds both sensors of the fixture, so one confirmation has to empty both registers
// and log each removal.
TEST_F(ItemCommandsTest, DeletingAFolderRemovesItsSensorsByTheirPlainNames)
{
    // folderId() asks the sensor, which the deletion removes, so the ID is copied first.
    const QString folder = folderId();
    select(folder);
    const QString folderName = gFolders.Item(folder)->Name();
    answerMsgBox(true);
    ASSERT_TRUE(run("mnuItemDel"));
    EXPECT_EQ(gSensors.Count(), 0);
    EXPECT_EQ(gFolders.Count(), 0);
    // The log gives "孔1" here, whereas deleting a single sensor logs the name together with its
    // type.
    EXPECT_EQ(logCount(gLogNormal, QStringLiteral("センサ『孔1』が削除されました。")), 1);
    EXPECT_EQ(logCount(gLogNormal, QStringLiteral("センサ『温1』が削除されました。")), 1);
    EXPECT_EQ(logCount(gLogDebug, QStringLiteral("フォルダ『") + folderName + QStringLiteral("』が削除されました。")), 1);
    EXPECT_TRUE(gFromCp932(data.read("folder_list.ini")).contains(QStringLiteral("ListCount=0")));
    // The one item left at the top level shows that the folder's node was removed along with its
    // sensors.
    EXPECT_EQ(child<QTreeWidget>("cTView")->topLevelItemCount(), 1);
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(ItemCommandsTest, SortAlwaysSavesBothLists)
{
    select(QStringLiteral("KEY_ROOT"));
    // With both files gone beforehand, finding them afterwards proves that the command wrote them,
    // although the dialog was left without sorting.
    QFile::remove(data.file("folder_list.ini"));
    QFile::remove(data.file("sensor_list.ini"));
    bool busy = false;
    gOnNextModal(QStringLiteral("frmSort"), [this, &busy](QWidget *w) {
        // Sampled while the dialog is open, to show that the form counts as busy for that time.
        busy = form->myIsActiveMode();
        w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
    });
    ASSERT_TRUE(run("mnuItemSort"));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(QFile::exists(data.file("folder_list.ini")));
    EXPECT_TRUE(QFile::exists(data.file("sensor_list.ini")));
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(ItemCommandsTest, DeletionNeverFollowsASensorFolderThatIsALink)
{
    // The sensor's folder replaced by a link to a folder outside the data folder.
    TestDataDir outside;
    // This file marks the folder outside: if the deletion went through the link, it would be gone.
    outside.write("keep.txt", "mine");
    select(tpId);
    const QString dir = gSensors.Item(tpId)->DataDir();
    // QFile::link does not replace something that exists, so the real folder has to go before the
    // link can take its name.
    QDir(dir).removeRecursively();
    // The target comes first and the link's name second. cleanPath drops a trailing slash, so the
    // name means the link itself.
    ASSERT_TRUE(QFile::link(QDir::cleanPath(outside.path()), QDir::cleanPath(dir)));
    answerMsgBox(true);
    ASSERT_TRUE(run("mnuItemDel"));
    // The sensor must still leave the register, so the link does not stop the deletion as a whole.
    EXPECT_EQ(gSensors.Item(tpId), nullptr);
    EXPECT_TRUE(QFile::exists(outside.file("keep.txt")));
    EXPECT_FALSE(form->myIsActiveMode());
}
