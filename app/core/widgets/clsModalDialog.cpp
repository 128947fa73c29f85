/*
 * Leads OK, Cancel, Esc and a close request into the two click slots, which store the answer
 * before they hide the dialog. That order matters because hiding ends a running exec(), after
 * which the caller reads the answer.
 */
#include "core/widgets/clsModalDialog.h"

#include "core/widgets/modMainForm.h"

#include <QCloseEvent>
#include <QPushButton>

clsModalDialog::clsModalDialog(QWidget *parent, bool isCancel) : QDialog(parent), m_isCancel(isCancel)
{
}

void clsModalDialog::cmdOK_Click()
{
    m_isCancel = false;
    hide();
}

void clsModalDialog::cmdCancel_Click()
{
    m_isCancel = true;
    hide();
}

void clsModalDialog::reject()
{
    // QDialog::reject is not called, so the outcome lies in m_isCancel and not in the dialog's
    // result code.
    if (m_escapeCancels)
        cmdCancel_Click();
}

void clsModalDialog::closeEvent(QCloseEvent *event)
{
    cmdCancel_Click();
    event->ignore();
}

QPushButton *clsModalDialog::myNewOKButton(const QString &caption)
{
    QPushButton *button = gNewButton(this, QStringLiteral("cmdOK"), caption);
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &clsModalDialog::cmdOK_Click);
    return button;
}

QPushButton *clsModalDialog::myNewCancelButton(const QString &caption)
{
    QPushButton *button = gNewButton(this, QStringLiteral("cmdCancel"), caption);
    connect(button, &QPushButton::clicked, this, &clsModalDialog::cmdCancel_Click);
    return button;
}
