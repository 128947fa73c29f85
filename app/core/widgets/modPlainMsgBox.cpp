/*
 * Shows a modal message box and returns the button that closed it, or NoButton when there is no
 * such answer.
 */
#include "core/widgets/modPlainMsgBox.h"

#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"

#include <QPointer>

QMessageBox::StandardButton gPlainMsgBox(QWidget *owner, const QString &text, QMessageBox::Icon icon,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton)
{
    // exec() runs a nested event loop in which the parent may be destroyed, taking this child box
    // with it. The QPointer then turns null, which is checked before the box is touched again.
    QPointer<QMessageBox> box = new QMessageBox(icon, QStringLiteral("Kelvara"),
                                                QString(text).replace(kCrLf, QStringLiteral("\n")),
                                                buttons, owner ? owner : gMainForm());
    box->setObjectName(QStringLiteral("kvPlainMsgBox"));
    box->setWindowIcon(gMainFormIcon());
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    box->exec();
    if (!box)
        return QMessageBox::NoButton;
    // The clicked button belongs to the box, so the answer is read before the delete.
    const auto answer = box->standardButton(box->clickedButton());
    delete box;
    return answer;
}
