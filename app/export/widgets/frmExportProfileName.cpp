/*
 * Builds a modal dialog with one text box and checks the typed name before OK may close it.
 * InitDialog hands over the profile list and the starting text, so it belongs before the dialog is
 * shown. cmdOK_Click tests the text against that list, and the caller then takes the accepted text
 * through Name.
 */
#include "export/widgets/frmExportProfileName.h"

#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "export/widgets/clsExportProfiles.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmExportProfileName::frmExportProfileName(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmExportProfileName"));
    Frame1 = new QGroupBox(QStringLiteral("設定名称"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = gNewLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("設定名称："));
    txtName = new QLineEdit(Frame1);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMinimumWidth(240);
    gSelectAllTextOnFocus(txtName);
    auto *row = new QHBoxLayout(Frame1);
    row->addWidget(Label1);
    row->addWidget(txtName, 1);

    QPushButton *ok = myNewOKButton();
    QPushButton *cancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(gNewButtonRow({ok, cancel}));
    gSetupDialogFrame(this, QStringLiteral("設定名称の新規作成"));
}

void frmExportProfileName::InitDialog(clsExportProfiles *profiles, const QString &currentName)
{
    // Kept for the duplicate test on OK and not deleted here; with a null pointer that test
    // against the list is skipped.
    m_profiles = profiles;
    setWindowTitle(currentName.isEmpty() ? QStringLiteral("設定名称の新規作成") : QStringLiteral("設定名称の変更"));
    txtName->setText(currentName);
}

QString frmExportProfileName::Name() const
{
    return txtName->text();
}

void frmExportProfileName::cmdOK_Click()
{
    const QString name = txtName->text();
    QString msg;
    // The first test that matches decides the message. A "." or ".." that gets past gCheckFileName
    // borrows the message it gives for "/".
    if (gIsBlankText(name))
        msg = QStringLiteral("ファイル名が入力されていません！");
    else if (!gCheckFileName(name).isEmpty())
        msg = gCheckFileName(name);
    else if (name == QLatin1String(".") || name == QLatin1String(".."))
        msg = gCheckFileName(QStringLiteral("/"));
    else if ((m_profiles && m_profiles->NameExists(name)) || name == QLatin1String(clsExportProfiles::LastProfileFileName))
        msg = QStringLiteral("設定名リストに、同じ名前が存在しています。");
    // After a failed test the dialog stays open with the focus back in the text box; the base
    // class handles OK when no message was set.
    if (!msg.isEmpty()) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        txtName->setFocus();
        return;
    }
    clsModalDialog::cmdOK_Click();
}
