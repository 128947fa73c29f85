/*
 * Exercises the dialogs that choose and show the data folder, plus the folder browser, against a
 * temporary directory. A test arms handlers with gOnNextModal, then calls the blocking launcher;
 * the handlers type, press buttons and record what they see, and the launcher's bool afterwards
 * says whether the dialog was cancelled. The outcome is read back from the process-wide
 * gGetDataDir, which the DataDirDialogs fixture replaces for the length of a test and then
 * restores.
 */
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/widgets/frmDataDirChange.h"
#include "core/widgets/frmOptionDataDir.h"
#include "core/widgets/modBrowseFolder.h"
#include "core/widgets/modFrmShow.h"

#include "ModalDriver.h"
#include "TestDataDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class DataDirDialogs : public ::testing::Test
{
protected:
    // /before/ marks the starting value: a test that still reads it afterwards knows the dialog
    // stored nothing.
    void SetUp() override { m_saved = gGetDataDir(); gSetDataDir("/before/"); }
    void TearDown() override
    {
        gCancelModalDrivers();
        gSetDataDir(m_saved);
    }
    QString m_saved;
    // Its path() ends in a slash, so the tests append names to it directly.
    TestDataDir m_dir;
};

QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(name);
}

// Opens the data-folder dialog through its launcher, types `text` and
// presses OK; `answer` answers the creation question (when asked), and the
// dialog is cancelled when it stays open. An answer of 0 expects no box.
struct DialogRun
{
    bool isCancel = false;
    QString box;        // the text of the first plain box shown
    bool stayedOpen = false;
};

DialogRun runDialog(const QString &text, int answer)
{
    DialogRun r;
    // r can be captured by reference because the launcher below returns only after the dialog has
    // closed.
    gOnNextModal("frmOptionDataDir", [&r, text, answer](QWidget *dlg) {
        auto *edit = dlg->findChild<QLineEdit *>("txtDataDir");
        // The box starts with the default under the home folder, not with the current /before/.
        EXPECT_EQ(edit->text(), QDir::homePath() + "/Kelvara");
        edit->setText(text);
        // Has to be armed before the click, which does not return until the question is answered.
        // With 0 nothing is armed and r.box stays empty.
        if (answer)
            gAnswerNextPlainBox(answer, &r.box);
        button(dlg, "cmdOK")->click();
        r.stayedOpen = dlg->isVisible();
        // A refused OK leaves the dialog running, and without this cancel gShowOptionDataDir would
        // not return.
        if (r.stayedOpen) {
            EXPECT_EQ(edit->text(), text);
            button(dlg, "cmdCancel")->click();
        }
    });
    r.isCancel = gShowOptionDataDir();
    return r;
}

TEST_F(DataDirDialogs, MissingFolderIsCreatedAfterTheQuestion)
{
    const QString folder = m_dir.path() + "Kelvara";
    const DialogRun r = runDialog(folder, QMessageBox::Ok);
    EXPECT_FALSE(r.isCancel);
    EXPECT_FALSE(r.stayedOpen);
    EXPECT_EQ(r.box, folder + "\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？");
    EXPECT_TRUE(QDir(folder).exists());
    // The folder was typed without a final slash and one is added on storing; a path that already
    // ends in one, as in the next test, is stored unchanged.
    EXPECT_EQ(gGetDataDir(), folder + "/");
}

TEST_F(DataDirDialogs, ExistingFolderIsTakenWithoutAQuestion)
{
    const DialogRun r = runDialog(m_dir.path(), 0);
    EXPECT_FALSE(r.isCancel);
    EXPECT_EQ(r.box, "");
    EXPECT_EQ(gGetDataDir(), m_dir.path());
}

