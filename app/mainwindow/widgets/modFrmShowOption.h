#pragma once

// The launcher of the Options dialog (frmOption), over the main window.
// Its IsCancel; the main window applies the web-service mode and the
// close-box option afterwards.
bool gShowOption();
