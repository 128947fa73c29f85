#pragma once

// The process-wide objects of the core: the operation and debug logs and the
// main settings file. The main window binds them to the data folder at
// start-up; until then they are empty and unbound.

#include "core/clsIniFile.h"
#include "core/clsLogs.h"

extern clsLogs gLogNormal;   // "log_normal.txt"
extern clsLogs gLogDebug;    // "log_debug.txt"
extern clsIniFile gIniFile;  // the data folder's "kelvara.ini"
