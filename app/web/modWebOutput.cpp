/*
 * Adds one line to the debug log and does nothing else.
 */
#include "web/modWebOutput.h"

#include "core/modGlobals.h"

void gExecWebOutput()
{
    gLogDebug.Add(0, QStringLiteral("gExecWebOutput()NotAvailable"));
}
