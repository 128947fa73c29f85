/*
 * Exercises the folder dialog for new and existing folders, in the sensor list and in the
 * custom-graph list. The dialog takes a folder ID and a list name from gDlgArgs when it is built;
 * an empty ID makes it add a folder at once, which OK keeps and saves and Cancel removes again.
 * The tests therefore follow the count of the global lists as well as the widgets. Files and logs
 * go to a test data directory, and TearDown resets the shared lists, arguments and help settings.
 */
#include "model/widgets/frmFolder.h"

#include "TestDataDir.h"
#include "WidgetLookup.h"
#include "core/clsDlgArgs.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

class FolderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears cached INI content, so that nothing read by an earlier test shows up under the
        // new data directory.
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogNormal.Clear();
        gLogDebug.Clear();
        gLogNormal.setFileName(dir.file("log_normal.txt"));
        gLogDebug.setFileName(dir.file("log_debug.txt"));
        gFolders.setINIFILENAME("folder_list.ini");
        gCustomGraphFolders.setINIFILENAME("graphitem_folder_list.ini");
        // One folder exists from the start, so a count of 2 means that a new one was added and 1
        // that it was removed. Adding it here writes no INI file.
        gFolders.Add("DIR0001")->setName("既存");
    }
    void TearDown() override
    {
        // The help test's opener refers to a local list of that test, so it must not stay
        // installed.
        gSetHelpOpener({});
        gSetHelpDir(QString());
        for (clsFolders *list : {&gFolders, &gCustomGraphFolders})
            while (list->Count() > 0)
                list->Remove(1);
        gDlgArgs = clsDlgArgs();
    }

    // The dialog as its launcher loads it: the arguments in gDlgArgs, then
    // a new dialog object.
    static std::unique_ptr<frmFolder> load(const QString &folderId, const QString &list)
    {
        gDlgArgs.Arg1 = folderId;
        gDlgArgs.Arg2 = list;
        return std::make_unique<frmFolder>();
    }


    // Closes the next message box and remembers its text.
    void answerNextMessageBox()
    {
        QTimer::singleShot(0, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_boxText = box->text();
                box->close();
            }
        });
    }

    TestDataDir dir;
    QString m_boxText;
};

} // namespace

TEST_F(FolderDialogTest, NewFolderWithEmptyNameWarnsThenCancelRemovesIt)
{
    auto dlg = load("", "SENSOR");
    EXPECT_EQ(dlg->windowTitle(), "フォルダのプロパティ");
    EXPECT_EQ(child<QGroupBox>(*dlg, "Frame1")->title(), "フォルダ名");
    EXPECT_EQ(child<QPushButton>(*dlg, "cmdOK")->text(), "設定(&O)");
    EXPECT_EQ(child<QPushButton>(*dlg, "cmdCancel")->text(), "キャンセル(&C)");
    EXPECT_EQ(child<QPushButton>(*dlg, "cmdHelp")->text(), "ヘルプ(&H)");
    const QString newId = dlg->FolderID();
    // The folder is in the list as soon as the dialog is built, before it has a name.
    ASSERT_EQ(gFolders.Count(), 2);
    EXPECT_EQ(gFolders.Item(2)->FolderID(), newId);
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtName")->text(), "");
    dlg->show();

    answerNextMessageBox();
    child<QPushButton>(*dlg, "cmdOK")->click();
    EXPECT_EQ(m_boxText, "フォルダ名が入力されていません。");
    EXPECT_TRUE(dlg->isVisible());
    // A refused OK keeps both the dialog and its unnamed folder, so the user can go on typing or
    // cancel.
    EXPECT_NE(gFolders.Item(newId), nullptr);

    child<QPushButton>(*dlg, "cmdCancel")->click();
    EXPECT_TRUE(dlg->IsCancel());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(gFolders.Item(newId), nullptr);
    EXPECT_EQ(gFolders.Count(), 1);
    // A cancelled folder must leave no trace on disk either.
    EXPECT_FALSE(gFileExists(dir.file("folder_list.ini")));
}

TEST_F(FolderDialogTest, NewFolderWithNameIsSavedAndLogged)
{
    auto dlg = load("", "SENSOR");
    dlg->show();
    child<QLineEdit>(*dlg, "txtName")->setText("南斜面");
    child<QPushButton>(*dlg, "cmdOK")->click();
    EXPECT_FALSE(dlg->IsCancel());
    EXPECT_FALSE(dlg->isVisible());

    clsFolders loaded;
    loaded.setINIFILENAME("folder_list.ini");
    // Without this the separate list could be filled from cached content, and the test would not
    // prove that the file was written.
    clsIniFile::ClearCache();
    ASSERT_TRUE(loaded.LoadFolderList());
    // The existing folder and the new one: the whole list is saved, with the new folder last.
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Item(2)->FolderID(), dlg->FolderID());
    EXPECT_EQ(loaded.Item(2)->Name(), "南斜面");

    const QString line = "フォルダ『南斜面』が追加されました。";
    // The log files are read as CP932, the encoding in which the Japanese text has to match.
    EXPECT_TRUE(dir.readCp932("log_normal.txt").contains(line));
    EXPECT_TRUE(dir.readCp932("log_debug.txt").contains(line));

    // Closing the hidden dialog later must not take the saved folder away.
    dlg->close();
    EXPECT_EQ(gFolders.Count(), 2);
}

