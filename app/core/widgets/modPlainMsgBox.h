#pragma once

// The platform's plain message box, titled with the application title
// "Kelvara". CR LF in the text starts a new line. The box's objectName is
// "kvPlainMsgBox".

#include <QMessageBox>
#include <QString>

class QWidget;

QMessageBox::StandardButton gPlainMsgBox(QWidget *owner, const QString &text,
                                         QMessageBox::Icon icon = QMessageBox::NoIcon,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
