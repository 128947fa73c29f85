/*
 * Defines the shared logs and settings file, constructed in this order.
 */
#include "core/modGlobals.h"

clsLogs gLogNormal;
clsLogs gLogDebug;
clsIniFile gIniFile;
