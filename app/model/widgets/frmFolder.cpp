/*
 * Names a folder and keeps the folder list in step with how the dialog ends. The constructor
 * finishes with myLoad, which picks the list and looks up the folder or adds an unnamed one. OK
 * renames it in memory, writes the list and closes only when the write succeeded. m_isNew and
 * m_saved together tell Cancel whether an added folder must be taken out again.
 */
#include "model/widgets/frmFolder.h"

#include "core/clsDlgArgs.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "model/clsFolders.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmFolder::frmFolder(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmFolder"));

    Frame1 = new QGroupBox(QStringLiteral("フォルダ名"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtName = new QLineEdit(Frame1);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMinimumWidth(260);
    gSelectAllTextOnFocus(txtName);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(txtName);

    cmdOK = new QPushButton(QStringLiteral("設定(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, a focused Cancel or Help button does not become the default button, so
    // Enter keeps meaning OK.
    cmdCancel->setAutoDefault(false);
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmFolder::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFolder::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmFolder::cmdHelp_Click);

    gSetupDialogFrame(this, QStringLiteral("フォルダのプロパティ"));
    // Must come last, since myLoad fills txtName and enables or disables cmdOK.
    myLoad(gDlgArgs.Arg1, gDlgArgs.Arg2);
}

void frmFolder::myLoad(const QString &strFolderID, const QString &strList)
{
    // Both candidates are global lists; the dialog only points to one and does not own it.
    m_folders = strList == QLatin1String("SENSOR") ? &gFolders : &gCustomGraphFolders;
    m_isNew = strFolderID.isEmpty();
    // A new folder, with its new ID and no name, is in the list at once.
    m_folder = m_isNew ? m_folders->Add(QString()) : m_folders->Item(strFolderID);
    txtName->setText(m_folder ? m_folder->Name() : QString());
    cmdOK->setEnabled(m_folder != nullptr);
}

QString frmFolder::FolderID() const
{
    return m_folder ? m_folder->FolderID() : QString();
}

void frmFolder::cmdOK_Click()
{
    if (!m_folder)
        return;
    const QString name = txtName->text();
    if (name.isEmpty()) {
        gPlainMsgBox(this, QStringLiteral("フォルダ名が入力されていません。"), QMessageBox::Warning);
        return;
    }
    // The name goes into the folder first because SaveFolderList is called on the list that holds
    // it.
    m_folder->setName(name);
    clsSaveReport saved;
    // The dialog stays open with the name while the list cannot be written.
    if (!saved.Check(m_folders->SaveFolderList(), m_folders->FilePath())) {
        saved.Report(this);
        return;
    }
    if (m_isNew) {
        const QString line = QStringLiteral("フォルダ『") + name + QStringLiteral("』が追加されました。");
        gLogNormal.Add(0, line);
        gLogDebug.Add(0, line);
        saved.SaveLogs();
        saved.Report(this);
    }
    // Set only after a successful write. Until then, also after a failed OK, cmdCancel_Click still
    // removes a new folder.
    m_saved = true;
    clsModalDialog::cmdOK_Click();
}

void frmFolder::cmdCancel_Click()
{
    // A new folder lives in the list only while the dialog is open.
    if (m_isNew && !m_saved && m_folder) {
        // The ID is read from the folder before it leaves the list. Clearing m_folder then makes
        // FolderID() return "" and keeps a second Cancel from removing anything.
        m_folders->Remove(m_folder->FolderID());
        m_folder = nullptr;
    }
    clsModalDialog::cmdCancel_Click();
}

void frmFolder::cmdHelp_Click()
{
    gShowHelpTopic(m_isNew ? 1030100 : 1030200);
}
