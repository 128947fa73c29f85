#pragma once

// The end of the program, asked for while an operation runs (a quit the
// user confirmed, the end of the desktop session): the main window unloads
// once the operation has let go, and until then the operation's long waits
// end at once and a mail session under way is dropped, so that the program
// ends within seconds whatever a mail server does. Set by the main window;
// nothing clears it but a new main window (and tests).

void gSetQuitRequested(bool requested);
bool gIsQuitRequested();
