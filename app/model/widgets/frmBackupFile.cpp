/*
 * Lists the registered sensors with their backup file counts and opens the detail window for the
 * selected one. The sensor's ID, stored in column 0 of its row, links the parts: it restores the
 * selection after a refill and goes to the detail window through the global gDlgArgs. Counting
 * uses the detail window's own file search, so the number here and the list there follow the same
 * naming rule.
 */
#include "model/widgets/frmBackupFile.h"

#include "core/KvError.h"
#include "core/clsDlgArgs.h"
#include "core/modGlobals.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/widgets/frmBackupFileDetail.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Width in twips of the backup count column, which is not taken from the caller's widths.
constexpr int kCountColumnTwips = 2000;

} // namespace

frmBackupFile::frmBackupFile(QWidget *parent, const SensorListWidths &widths) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackupFile"));
    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("センサ名"), QStringLiteral("センサタイプ"),
                             QStringLiteral("バックアップファイル")});
    cLView->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // The header labels above set the number of columns; a width given to a column that does not
    // exist yet would be ignored.
    mySetColumnWidths(widths);

    cmdDetail = gNewButton(this, QStringLiteral("cmdDetail"), QStringLiteral("バックアップファイルの操作(&B)..."));
    cmdClose = gNewButton(this, QStringLiteral("cmdClose"), QStringLiteral("閉じる(&X)"));
    cmdClose->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDetail);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cLView);
    layout->addLayout(buttons);

    connect(cmdDetail, &QPushButton::clicked, this, &frmBackupFile::cmdDetail_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // A double click on a row opens it (the click selects the row first).
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { cmdDetail_Click(); });

    gSetupDialogFrame(this, QStringLiteral("バックアップファイルの管理"));
    myFillList();
}

void frmBackupFile::mySetColumnWidths(const SensorListWidths &widths)
{
    const qint32 twips[] = {widths.FolderName, widths.SensorName, widths.SensorType, kCountColumnTwips};
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        const int px = gTwipsToPixels(twips[c], logicalDpiX());
        cLView->setColumnWidth(c, px);
        total += px;
    }
    // The list asks for its columns plus 24 pixels, but for no more than 1000: columns of 500
    // pixels in total give 524, while 1100 give 1000 and the list scrolls sideways.
    cLView->setMinimumWidth(qMin(total + 24, 1000));
}

// The exception is caught per sensor, so one unreadable folder shows 0 and the remaining rows are
// still filled.
qint32 frmBackupFile::myGetBackupFileNums(const clsSensor &objSensor) const
{
    try {
        return qint32(frmBackupFileDetail::BackupFileNames(objSensor.DataDir()).size());
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("frmBackupFile.myGetBackupFileNums()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("SensorID=") + objSensor.SensorID() + QStringLiteral(":") + objSensor.Name());
        return 0;
    }
}

void frmBackupFile::myFillList()
{
    // The ID has to be copied before clear(), which deletes the items and leaves the pointers in
    // this list dangling.
    const QList<QTreeWidgetItem *> was = cLView->selectedItems();
    const QString remembered = was.isEmpty() ? QString() : was.first()->data(0, Qt::UserRole).toString();
    cLView->clear();
    const QIcon icon = gMainImage(gMainImageKey(3));
    QTreeWidgetItem *again = nullptr;
    for (const clsSensor *sensor : gSensors) {
        // A sensor of no listed folder shows an empty folder name.
        const clsFolder *folder = gFolders.Item(sensor->FolderID());
        auto *item = new QTreeWidgetItem(cLView, {folder ? folder->Name() : QString(), sensor->Name(), sensor->SensorTypeName(),
                                                  QString::number(myGetBackupFileNums(*sensor))});
        item->setIcon(0, icon);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, sensor->SensorID());
        // The remembered ID is empty on the first fill; the test keeps it from matching a sensor
        // whose own ID is empty.
        if (!remembered.isEmpty() && sensor->SensorID() == remembered)
            again = item;
    }
    if (again) {
        // The last row first, then this one: it comes into view near the top.
        cLView->scrollToItem(cLView->topLevelItem(cLView->topLevelItemCount() - 1));
        cLView->scrollToItem(again);
        cLView->setCurrentItem(again);
    } else if (cLView->topLevelItemCount() > 0) {
        // Without a remembered sensor, or when it is no longer registered, the first row is
        // selected, so the detail button has a row to work on.
        cLView->scrollToItem(cLView->topLevelItem(0));
        cLView->setCurrentItem(cLView->topLevelItem(0));
    }
}

void frmBackupFile::cmdDetail_Click()
{
    const QList<QTreeWidgetItem *> selected = cLView->selectedItems();
    if (selected.isEmpty())
        return;
    // The detail window reads Arg1 in its constructor, so the ID must be set before the window is
    // made.
    gDlgArgs.Arg1 = selected.first()->data(0, Qt::UserRole).toString();
    {
        frmBackupFileDetail detail(this);
        detail.exec();
    }
    // Files may have been deleted in the detail window, so the counts are read from disk again.
    // The block above has destroyed that window by then.
    myFillList();
}
