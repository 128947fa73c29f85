#include "model/widgets/frmFolder.h"

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FolderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogNormal.Clear();
        gLogDebug.Clear();
        gLogNormal.setFileName(dir.file("log_normal.txt"));
        gLogDebug.setFileName(dir.file("log_debug.txt"));
        folders.setINIFILENAME("folder_list.ini");
        folders.Add("DIR0001")->setName("既存");
    }
    void TearDown() override
    {
        gSetHelpOpener({});
        gSetHelpDir(QString());
    }

    template <class T>
    T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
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
    clsFolders folders;
    QString m_boxText;
};

} // namespace

TEST_F(FolderDialogTest, NewFolderWithEmptyNameWarnsThenCancelRemovesIt)
{
    frmFolder dlg;
    ASSERT_TRUE(dlg.InitDialog("", &folders));
    EXPECT_EQ(dlg.windowTitle(), "フォルダのプロパティ");
    const QString newId = dlg.FolderID();
    ASSERT_EQ(folders.Count(), 2);
    EXPECT_EQ(folders.Item(2)->FolderID(), newId);
    EXPECT_EQ(child<QLineEdit>(dlg, "txtName")->text(), "");
    dlg.show();

    answerNextMessageBox();
    child<QPushButton>(dlg, "cmdOK")->click();
    EXPECT_EQ(m_boxText, "フォルダ名が入力されていません。");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(folders.Item(newId), nullptr);

    child<QPushButton>(dlg, "cmdCancel")->click();
    EXPECT_TRUE(dlg.IsCancel());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(folders.Item(newId), nullptr);
    EXPECT_EQ(folders.Count(), 1);
    EXPECT_FALSE(gFileExists(dir.file("folder_list.ini")));
}

TEST_F(FolderDialogTest, NewFolderWithNameIsSavedAndLogged)
{
    frmFolder dlg;
    ASSERT_TRUE(dlg.InitDialog("", &folders));
    dlg.show();
    child<QLineEdit>(dlg, "txtName")->setText("南斜面");
    child<QPushButton>(dlg, "cmdOK")->click();
    EXPECT_FALSE(dlg.IsCancel());
    EXPECT_FALSE(dlg.isVisible());

    clsFolders loaded;
    loaded.setINIFILENAME("folder_list.ini");
    clsIniFile::ClearCache();
    ASSERT_TRUE(loaded.LoadFolderList());
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Item(2)->FolderID(), dlg.FolderID());
    EXPECT_EQ(loaded.Item(2)->Name(), "南斜面");

    const QString line = "フォルダ『南斜面』が追加されました。";
    EXPECT_TRUE(dir.readCp932("log_normal.txt").contains(line));
    EXPECT_TRUE(dir.readCp932("log_debug.txt").contains(line));

    // Closing the hidden dialog later must not take the saved folder away.
    dlg.close();
    EXPECT_EQ(folders.Count(), 2);
}

TEST_F(FolderDialogTest, RenameChangesOnlyOnOk)
{
    {
        frmFolder dlg;
        ASSERT_TRUE(dlg.InitDialog("DIR0001", &folders));
        EXPECT_EQ(child<QLineEdit>(dlg, "txtName")->text(), "既存");
        child<QLineEdit>(dlg, "txtName")->setText("変更");
        child<QPushButton>(dlg, "cmdCancel")->click();
        EXPECT_TRUE(dlg.IsCancel());
        EXPECT_EQ(folders.Item("DIR0001")->Name(), "既存");
        EXPECT_EQ(folders.Count(), 1);
    }
    frmFolder dlg;
    ASSERT_TRUE(dlg.InitDialog("DIR0001", &folders));
    child<QLineEdit>(dlg, "txtName")->setText("変更");
    child<QPushButton>(dlg, "cmdOK")->click();
    EXPECT_FALSE(dlg.IsCancel());
    EXPECT_EQ(folders.Item("DIR0001")->Name(), "変更");
    EXPECT_EQ(gLogNormal.Count(), 0);
    EXPECT_TRUE(gFileExists(dir.file("folder_list.ini")));
}

TEST_F(FolderDialogTest, CloseBoxAndEscapeActAsCancel)
{
    for (bool useEscape : {false, true}) {
        SCOPED_TRACE(useEscape);
        frmFolder dlg;
        ASSERT_TRUE(dlg.InitDialog("", &folders));
        dlg.show();
        if (useEscape) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &esc);
        } else {
            dlg.close();
        }
        EXPECT_TRUE(dlg.IsCancel());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(folders.Count(), 1);
    }
}

TEST_F(FolderDialogTest, ListArgumentPicksTheGlobalListAndMissingFolderIsRefused)
{
    gFolders.Add("DIR0100")->setName("センサ");
    gCustomGraphFolders.Add("DIR0200")->setName("グラフ");
    {
        frmFolder dlg;
        EXPECT_TRUE(dlg.InitDialog("DIR0100", "SENSOR"));
        EXPECT_EQ(dlg.findChild<QLineEdit *>("txtName")->text(), "センサ");
        EXPECT_FALSE(dlg.InitDialog("DIR0200", "SENSOR"));
        EXPECT_TRUE(dlg.InitDialog("DIR0200", "GRAPH"));
        EXPECT_EQ(dlg.findChild<QLineEdit *>("txtName")->text(), "グラフ");
    }
    gFolders.Remove("DIR0100");
    gCustomGraphFolders.Remove("DIR0200");
}

TEST_F(FolderDialogTest, HelpOpensTheTopicOfTheMode)
{
    dir.write("help/1030100.html", "new");
    dir.write("help/1030200.html", "edit");
    gSetHelpDir(dir.file("help/"));
    QStringList opened;
    gSetHelpOpener([&opened](const QUrl &url) { opened.append(url.fileName()); });
    frmFolder newDlg;
    newDlg.InitDialog("", &folders);
    newDlg.findChild<QPushButton *>("cmdHelp")->click();
    frmFolder editDlg;
    editDlg.InitDialog("DIR0001", &folders);
    editDlg.findChild<QPushButton *>("cmdHelp")->click();
    EXPECT_EQ(opened, (QStringList{"1030100.html", "1030200.html"}));
}
