#pragma once

#include <QString>

// The demo's export profiles, each "デモ" and selected as the last profile
// of its kind, writing into the folder "export/" beside the data folder:
// CSV (every demo sensor in one file, and one sensor thinned to every 6
// hours in a file of its own), ZEL (the multi-point sensors in one file,
// the others in another, the generic sensor as a load cell) and TALVEN
// (a one-way file of each kind the demo has a sensor for). False when
// something could not be written.
bool gWriteExportDemo(const QString &dataDir);
