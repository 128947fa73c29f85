/*
 * Drives the backup list window and its detail window against real files in a data directory, and
 * compares rows, buttons, messages and the debug log with expected values. The fixture fills the
 * global sensor and folder lists and gives one sensor some files. The detail window learns its
 * sensor from gDlgArgs.Arg1, so that is set before the window is built. A modal window blocks the
 * click that opens it, so a test arms its driver or answer first, and that code runs inside the
 * click. TearDown empties the globals, which outlive a test.
 */
#include "model/widgets/frmBackupFile.h"
#include "model/widgets/frmBackupFileDetail.h"

#include "DataDirTest.h"
#include "ModalDriver.h"
#include "clsSensorTest.h"
#include "core/clsDlgArgs.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class BackupFileTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        clsSensorTest::Register();
        gFolders.Add("DIR0001")->setName("現場A");
        addSensor("AY0001", "DIR0001", "傾斜1");
        addSensor("AY0002", "DIR0001", "傾斜2");
        addSensor("AY0003", "DIR0077", "所属なし");   // a folder ID of no folder
        // Three of these six names count as backups. Matching is case-sensitive, so "Backup-" and
        // ".CSV" drop out, and "other.csv" lacks the prefix. The middle part is free, as
        // "backup-notes.csv" shows.
        for (const char *name : {"backup-2024年01月-01.csv", "backup-2023年12月-01.csv", "backup-notes.csv",
                                 "Backup-2024年02月-01.csv", "backup-2024年03月-01.CSV", "other.csv"})
            dir.write(QStringLiteral("AY0001/") + QString::fromUtf8(name), "2024/01/01 00:00,1\r\n");
        // A directory whose name fits the pattern must not be counted as a file.
        QDir().mkpath(dir.file("AY0001/backup-folder.csv"));
        // Drops whatever the setup logged, so that a test can compare the whole log.
        gLogDebug.Clear();
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        // Indexes start at 1, so removing item 1 until none is left empties the list. The sensors
        // go while their type is still registered.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
        clsSensorTest::Unregister();
        gDlgArgs = clsDlgArgs();
        DataDirTest::TearDown();
    }
    static void addSensor(const char *id, const char *folder, const char *name)
    {
        clsSensor *s = gSensors.Add(99, folder, id);
        // A failure here leaves only this helper; SetUp goes on with the next sensor.
        ASSERT_NE(s, nullptr);
        s->setName(name);
    }
    // Joins the cells of a row with "|", so an empty cell still shows: a sensor without a known
    // folder gives "|所属なし|テスト計|0".
    static QStringList rows(QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells.append(list->topLevelItem(i)->text(c));
            out.append(cells.join("|"));
        }
        return out;
    }
    // The caller owns the window. It is shown without blocking, so the test can inspect it
    // directly.
    std::unique_ptr<frmBackupFileDetail> detail(const char *id)
    {
        gDlgArgs.Arg1 = id;
        auto d = std::make_unique<frmBackupFileDetail>();
        d->show();
        return d;
    }
};

TEST_F(BackupFileTest, SensorListCountsBackupFilesOfEachSensor)
{
    // A missing directory counts as 0 and is logged with its sensor. AY0003 has no backups either,
    // yet stays out of the log.
    QDir(dir.file("AY0002")).removeRecursively();
    frmBackupFile win;
    EXPECT_EQ(win.windowTitle(), "バックアップファイルの管理");
    EXPECT_FALSE(win.IsCancel());
    auto *list = win.findChild<QTreeWidget *>("cLView");
    EXPECT_EQ(rows(list), (QStringList{"現場A|傾斜1|テスト計|3", "現場A|傾斜2|テスト計|0", "|所属なし|テスト計|0"}));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(debugLines(), (QStringList{"frmBackupFile.myGetBackupFileNums()Err=パスが見つかりません。",
                                         "SensorID=AY0002:傾斜2"}));
}

TEST_F(BackupFileTest, DetailListsTheFilesInNameOrder)
{
    auto d = detail("AY0001");
    EXPECT_EQ(d->windowTitle(), "（テスト計）傾斜1 のバックアップファイル");
    auto *list = d->findChild<QTreeWidget *>("cLView");
    // The setup wrote the 2024 file first, so this order comes from sorting: "2023" before "2024",
    // and digits before the "n" of "notes".
    EXPECT_EQ(rows(list), (QStringList{"backup-2023年12月-01.csv", "backup-2024年01月-01.csv", "backup-notes.csv"}));
    EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(), dir.file("AY0001/backup-2023年12月-01.csv"));
    EXPECT_TRUE(d->findChild<QPushButton *>("cmdDel")->isEnabled());

    auto empty = detail("AY0002");
    EXPECT_EQ(empty->findChild<QTreeWidget *>("cLView")->topLevelItemCount(), 0);
    EXPECT_FALSE(empty->findChild<QPushButton *>("cmdSaveAs")->isEnabled());
    EXPECT_FALSE(empty->findChild<QPushButton *>("cmdDel")->isEnabled());
    EXPECT_TRUE(debugLines().isEmpty());

    // An empty directory left the log empty above; a missing one must add an error line.
    QDir(dir.file("AY0002")).removeRecursively();
    auto missing = detail("AY0002");
    EXPECT_EQ(debugLines(), QStringList{"frmBackupFileDetail.myRefreshLView()Err=パスが見つかりません。"});
}

