#include "core/widgets/modTextCheckToolWidgets.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(edit.cursorPosition(), 0);

    QLineEdit empty;
    gSelectAllText(&empty);
    EXPECT_FALSE(empty.hasSelectedText());

    QPlainTextEdit memo(QStringLiteral("line1\nline2"));
    gSelectAllText(&memo);
    EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("line1\u2029line2"));

    QSpinBox spin;
    spin.setValue(42);
    gSelectAllText(&spin);
    EXPECT_EQ(spin.findChild<QLineEdit *>()->selectedText(), "42");

    gSelectAllText(nullptr);
}

} // namespace
