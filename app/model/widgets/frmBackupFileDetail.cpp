/*
 * Shows the backup files of one sensor and copies or deletes the selected one. The sensor comes
 * from gDlgArgs.Arg1, which the caller sets before constructing the window. Rows carry their full
 * path, and both commands fetch it through mySelectedPath(). Failures travel as exceptions: the
 * commands turn them into a message box, while filling the list writes a debug line and leaves the
 * buttons disabled if no row was added.
 */
#include "model/widgets/frmBackupFileDetail.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/clsDlgArgs.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "model/clsSensors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kListWidthTwips = 5000;

} // namespace

frmBackupFileDetail::frmBackupFileDetail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackupFileDetail"));
    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setHeaderLabels({QStringLiteral("ファイル名")});
    cLView->setFixedWidth(gTwipsToPixels(kListWidthTwips, logicalDpiX()));
    // The column is 100 twips narrower than the list that holds it.
    cLView->setColumnWidth(0, gTwipsToPixels(kListWidthTwips - 100, logicalDpiX()));

    cmdSaveAs = gNewButton(this, QStringLiteral("cmdSaveAs"), QStringLiteral("名前を付けて保存(&A)"));
    cmdDel = gNewButton(this, QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"));
    cmdClose = gNewButton(this, QStringLiteral("cmdClose"), QStringLiteral("閉じる(&X)"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdSaveAs);
    buttons->addWidget(cmdDel);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(cLView);
    layout->addLayout(buttons);
    setTabOrder(cmdSaveAs, cmdDel);
    setTabOrder(cmdDel, cmdClose);
    setTabOrder(cmdClose, cLView);

    connect(cmdSaveAs, &QPushButton::clicked, this, &frmBackupFileDetail::cmdSaveAs_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmBackupFileDetail::cmdDel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);   // Esc closes too

    // An unknown ID leaves m_sensor null. The window still opens, with no name in its title, an
    // empty list, and the save and delete buttons disabled by myRefreshLView().
    m_sensor = gSensors.Item(gDlgArgs.Arg1);
    gSetupDialogFrame(this, (m_sensor ? m_sensor->NameWithType() : QString()) + QStringLiteral(" のバックアップファイル"));
    myRefreshLView();
    cmdSaveAs->setFocus();
}

// The minimum of 11 is the 7 characters of "backup-" plus the 4 of ".csv", so "backup-.csv" just
// passes. The comparison is case-sensitive: "Backup-1.csv" is not accepted.
bool frmBackupFileDetail::IsBackupFileName(const QString &name)
{
    return name.size() >= 11 && name.startsWith(QLatin1String("backup-")) && name.endsWith(QLatin1String(".csv"));
}

// A missing folder throws, whereas a folder without backups gives an empty list; callers must be
// ready to catch.
QStringList frmBackupFileDetail::BackupFileNames(const QString &folder)
{
    const QDir dir(folder);
    // The empty name needs its own test, because QDir takes an empty path as the current folder,
    // which does exist.
    if (folder.isEmpty() || !dir.exists())
        throw KvError(KvMsg::PathNotFound());
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (IsBackupFileName(name))
            names.append(name);
    // Plain character order, independent of the locale: "backup-10.csv" comes before
    // "backup-9.csv".
    std::sort(names.begin(), names.end());
    return names;
}

// Runs at construction and after a deletion. The throw for a missing sensor lands in the catch
// below, so it is handled like an unreadable folder.
void frmBackupFileDetail::myRefreshLView()
{
    cLView->clear();
    try {
        if (!m_sensor)
            throw KvError(QStringLiteral("センサが見つかりません。"));
        const QString folder = m_sensor->DataDir();
        const QIcon icon = gMainImage(gMainImageKey(3));
        for (const QString &name : BackupFileNames(folder)) {
            auto *item = new QTreeWidgetItem(cLView, {name});
            item->setIcon(0, icon);
            // The path is joined without a separator, so it relies on DataDir() ending in one.
            item->setData(0, Qt::UserRole, folder + name);
        }
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("frmBackupFileDetail.myRefreshLView()Err=") + gErrorDescription(e));
    }
    // Tests the list rather than the exception, so a failure and a folder without backups end
    // alike. Otherwise the first row becomes current, also after a deletion further down.
    if (cLView->topLevelItemCount() == 0) {
        cmdSaveAs->setEnabled(false);
        cmdDel->setEnabled(false);
    } else {
        cLView->setCurrentItem(cLView->topLevelItem(0));
    }
}

// Throws instead of returning an empty path, so that neither command goes on without a file; both
// call it inside their try block.
QString frmBackupFileDetail::mySelectedPath() const
{
    const QList<QTreeWidgetItem *> selected = cLView->selectedItems();
    if (selected.isEmpty())
        throw KvError(QStringLiteral("ファイルが選択されていません。"));
    return selected.first()->data(0, Qt::UserRole).toString();
}

// Copies the selected file under a name the user picks. The comparison uses canonical paths, so
// another spelling of the same path or a link to the file is recognised too. A target that does
// not exist yet has an empty canonical path and so differs from that of an existing source.
void frmBackupFileDetail::cmdSaveAs_Click()
{
    try {
        const QString source = mySelectedPath();
        const QString target = gShowSaveFileDialog(QFileInfo(source).fileName(),
                                                   QStringLiteral("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv"), 2, this);
        if (target.isEmpty())
            return;
        // Overwriting the backup file with itself would leave no copy at all.
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
            throw KvError(QStringLiteral("保存先が元のバックアップファイルと同じです。"));
        // The backup is read in full before the replacement of the target begins.
        const QByteArray bytes = gReadFileBytes(source);
        clsAtomicFile file(target);
        if (!file.Replace(bytes))
            throw KvError(file.ErrorString());
        gPlainMsgBox(this, QStringLiteral("ファイルに保存しました。"), QMessageBox::Information);
    } catch (const std::exception &e) {
        gPlainMsgBox(this, QStringLiteral("ファイルの保存に失敗しました。") + kCrLf + gErrorDescription(e), QMessageBox::Information);
    }
}

// The question comes before the selection is looked up, so a missing selection is reported only
// after the user has agreed.
void frmBackupFileDetail::cmdDel_Click()
{
    try {
        const QMessageBox::StandardButton answer = gPlainMsgBox(
            this, QStringLiteral("選択されたバックアップファイルを削除します。") + kCrLf + QStringLiteral("よろしいですか？"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
        const QString path = mySelectedPath();
        QFile file(path);
        // A read-only backup file is deleted too.
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.remove())
            throw KvError(file.errorString());
        // Reading the folder again drops the deleted file from the list and disables both commands
        // when it was the last one.
        myRefreshLView();
    } catch (const std::exception &e) {
        gPlainMsgBox(this, QStringLiteral("ファイルの削除に失敗しました。") + kCrLf + gErrorDescription(e), QMessageBox::Information);
    }
}