TEST_F(BackupFileTest, DeletingAskesFirstAndTheCountFollowsAfterTheDetailCloses)
{
    const QString file = dir.file("AY0001/backup-2023年12月-01.csv");
    // Windows refuses to delete a read-only file, so the window has to get past that attribute for
    // the deletion below to succeed.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    frmBackupFile win;
    auto *list = win.findChild<QTreeWidget *>("cLView");
    list->setCurrentItem(list->topLevelItem(0));
    QString question;
    // Runs while the click on cmdDetail is still waiting, so the locals captured by reference are
    // alive. Answering No keeps all 3 rows, and Yes leaves 2.
    gOnNextModal("frmBackupFileDetail", [&](QWidget *w) {
        auto *files = w->findChild<QTreeWidget *>("cLView");
        auto *del = w->findChild<QPushButton *>("cmdDel");
        gAnswerNextPlainBox(QMessageBox::No, &question);
        del->click();
        EXPECT_EQ(files->topLevelItemCount(), 3);
        gAnswerNextPlainBox(QMessageBox::Yes);
        del->click();
        EXPECT_EQ(files->topLevelItemCount(), 2);
        EXPECT_EQ(rows(list).at(0), "現場A|傾斜1|テスト計|3");   // not yet
        w->findChild<QPushButton *>("cmdClose")->click();
    });
    win.findChild<QPushButton *>("cmdDetail")->click();
    EXPECT_EQ(question, "選択されたバックアップファイルを削除します。\nよろしいですか？");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(rows(list).at(0), "現場A|傾斜1|テスト計|2");

    // The sensor selected before is selected again after the detail window.
    list->setCurrentItem(list->topLevelItem(2));
    gOnNextModal("frmBackupFileDetail", [](QWidget *w) { gKeyClick(w, Qt::Key_Escape); });
    win.findChild<QPushButton *>("cmdDetail")->click();
    EXPECT_EQ(gDlgArgs.Arg1, "AY0003");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
}

TEST_F(BackupFileTest, SaveAsCopiesTheFileButNeverOntoItself)
{
    const QString source = dir.file("AY0001/backup-2024年01月-01.csv");
    auto d = detail("AY0001");
    // Row 1 is the January 2024 file, because the December 2023 file sorts before it.
    d->findChild<QTreeWidget *>("cLView")->setCurrentItem(d->findChild<QTreeWidget *>("cLView")->topLevelItem(1));
    auto *saveAs = d->findChild<QPushButton *>("cmdSaveAs");
    // Arms the next save dialog. An empty path cancels it after the proposed name and filter are
    // read; the two pointers are copied into the driver and must stay valid until the dialog has
    // run.
    auto chooseFile = [](const QString &path, QString *proposed = nullptr, QString *filter = nullptr) {
        gOnNextModal("dlgSaveFile", [=](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            if (proposed)
                *proposed = fd->selectedFiles().value(0);
            if (filter)
                *filter = fd->selectedNameFilter();
            if (path.isEmpty()) {
                fd->reject();
                return;
            }
            // Armed before the path is entered, because the overwrite question opens while the
            // file dialog is still handling the choice.
            if (QFile::exists(path))   // the dialog asks before it overwrites
                gOnNextModal(QString(), [](QWidget *box) {
                    if (auto *ask = qobject_cast<QMessageBox *>(box))
                        ask->button(QMessageBox::Yes)->click();
                });
            gChooseInFileDialog(fd, path);
        });
    };

    QString proposed, filter;
    chooseFile(QString(), &proposed, &filter);
    saveAs->click();
    EXPECT_TRUE(proposed.endsWith("/backup-2024年01月-01.csv")) << proposed.toStdString();
    EXPECT_EQ(filter, "CSVテキストファイル (*.csv)");

    const QString target = dir.file("copy.csv");
    // The target already holds other text, so the copy has to replace it and not fail because the
    // file exists.
    dir.write("copy.csv", "old");
    QString message;
    chooseFile(target);
    gAnswerNextPlainBox(QMessageBox::Ok, &message);
    saveAs->click();
    EXPECT_EQ(message, "ファイルに保存しました。");
    EXPECT_EQ(dir.read("copy.csv"), "2024/01/01 00:00,1\r\n");

    message.clear();
    // The source is chosen as its own target and the overwrite is confirmed. Removing the target
    // before copying would destroy the backup, so the save must fail and leave the content
    // unchanged.
    chooseFile(source);
    gAnswerNextPlainBox(QMessageBox::Ok, &message);
    saveAs->click();
    EXPECT_TRUE(message.startsWith("ファイルの保存に失敗しました。\n")) << message.toStdString();
    EXPECT_EQ(dir.read("AY0001/backup-2024年01月-01.csv"), "2024/01/01 00:00,1\r\n");

}

} // namespace
