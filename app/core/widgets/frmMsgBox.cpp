/*
 * Shows a message with one or two buttons and beeps. The constructor builds both buttons; InitDlg,
 * to be called before the dialog is shown, fills in the text, hides the second button if just one
 * is wanted and keeps the choice of focus in m_focusFirst, which showEvent applies again.
 */
#include "core/widgets/frmMsgBox.h"

#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmMsgBox::frmMsgBox(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setEscapeCancels(false);   // Esc has no effect of its own
    auto *layout = new QVBoxLayout(this);

    lblTitle = gNewLabel(this, QStringLiteral("lblTitle"), QStringLiteral("－－－　注意　－－－"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitle);

    lblMsg = gNewLabel(this, QStringLiteral("lblMsg"), QStringLiteral("メッセージ"));
    lblMsg->setTextFormat(Qt::PlainText);
    layout->addWidget(lblMsg);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = gNewButton(this, QStringLiteral("cmdOK"), QStringLiteral("はい(&Y)"));
    cmdCancel = gNewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("いいえ(&N)"));
    // The focused button answers Enter; neither is the default at first.
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(true);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &clsModalDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &clsModalDialog::cmdCancel_Click);

    gSetupDialogFrame(this, QStringLiteral("Kelvara"));
}

void frmMsgBox::InitDlg(const QString &strMsg, qint32 lngBtn, qint16 intDefault)
{
    // Each kCrLf becomes a single line feed, the line break that a plain-text label uses.
    lblMsg->setText(QString(strMsg).replace(kCrLf, QStringLiteral("\n")));
    if (lngBtn == 0) {
        // One button, in the place of the second.
        cmdCancel->hide();
        cmdOK->setText(QStringLiteral("OK(&O)"));
        cmdOK->setDefault(true);
        m_focusFirst = true;
    } else {
        // With two buttons, 1 means Yes; 0, 2 or any other value puts the focus on No.
        m_focusFirst = (intDefault == 1);
    }
    (m_focusFirst ? cmdOK : cmdCancel)->setFocus();
    QApplication::beep();
}

void frmMsgBox::showEvent(QShowEvent *event)
{
    // The focus is set once more after the base handling; the hidden check keeps it off a second
    // button that is not on screen.
    QDialog::showEvent(event);
    (m_focusFirst || cmdCancel->isHidden() ? cmdOK : cmdCancel)->setFocus();
}