TEST_F(FolderDialogTest, RenameChangesOnlyOnOk)
{
    {
        auto dlg = load("DIR0001", "SENSOR");
        EXPECT_EQ(child<QLineEdit>(*dlg, "txtName")->text(), "既存");
        child<QLineEdit>(*dlg, "txtName")->setText("変更");
        child<QPushButton>(*dlg, "cmdCancel")->click();
        EXPECT_TRUE(dlg->IsCancel());
        EXPECT_EQ(gFolders.Item("DIR0001")->Name(), "既存");
        EXPECT_EQ(gFolders.Count(), 1);
    }
    auto dlg = load("DIR0001", "SENSOR");
    child<QLineEdit>(*dlg, "txtName")->setText("変更");
    child<QPushButton>(*dlg, "cmdOK")->click();
    EXPECT_FALSE(dlg->IsCancel());
    EXPECT_EQ(gFolders.Item("DIR0001")->Name(), "変更");
    // Only adding a folder is announced in the normal log; a rename is saved without an entry.
    EXPECT_EQ(gLogNormal.Count(), 0);
    EXPECT_TRUE(gFileExists(dir.file("folder_list.ini")));
}

TEST_F(FolderDialogTest, CloseBoxAndEscapeActAsCancel)
{
    // Both ways out must remove the folder added at loading. The second round relies on the first
    // having brought the count back to 1.
    for (bool useEscape : {false, true}) {
        SCOPED_TRACE(useEscape);
        auto dlg = load("", "SENSOR");
        dlg->show();
        if (useEscape) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The key goes straight to the dialog, so the result does not depend on which widget
            // has the focus.
            QApplication::sendEvent(dlg.get(), &esc);
        } else {
            dlg->close();
        }
        EXPECT_TRUE(dlg->IsCancel());
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(gFolders.Count(), 1);
    }
}

TEST_F(FolderDialogTest, ListArgumentPicksTheListAndAMissingFolderIsRefused)
{
    gCustomGraphFolders.Add("DIR0200")->setName("グラフ");
    {
        auto dlg = load("DIR0200", "GRAPH");
        EXPECT_EQ(child<QLineEdit>(*dlg, "txtName")->text(), "グラフ");
        child<QLineEdit>(*dlg, "txtName")->setText("グラフ2");
        child<QPushButton>(*dlg, "cmdOK")->click();
        EXPECT_EQ(gCustomGraphFolders.Item("DIR0200")->Name(), "グラフ2");
        // Each list saves to its own file, so editing a graph folder must not create the sensor
        // folders' INI file.
        EXPECT_TRUE(gFileExists(dir.file("graphitem_folder_list.ini")));
        EXPECT_FALSE(gFileExists(dir.file("folder_list.ini")));
    }
    {
        // A new custom-graph folder lives in that list only until Cancel.
        auto dlg = load("", "GRAPH");
        EXPECT_EQ(gCustomGraphFolders.Count(), 2);
        EXPECT_EQ(gFolders.Count(), 1);
        child<QPushButton>(*dlg, "cmdCancel")->click();
        EXPECT_EQ(gCustomGraphFolders.Count(), 1);
    }
    {
        auto dlg = load("DIR0200", "SENSOR");   // not a sensor folder
        // The ID exists, but in the other list. The dialog then holds no folder and OK is
        // disabled, so Cancel has nothing to remove and the sensor list stays at 1.
        EXPECT_EQ(dlg->FolderID(), "");
        EXPECT_FALSE(child<QPushButton>(*dlg, "cmdOK")->isEnabled());
        child<QPushButton>(*dlg, "cmdCancel")->click();
        EXPECT_TRUE(dlg->IsCancel());
        EXPECT_EQ(gFolders.Count(), 1);
    }
}

TEST_F(FolderDialogTest, HelpOpensTheTopicOfTheMode)
{
    dir.write("help/1030100.html", "new");
    dir.write("help/1030200.html", "edit");
    gSetHelpDir(dir.file("help/"));
    QStringList opened;
    // Takes the place of the real opener and records just the file name of each requested page, in
    // click order.
    gSetHelpOpener([&opened](const QUrl &url) { opened.append(url.fileName()); });
    auto newDlg = load("", "SENSOR");
    newDlg->findChild<QPushButton *>("cmdHelp")->click();
    // A given folder ID selects the edit page, where the empty one above selects the page for new
    // folders.
    auto editDlg = load("DIR0001", "SENSOR");
    editDlg->findChild<QPushButton *>("cmdHelp")->click();
    EXPECT_EQ(opened, (QStringList{"1030100.html", "1030200.html"}));
}
