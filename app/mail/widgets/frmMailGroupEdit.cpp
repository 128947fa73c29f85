/*
 * Builds the form for one recipient and lets OK through only when its input passes the checks. The
 * caller picks the caption with InitDialog, fills the fields, and reads them back after OK. An
 * empty name or a rejected address stops OK, while an objection to the account part only asks.
 * Once all checks have passed, the address field itself is rewritten, so it has to be read after
 * OK and not before.
 */
#include "mail/widgets/frmMailGroupEdit.h"

#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMailGroupEdit::frmMailGroupEdit(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmMailGroupEdit"));
    auto *frame = new QGroupBox(QStringLiteral("通報先メールアドレス"), this);
    auto *grid = new QGridLayout(frame);
    txtName = new QLineEdit(frame);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtMailAddress = new QLineEdit(frame);
    txtMailAddress->setObjectName(QStringLiteral("txtMailAddress"));
    txtMailAddress->setMinimumWidth(280);
    gSelectAllTextOnFocus(txtName);
    gSelectAllTextOnFocus(txtMailAddress);
    cmbHeaderType = new QComboBox(frame);
    cmbHeaderType->setObjectName(QStringLiteral("cmbHeaderType"));
    cmbHeaderType->addItems({QStringLiteral("TO"), QStringLiteral("CC"), QStringLiteral("BCC")});
    cmbHeaderType->setCurrentIndex(0);
    grid->addWidget(new QLabel(QStringLiteral("名前："), frame), 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("メールアドレス："), frame), 1, 0);
    grid->addWidget(txtMailAddress, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("宛先タイプ："), frame), 2, 0);
    grid->addWidget(cmbHeaderType, 2, 1, Qt::AlignLeft);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    QWidget *ok = myNewOKButton();
    QWidget *cancel = myNewCancelButton();
    layout->addLayout(gNewButtonRow({ok, cancel}));
    gSetupDialogFrame(this, QStringLiteral("通報先メールアドレスの設定"));
}

void frmMailGroupEdit::InitDialog(const QString &strDialogMode)
{
    // Any other mode leaves the caption as it is.
    if (strDialogMode == QLatin1String("MAILADDRESS_ADD"))
        setWindowTitle(QStringLiteral("通報先メールアドレスの追加"));
    else if (strDialogMode == QLatin1String("MAILADDRESS_EDIT"))
        setWindowTitle(QStringLiteral("通報先メールアドレスの編集"));
}

QString frmMailGroupEdit::HeaderType() const
{
    // The index follows the order of addItems in the constructor (0 TO, 1 CC, 2 BCC), so
    // reordering that list means changing this and setHeaderType too. No selection, index -1, also
    // reads as TO.
    switch (cmbHeaderType->currentIndex()) {
    case 1: return QStringLiteral("CC");
    case 2: return QStringLiteral("BCC");
    default: return QStringLiteral("TO");
    }
}

void frmMailGroupEdit::setHeaderType(const QString &v)
{
    // The comparison is case-sensitive: "cc" does not match "CC" and so selects index 0, TO.
    cmbHeaderType->setCurrentIndex(v == QLatin1String("CC") ? 1 : v == QLatin1String("BCC") ? 2 : 0);
}

bool frmMailGroupEdit::myCheckAddressInput()
{
    // A name of blanks only counts as empty: the file would lose it at the
    // next load.
    if (txtName->text().trimmed().isEmpty()) {
        gPlainMsgBox(this, QStringLiteral("名前が入力されていません！"), QMessageBox::Information);
        txtName->setFocus();
        return false;
    }
    // An empty result means the address has passed; otherwise the text is the message to show.
    const QString msg = gCheckMailAddress(txtMailAddress->text(), 200);
    if (!msg.isEmpty()) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        txtMailAddress->setFocus();
        return false;
    }
    // This check can be overruled: Yes goes on with the address, and any other answer puts the
    // focus back on the field.
    const QString warn = gCheckMailAccountPart(txtMailAddress->text());
    if (!warn.isEmpty()
        && gPlainMsgBox(this, warn, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        txtMailAddress->setFocus();
        return false;
    }
    // The caller stores what it reads here: the narrowed form that was
    // checked, which is what the sender sends.
    txtMailAddress->setText(gNarrowText(txtMailAddress->text()));
    return true;
}

void frmMailGroupEdit::cmdOK_Click()
{
    // The base handler runs only after the checks have passed.
    if (myCheckAddressInput())
        clsModalDialog::cmdOK_Click();
}
