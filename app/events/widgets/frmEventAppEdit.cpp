/*
 * A small modal dialog around one path box. The caller sets the path before showing it and reads
 * Path() and the cancel state afterwards; the dialog itself changes no event. Both the length
 * limit and the file filter come from frmEventApp, so a path entered here obeys the same limit as
 * one typed on the single page.
 */
#include "events/widgets/frmEventAppEdit.h"

#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "events/widgets/frmEventApp.h"

#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEventAppEdit::frmEventAppEdit(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmEventAppEdit"));
    auto *frame = new QGroupBox(QStringLiteral("外部プログラムの選択"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(gNewLabel(frame, QStringLiteral("lblPath"), QStringLiteral("実行パス：")));
    txtPath = new QLineEdit(frame);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setMinimumWidth(360);
    gSelectAllTextOnFocus(txtPath);
    row->addWidget(txtPath, 1);
    QPushButton *browse = gNewButton(frame, QStringLiteral("cmdBrowse"), QStringLiteral("参照(&B)..."));
    connect(browse, &QPushButton::clicked, this, &frmEventAppEdit::cmdBrowse_Click);
    row->addWidget(browse);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(myNewOKButton());
    buttons->addWidget(myNewCancelButton());
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    gSetupDialogFrame(this, QStringLiteral("外部プログラムの選択"));
}

QString frmEventAppEdit::Path() const
{
    return txtPath->text();
}

void frmEventAppEdit::setPath(const QString &v)
{
    txtPath->setText(v);
}

// The base class accepts the dialog, so returning before that call keeps it open with the text
// intact. The length check is skipped for an empty box, which is a valid answer.
void frmEventAppEdit::cmdOK_Click()
{
    if (!txtPath->text().isEmpty()) {
        const QString problem = gCheckTextLength(txtPath->text(), frmEventApp::kMaxPath);
        if (!problem.isEmpty()) {
            gPlainMsgBox(this, problem, QMessageBox::Information);
            txtPath->setFocus();
            return;
        }
    }
    clsModalDialog::cmdOK_Click();
}

void frmEventAppEdit::cmdBrowse_Click()
{
    const QString path = gShowOpenFileDialog(QString(), frmEventApp::kProgramFilter, 2, this);
    // Nothing chosen means an empty result, and the present text stays.
    if (!path.isEmpty())
        txtPath->setText(path);
}
