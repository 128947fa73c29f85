/*
 * Selects the text of input boxes and filters what is typed into them. Both behaviours are event
 * filters created as children of the watched box, so they live as long as it does. An object name
 * identifies each filter, which keeps a repeated call from installing a second one.
 */
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

void mySelectAll(QLineEdit *edit)
{
    const int length = edit->text().length();
    // Selecting backwards from the end leaves the caret at the start.
    edit->setSelection(length, -length);
}

// Works on a copy of the cursor, so the caller has to hand the result back with setTextCursor. The
// first move carries the anchor to the end; the second keeps it there and takes only the caret to
// the start.
QTextCursor mySelectedAll(QTextCursor cursor)
{
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    return cursor;
}

// Selects the whole text once the focus has arrived (a click would
// otherwise place the caret after the selection was made).
class SelectAllOnFocus : public QObject
{
public:
    static inline const QString Name = QStringLiteral("kvSelectAllOnFocus");
    explicit SelectAllOnFocus(QObject *parent) : QObject(parent) { setObjectName(Name); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *box = static_cast<QWidget *>(watched);
            // The zero timer runs after the current event has been handled. Passing the box as
            // context drops the call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { gSelectAllText(box); });
        }
        return false;
    }
};

class TypedCharFilter : public QObject
{
public:
    static inline const QString Name = QStringLiteral("kvTypedCharFilter");
    TypedCharFilter(QObject *parent, const QString &allowed) : QObject(parent), m_allowed(allowed)
    {
        setObjectName(Name);
    }
    void setAllowed(const QString &allowed) { m_allowed = allowed; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // An empty set means no filtering, not that every character is refused.
        if (event->type() != QEvent::KeyPress || m_allowed.isEmpty())
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Backspace and Ctrl combinations often carry a control character as text, so testing for
        // empty text alone would block them.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;   // an editing key or a shortcut
        // One character outside the set drops the whole key event. With "0123456789", "5" passes
        // and "a" is swallowed by returning true.
        for (const QChar c : text)
            if (!m_allowed.contains(c))
                return true;
        return false;
    }

private:
    QString m_allowed;
};

} // namespace

void gSelectAllTextOnFocus(QWidget *textBox)
{
    // (The filters are found by name: they have no meta-object of their own.)
    if (textBox && !textBox->findChild<QObject *>(SelectAllOnFocus::Name, Qt::FindDirectChildrenOnly))
        textBox->installEventFilter(new SelectAllOnFocus(textBox));
}

void gSetTypedCharFilter(QWidget *textBox, const QString &allowed)
{
    if (!textBox)
        return;
    // The cast relies on no other direct child of the box bearing this name.
    if (QObject *filter = textBox->findChild<QObject *>(TypedCharFilter::Name, Qt::FindDirectChildrenOnly)) {
        static_cast<TypedCharFilter *>(filter)->setAllowed(allowed);
        return;
    }
    textBox->installEventFilter(new TypedCharFilter(textBox, allowed));
}

void gSelectAllText(QWidget *textBox)
{
    // A null pointer fails each cast, so nothing happens. A spin box is handled through its inner
    // line edit, since it has no setSelection of its own.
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
