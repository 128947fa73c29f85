#pragma once

// The dialog launcher: one procedure per dialog or window opened on behalf
// of other parts. A modal launch makes a new dialog object, hands it its
// arguments (gDlgArgs or its initialisation method), shows it modally over
// the owner, reads its result before destroying it and returns it. The
// launchers trap no errors of their own.
//
// The dialog's side: OK sets IsCancel to false and hides the dialog;
// Cancel sets it to true and hides it; a close the program did not request
// runs Cancel and is refused, so the results are always read from a hidden,
// live dialog.

#include "core/clsDlgArgs.h"

#include <QString>

#include <functional>

class QWidget;

// The system's message box over `owner` (nullptr: the main window).
// lngBtn 0 gives one OK button, 4 Yes and No; intDefault 1 focuses the
// first button, 2 the second. True when it ended with the second button
// or the close box.
bool gShowMsgBox(QWidget *owner, const QString &strMsg, qint32 lngBtn, qint16 intDefault);

// The custom-graph window, one for the whole program, modeless and without
// owner: created on first use by the factory that the custom-graph module
// binds (nothing happens while none is bound); a minimised window is set to
// the normal state; then shown. Loaded while the window exists, visible or
// not.
using GraphMainFactory = std::function<QWidget *()>;
void gSetGraphMainFactory(GraphMainFactory factory);
void gShowGraphMain();
bool gIsGraphMainLoaded();

// The log window, one for the whole program, modeless and without owner:
// created on first use, else switched to the tab; brought to the front.
void gShowLog(const QString &tab);
bool gIsLogLoaded();

// The data-folder dialogs over the main window; their IsCancel.
bool gShowOptionDataDir();
bool gShowDataDirChange();