TEST_F(DataDirDialogs, RefusalsKeepTheDialogOpen)
{
    struct Case
    {
        QString text;
        int answer;
        QString box;
    };
    // The parent of missing exists, so only the Cancel answer keeps it from being created.
    // noParent lacks a and a/b as well, which makes its creation fail even after OK.
    const QString missing = m_dir.path() + "new";
    const QString noParent = m_dir.path() + "a/b/c";
    // Two full-width spaces count as no input, the same as an empty text.
    const Case cases[] = {
        {"　　", QMessageBox::Ok, "データフォルダが入力されていません！"},
        {"", QMessageBox::Ok, "データフォルダが入力されていません！"},
        {missing, QMessageBox::Cancel,
         missing + "\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DialogRun r = runDialog(c.text, c.answer);
        EXPECT_TRUE(r.stayedOpen);
        EXPECT_TRUE(r.isCancel);
        EXPECT_EQ(r.box, c.box);
        EXPECT_EQ(gGetDataDir(), "/before/");
    }
    EXPECT_FALSE(QDir(missing).exists());

    // A folder that cannot be created: the creation message, the dialog stays.
    QString created;
    // Written out instead of using runDialog because two boxes follow one click: first the
    // creation question, then the failure message. Both handlers are armed before cmdOK, in the
    // order the boxes appear.
    DialogRun r;
    gOnNextModal("frmOptionDataDir", [&](QWidget *dlg) {
        dlg->findChild<QLineEdit *>("txtDataDir")->setText(noParent);
        gAnswerNextPlainBox(QMessageBox::Ok);
        gOnNextModal("kvPlainMsgBox", [&](QWidget *box) {
            created = qobject_cast<QMessageBox *>(box)->text();
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        });
        button(dlg, "cmdOK")->click();
        r.stayedOpen = dlg->isVisible();
        button(dlg, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowOptionDataDir());
    EXPECT_TRUE(r.stayedOpen);
    EXPECT_EQ(created, "フォルダの作成に失敗しました。\nパスを確認してください。");
}

TEST_F(DataDirDialogs, CloseBoxAndEscapeCancel)
{
    gOnNextModal("frmOptionDataDir", [](QWidget *dlg) { dlg->close(); });
    EXPECT_TRUE(gShowOptionDataDir());
    gOnNextModal("frmOptionDataDir", [](QWidget *dlg) { gKeyClick(dlg, Qt::Key_Escape); });
    EXPECT_TRUE(gShowOptionDataDir());

    frmOptionDataDir dlg;
    dlg.show();
    QCloseEvent ev;
    QApplication::sendEvent(&dlg, &ev);
    EXPECT_FALSE(ev.isAccepted());   // kept loaded for the launcher
    EXPECT_TRUE(dlg.IsCancel());
    EXPECT_EQ(dlg.windowTitle(), "データフォルダの設定");
}

TEST_F(DataDirDialogs, BrowsePutsTheChosenFolderIntoTheTextBox)
{
    frmOptionDataDir dlg;
    dlg.show();
    auto *edit = dlg.findChild<QLineEdit *>("txtDataDir");
    QString title;
    gOnNextModal("kvBrowseForFolder", [&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        title = fd->windowTitle();
        fd->reject();
    });
    button(&dlg, "cmdDataFolderBrowse")->click();
    EXPECT_EQ(title, "フォルダの選択");
    EXPECT_EQ(edit->text(), QDir::homePath() + "/Kelvara");   // cancelled: unchanged

    QDir(m_dir.path()).mkdir("picked");
    gOnNextModal("kvBrowseForFolder", [&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        fd->setDirectory(m_dir.path() + "picked");
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog *>(fd)->accept();
    });
    button(&dlg, "cmdDataFolderBrowse")->click();
    EXPECT_EQ(edit->text(), m_dir.path() + "picked");
}

TEST(modBrowseFolder, InitialFolderAndCancel)
{
    TestDataDir dir;
    QDir(dir.path()).mkdir("start");
    QString shownDir;
    gOnNextModal("kvBrowseForFolder", [&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        shownDir = fd->directory().absolutePath();
        static_cast<QDialog *>(fd)->accept();
    });
    const QString picked = gBrowseForFolder("フォルダの選択", nullptr, 0, BIF_RETURNONLYFSDIRS, dir.path() + "start");
    // Accepted with nothing chosen by hand: the dialog may show start itself or its parent, so
    // both are allowed, and picked is only required to be an existing folder.
    EXPECT_TRUE(shownDir == dir.path() + "start" || shownDir + "/" == dir.path()) << shownDir.toStdString();
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_TRUE(QFileInfo(picked).isDir());

    gOnNextModal("kvBrowseForFolder", [](QWidget *w) { qobject_cast<QFileDialog *>(w)->reject(); });
    EXPECT_EQ(gBrowseForFolder("フォルダの選択", nullptr, 0, BIF_RETURNONLYFSDIRS, QString()), "");
}

TEST_F(DataDirDialogs, ChangeDialogShowsTheFolderAndReportsTheAnswer)
{
    QString shown;
    gOnNextModal("frmDataDirChange", [&](QWidget *dlg) {
        shown = dlg->findChild<QLabel *>("lblDataDir")->text();
        EXPECT_EQ(dlg->windowTitle(), "データフォルダの変更");
        EXPECT_EQ(button(dlg, "cmdOK")->text(), "OK(&O)");
        button(dlg, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowDataDirChange());
    EXPECT_EQ(shown, "/before/");

    gOnNextModal("frmDataDirChange", [](QWidget *dlg) { button(dlg, "cmdCancel")->click(); });
    // true stands for cancel, whether by the button or the close box; OK above gave false.
    EXPECT_TRUE(gShowDataDirChange());
    gOnNextModal("frmDataDirChange", [](QWidget *dlg) { dlg->close(); });
    EXPECT_TRUE(gShowDataDirChange());
    EXPECT_EQ(gGetDataDir(), "/before/");   // the dialog itself changes nothing
}

} // namespace
