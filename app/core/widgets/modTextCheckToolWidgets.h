#pragma once

// The input-check procedure that works on a text box.

class QWidget;

// Selects the whole text of a text box (selection start 0, length the
// text's length) with the caret at the start. Every text box calls it when
// it gets the focus. Line edits, spin boxes and plain or rich text edits
// are handled; other controls are left alone.
void gSelectAllText(QWidget *textBox);
