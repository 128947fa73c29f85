#pragma once

#include <QString>

// The demo's CSV export profile "デモ" (every demo sensor in one file, and
// one sensor thinned to every 6 hours in a file of its own), selected as
// the last profile, writing into the folder "export/" beside the data
// folder. False when something could not be written.
bool gWriteExportDemo(const QString &dataDir);
