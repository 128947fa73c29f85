/*
 * Checks selecting the whole text of several kinds of input widget, directly or when the focus
 * arrives, and a filter on typed characters. Typing is simulated with key events from
 * ModalDriver.h, because the filter acts on typed keys and leaves setText alone.
 */
#include "core/widgets/modTextCheckToolWidgets.h"

#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

TEST(modTextCheckToolWidgets, SelectAllTextSelectsFromTheStart)
{
    QLineEdit edit(QStringLiteral("測点A12"));
    edit.setCursorPosition(3);
    gSelectAllText(&edit);
    EXPECT_EQ(edit.selectionStart(), 0);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("測点A12"));
    // The selection runs backwards: the cursor ends at 0, not behind the last character.
    EXPECT_EQ(edit.cursorPosition(), 0);

    QLineEdit empty;
    gSelectAllText(&empty);
    EXPECT_FALSE(empty.hasSelectedText());

    QPlainTextEdit memo(QStringLiteral("line1\nline2"));
    gSelectAllText(&memo);
    // QTextCursor::selectedText gives a line break as U+2029, not as "\n".
    EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("line1\u2029line2"));

    QSpinBox spin;
    spin.setValue(42);
    gSelectAllText(&spin);
    EXPECT_EQ(spin.findChild<QLineEdit *>()->selectedText(), "42");

    // Has no expectation: a null widget only has to be accepted without a crash.
    gSelectAllText(nullptr);
}

TEST(modTextCheckToolWidgets, TypedCharFilterDropsOtherCharactersOnly)
{
    QLineEdit edit;
    gSetTypedCharFilter(&edit, "-.0123456789");
    gKeyClicks(&edit, "1e-3.x5");
    EXPECT_EQ(edit.text(), "1-3.5");
    // These keys carry no text and must pass the filter: Backspace takes the 5, then Home and
    // Delete take the 1, which leaves "-3.".
    gKeyClick(&edit, Qt::Key_Backspace);
    gKeyClick(&edit, Qt::Key_Home);
    gKeyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "-3.");
    edit.setText("ab");            // set or pasted text is not filtered
    EXPECT_EQ(edit.text(), "ab");

    gSetTypedCharFilter(&edit, "+");   // the set is replaced
    edit.clear();
    gKeyClicks(&edit, "+1+");
    EXPECT_EQ(edit.text(), "++");
    // An empty set lifts the filter, so the letter is accepted.
    gSetTypedCharFilter(&edit, "");
    gKeyClicks(&edit, "a");
    EXPECT_EQ(edit.text(), "++a");
}

TEST(modTextCheckToolWidgets, SelectAllTextOnFocus)
{
    QWidget w;
    auto *a = new QLineEdit("first", &w);
    auto *b = new QLineEdit("second", &w);
    gSelectAllTextOnFocus(b);
    w.show();
    // Focus events reach a widget only in the active window, so the test cannot go on without it.
    ASSERT_TRUE(gWaitActive(&w));
    a->setFocus();
    b->setFocus();
    gProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(b->selectedText(), "second");
    EXPECT_FALSE(a->hasSelectedText());
}

} // namespace
