#pragma once

// Drives a modal window that a test opens: polls for the active modal
// window with the given objectName and runs the action on it. When none
// shows up in time, every modal window is hidden so that the test fails
// instead of hanging.

#include <QString>

#include <functional>

class QWidget;

void gOnNextModal(const QString &objectName, std::function<void(QWidget *)> action, int timeoutMs = 30000);
// Drops every driver still waiting (call at the end of a test, so that a
// driver armed for a window that never came cannot act in the next test).
void gCancelModalDrivers();

// Answers the next plain message box with the button (a QMessageBox::StandardButton)
// and hands back its text (line breaks as "\n").
void gAnswerNextPlainBox(int button, QString *text = nullptr, int timeoutMs = 30000);

// Chooses `path` in a file dialog (a QFileDialog of our own widgets) and
// accepts it: the folder is set and the name typed into the dialog's name
// box, as a user would, so the choice never depends on whether the dialog
// has listed its folder or given its name box the focus yet.
void gChooseInFileDialog(QWidget *dialog, const QString &path);

// A key press and release sent to the widget.
void gKeyClick(QWidget *w, int key);
// Each character of the text typed into the widget (press and release with
// the character as the event's text).
void gKeyClicks(QWidget *w, const QString &text);
// Processes events until the window is active (at most timeoutMs).
bool gWaitActive(QWidget *w, int timeoutMs = 2000);
// Processes pending events for about `ms` milliseconds.
void gProcessEvents(int ms = 20);
