#include "import/modAuto.h"

// Until the import run is built, no run is ever due and a run imports
// nothing.

bool gIsAutoImported = false;

bool gAutoCheckUpdate(bool onlyWhenNewer)
{
    (void)onlyWhenNewer;
    return false;
}

void gAutoImportExec()
{
    gIsAutoImported = false;
}
