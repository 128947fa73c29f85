#pragma once

// Binds the dialogs of the libraries above core to their launchers and
// registrations: the import and automatic-import dialogs, the graph print
// dialog, the sensor types' property dialogs and the graph-title rename of
// the property dialogs. Start-up calls it once, before the first window
// command can run; calling it again is harmless.
void gBindAllDialogs();
