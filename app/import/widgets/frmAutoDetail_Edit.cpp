/*
 * Lets the user type one date and time and hands it back as a QDateTime. The text of the field is
 * the only state: the caller sets it, runs the dialog and, unless it was cancelled, reads the
 * value, which is parsed from the text on each call.
 */
#include "import/widgets/frmAutoDetail_Edit.h"

#include "core/modDateText.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAutoDetail_Edit::frmAutoDetail_Edit(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmAutoDetail_Edit"));
    auto *frame = new QGroupBox(QStringLiteral("最終取込ポイント"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    txtDateTime = new QLineEdit(QStringLiteral("2008/01/01 00:00"), frame);
    txtDateTime->setObjectName(QStringLiteral("txtDateTime"));
    gSelectAllTextOnFocus(txtDateTime);
    // Allows just the characters of the date format. It does not check their order, so "12:/" can
    // still be typed and is left to the check at OK.
    gSetTypedCharFilter(txtDateTime, QStringLiteral("0123456789/: "));
    frameLayout->addWidget(txtDateTime);
    frameLayout->addWidget(new QLabel(QStringLiteral("日付は「例：2008/02/14 10:00」の書式で入力してください。"), frame));

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));
    gSetupDialogFrame(this, QStringLiteral("最終取込ポイントの編集"));
}

QDateTime frmAutoDetail_Edit::LastImportDateTime() const
{
    const std::optional<QDateTime> value = gTextToDateTime(txtDateTime->text());
    return value ? *value : gZeroDate();
}

void frmAutoDetail_Edit::setLastImportDateTime(const QDateTime &value)
{
    txtDateTime->setText(gIsZeroDate(value) ? QString() : gFormatDateTime(value, QStringLiteral("yyyy/mm/dd hh:nn")));
}

void frmAutoDetail_Edit::cmdOK_Click()
{
    const QString text = txtDateTime->text();
    // An empty field skips the check because it means no point. With a bad date the dialog stays
    // open and the field gets the focus back.
    if (!text.isEmpty()) {
        const QString problem = gCheckDateText(text);
        if (!problem.isEmpty()) {
            gPlainMsgBox(this, problem, QMessageBox::Warning);
            txtDateTime->setFocus();
            return;
        }
    }
    clsModalDialog::cmdOK_Click();
}
