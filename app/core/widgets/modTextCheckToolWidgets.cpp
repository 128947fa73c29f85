#include "core/widgets/modTextCheckToolWidgets.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

void mySelectAll(QLineEdit *edit)
{
    const int length = edit->text().length();
    // Selecting backwards from the end leaves the caret at the start.
    edit->setSelection(length, -length);
}

QTextCursor mySelectedAll(QTextCursor cursor)
{
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

void gSelectAllText(QWidget *textBox)
{
    if (auto *edit = qobject_cast<QLineEdit *>(textBox)) {
        mySelectAll(edit);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(textBox)) {
        if (QLineEdit *edit = spin->findChild<QLineEdit *>())
            mySelectAll(edit);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox)) {
        plain->setTextCursor(mySelectedAll(plain->textCursor()));
    } else if (auto *rich = qobject_cast<QTextEdit *>(textBox)) {
        rich->setTextCursor(mySelectedAll(rich->textCursor()));
    }
}
