/*
 * Edits which collection programs the automatic import reads, with their folders, and which
 * sensors take part. The program rows match gAutoImportOption.Programs by index, and each sensor
 * has a list row that carries its ID as hidden data. Ticks and folders stay in the widgets until
 * cmdOK_Click copies them to the options and sensors and saves both. The details dialog is given
 * the folders as they stand in the fields, saved or not.
 */
#include "import/widgets/frmAutoOption.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modScreenUnits.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modBrowseFolder.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "import/clsLinkTms.h"
#include "import/widgets/modImportDialogs.h"
#include "import/modAutoOption.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Stored under TagRole in the rows of sensors without links. Other rows have no tag, which reads
// as an empty string and so does not match.
const QString kDisable = QStringLiteral("DISABLE");
// Qt leaves the roles from Qt::UserRole upward to the application; data stored under them is not
// displayed.
constexpr int TagRole = Qt::UserRole + 1;
constexpr int KeyRole = Qt::UserRole + 2;

// The controls of each collection program, in the order of
// AutoImportOption::Programs.
struct AppSetting
{
    // The object names are plain ASCII and are read as Latin-1, while the caption holds Japanese
    // text and has to be read as UTF-8.
    const char *chk, *lbl, *txt, *cmd, *caption;
};
}

frmAutoOption::frmAutoOption(QWidget *parent, const SensorListWidths &widths)
    : clsModalDialog(parent, false), m_widths(widths)
{
    setObjectName(QStringLiteral("frmAutoOption"));
    // One index i serves this table, m_apps and Programs, and cmdDetail_Click passes m_apps[0] to
    // m_apps[3] on by position. Changing the order here alone would tie a caption to the folder of
    // another program.
    const std::array<AppSetting, 4> settings{{
        {"chkIsCorvaneUse", "lblCorvaneDir", "txtCorvaneDir", "cmdCorvaneBrowse", "Corvaneから取込"},
        {"chkIsHalvixUse", "lblHalvixDir", "txtHalvixDir", "cmdHalvixBrowse", "Halvixから取込"},
        {"chkIsCvn2Use", "lblCvn2Dir", "txtCvn2Dir", "cmdCvn2Browse", "Corvane2から取込"},
        {"chkIsPmrUse", "lblPmrDir", "txtPmrDir", "cmdPmrBrowse", "Pemroseから取込"},
    }};

    auto *fraApps = new QGroupBox(QStringLiteral("外部ソフトのデータフォルダ"), this);
    auto *grid = new QGridLayout(fraApps);
    for (size_t i = 0; i < settings.size(); ++i) {
        const AppSetting &s = settings[i];
        AppRow &row = m_apps[i];
        row.chk = new QCheckBox(QString::fromUtf8(s.caption), fraApps);
        row.chk->setObjectName(QString::fromLatin1(s.chk));
        row.lbl = gNewLabel(fraApps, QString::fromLatin1(s.lbl), QStringLiteral("データフォルダ："));
        row.txt = new QLineEdit(fraApps);
        row.txt->setObjectName(QString::fromLatin1(s.txt));
        gSelectAllTextOnFocus(row.txt);
        row.cmd = gNewButton(fraApps, QString::fromLatin1(s.cmd), QStringLiteral("..."));
        // Each program takes two grid rows: for i = 2 the check box is in row 4 and the label,
        // field and button are in row 5.
        const int r = int(i) * 2;
        grid->addWidget(row.chk, r, 0, 1, 3);
        grid->addWidget(row.lbl, r + 1, 0);
        grid->addWidget(row.txt, r + 1, 1);
        grid->addWidget(row.cmd, r + 1, 2);
        const AutoImportProgram &program = gAutoImportOption.Programs[i];
        row.chk->setChecked(program.Use);
        row.txt->setText(program.Dir);
        // The index is captured by value, so each handler keeps its own row after the loop has
        // moved on.
        connect(row.chk, &QCheckBox::clicked, this, [this, i] { myUseChanged(m_apps[i]); });
        connect(row.cmd, &QPushButton::clicked, this, [this, i] { myBrowse(m_apps[i]); });
    }

    auto *fraSensors = new QGroupBox(QStringLiteral("取込対象"), this);
    auto *sensorsLayout = new QVBoxLayout(fraSensors);
    sensorsLayout->addWidget(
        new QLabel(QStringLiteral("自動取込対象にする「センサー」にチェックを入れてください。"), fraSensors));
    cLView = new QTreeWidget(fraSensors);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    sensorsLayout->addWidget(cLView);
    auto *lblGrey = new QLabel(
        QStringLiteral("グレー表示のセンサーは接続情報が設定されていないため、自動取込対象に選択できません。"), fraSensors);
    lblGrey->setWordWrap(true);
    sensorsLayout->addWidget(lblGrey);
    cmdDetail = gNewButton(fraSensors, QStringLiteral("cmdDetail"), QStringLiteral("詳細(&D)..."));
    sensorsLayout->addLayout(gNewButtonRow({cmdDetail}));

    cmdOK = myNewOKButton(QStringLiteral("設定(&O)..."));
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraApps);
    layout->addWidget(fraSensors);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, cmdHelp}));

    connect(cmdDetail, &QPushButton::clicked, this, &frmAutoOption::cmdDetail_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoOption::cmdHelp_Click);
    // itemChanged is sent for a change in any column, but only column 0 has a check box.
    connect(cLView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0)
            cLView_ItemCheck(item);
    });
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, [this] { cLView_DblClick(); });

    mySetSensorList();
    // setChecked does not send clicked, so the enabled state that fits the loaded options has to
    // be set here once.
    for (const AppRow &row : m_apps)
        myUseChanged(row);
    gSetupDialogFrame(this, QStringLiteral("自動取込設定"));
}

