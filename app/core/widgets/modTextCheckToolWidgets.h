#pragma once

// The input-check procedures that work on a text box.

#include <QString>

class QWidget;

// Selects the whole text of a text box (selection start 0, length the
// text's length) with the caret at the start. Every text box calls it when
// it gets the focus. Line edits, spin boxes and plain or rich text edits
// are handled; other controls are left alone.
void gSelectAllText(QWidget *textBox);

// Makes the text box select its whole text (gSelectAllText) every time it
// gets the focus.
void gSelectAllTextOnFocus(QWidget *textBox);

// Drops every typed character that is not one of `allowed`; Backspace,
// Delete, the arrows and other editing keys and shortcuts pass (so pasted
// text gets through, for the input check to refuse). A second call replaces
// the set; "" lets every character through again.
void gSetTypedCharFilter(QWidget *textBox, const QString &allowed);
