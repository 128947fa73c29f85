#include "core/widgets/clsModalDialog.h"

#include <QCloseEvent>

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
    if (m_escapeCancels)
        cmdCancel_Click();
}

void clsModalDialog::closeEvent(QCloseEvent *event)
{
    cmdCancel_Click();
    event->ignore();
}