void frmAutoOption::mySetSensorList()
{
    // Without the blocker, ticking rows while the list is filled would run cLView_ItemCheck and
    // select them one after another.
    const QSignalBlocker block(cLView);
    cLView->clear();
    cLView->setHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("センサタイプ"), QStringLiteral("名前")});
    const double dpi = logicalDpiX();
    cLView->setColumnWidth(0, gTwipsToPixels(m_widths.FolderName + 200, dpi));
    cLView->setColumnWidth(1, gTwipsToPixels(m_widths.SensorType, dpi));
    cLView->setColumnWidth(2, gTwipsToPixels(m_widths.SensorName, dpi));
    const QBrush grey(QColor(128, 128, 128));
    for (const clsSensor *sensor : gSensors) {
        // A sensor whose folder is not found is still listed, with an empty folder name.
        const clsFolder *folder = gFolders.Item(sensor->FolderID());
        auto *item = new QTreeWidgetItem(cLView, {folder ? folder->Name() : QString(), sensor->SensorTypeName(), sensor->Name()});
        // The row keeps the ID and not a pointer; cmdOK_Click and the details dialog look the
        // sensor up by it.
        item->setData(0, KeyRole, sensor->SensorID());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const clsLinkTms *links = sensor->LinkTms();
        if (links && links->Count() > 0) {
            item->setCheckState(0, sensor->IsAutoImport() ? Qt::Checked : Qt::Unchecked);
        } else {
            // A sensor without links is shown unticked whatever its IsAutoImport says, and OK then
            // stores it as not imported.
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, TagRole, kDisable);
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, grey);
        }
    }
}

void frmAutoOption::myUseChanged(const AppRow &row)
{
    // Only the controls are disabled; the folder text stays and is there again when the program is
    // ticked.
    const bool on = row.chk->isChecked();
    row.lbl->setEnabled(on);
    row.txt->setEnabled(on);
    row.cmd->setEnabled(on);
}

void frmAutoOption::myBrowse(const AppRow &row)
{
    const QString folder = gBrowseForFolder(QStringLiteral("フォルダの選択"), this, 0, BIF_RETURNONLYFSDIRS, QString());
    // An empty result leaves the field as it was.
    if (!folder.isEmpty())
        row.txt->setText(gAddTrailingBackslash(folder));
}

void frmAutoOption::cLView_ItemCheck(QTreeWidgetItem *item)
{
    if (item->checkState(0) != Qt::Checked)
        return;
    // A grey row can still be clicked, so its tick is taken back here. The blocker keeps this
    // change from sending itemChanged again.
    if (item->data(0, TagRole).toString() == kDisable) {
        const QSignalBlocker block(cLView);
        item->setCheckState(0, Qt::Unchecked);
        return;
    }
    // Ticking a sensor also selects it, so the details button then works on that row.
    cLView->setCurrentItem(item);
    item->setSelected(true);
}

void frmAutoOption::cLView_DblClick()
{
    if (gListViewHitTest(cLView).isValid())
        cmdDetail_Click();
}

QString frmAutoOption::myDetailFolder(const AppRow &row) const
{
    // An empty string tells the details dialog that the program is not used. For a ticked program
    // the folder is taken from the field, so an edit counts before it is saved.
    return row.chk->isChecked() ? gAddTrailingBackslash(row.txt->text()) : QString();
}

void frmAutoOption::cmdDetail_Click()
{
    const QList<QTreeWidgetItem *> selected = cLView->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    // Goes by the tick in the list, not by the flag stored in the sensor, so a sensor ticked just
    // now can be opened before OK.
    if (item->checkState(0) != Qt::Checked) {
        gPlainMsgBox(this, QStringLiteral("自動取込対象として設定せれたセンサのみ詳細を表示できます。"),
                     QMessageBox::Information);
        return;
    }
    gShowAutoDetail(this, item->data(0, KeyRole).toString(), myDetailFolder(m_apps[0]), myDetailFolder(m_apps[1]),
                    myDetailFolder(m_apps[2]), myDetailFolder(m_apps[3]));
}

void frmAutoOption::cmdOK_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t i = 0; i < m_apps.size(); ++i) {
        AutoImportProgram &program = gAutoImportOption.Programs[i];
        program.Use = m_apps[i].chk->isChecked();
        // The folder is taken over only for a ticked program; an unticked one keeps the folder it
        // had in the options, even if the field was changed.
        if (program.Use)
            program.Dir = gAddTrailingBackslash(m_apps[i].txt->text());
    }
    clsSaveReport saved;
    // The result of each write is gathered with its file name and reported once at the end, so a
    // failed file does not stop the rest from being saved.
    saved.Check(gWriteAutoOption(), gIniFile.FileName());
    for (int i = 0; i < cLView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = cLView->topLevelItem(i);
        // A row whose sensor is no longer found is skipped. Each other row is saved, whether its
        // tick was changed or not.
        if (clsSensor *sensor = gSensors.Item(item->data(0, KeyRole).toString())) {
            sensor->setIsAutoImport(item->checkState(0) == Qt::Checked);
            saved.Check(sensor->SaveSensorParameter(), sensor->DataDir() + QStringLiteral("sensor.ini"));
        }
    }
    // Restored before the report, which may show a message that should not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // The dialog stays open with the edits while a file did not take them.
    if (!saved.Report(this))
        return;
    clsModalDialog::cmdOK_Click();
}

void frmAutoOption::cmdHelp_Click()
{
    gShowHelpTopic(1090200);
}
