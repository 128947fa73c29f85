#pragma once

// Binds the import library's dialogs to their launchers in core
// (gShowAutoOption, gShowAutoDetail, gShowImportRawCsv,
// gShowImportActualCsv); the main window calls it at start-up. The
// automatic-import settings take their sensor list's widths from
// sensorListWidths when it is given.

#include "core/SensorListWidths.h"

#include <functional>

void gBindImportDialogs(std::function<SensorListWidths()> sensorListWidths = {});
