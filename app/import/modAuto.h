#pragma once

// Automatic import from the four collection programs' data folders.
//
// gAutoCheckUpdate(onlyWhenNewer) tells whether a run is due: with True,
// True when some enabled program's "last_update.ini" is newer than the
// stored stamp; with False, True for any enabled program. gAutoImportExec
// runs one import over every sensor with automatic import on.
// gIsAutoImported is set by a run that imported rows.

extern bool gIsAutoImported;

bool gAutoCheckUpdate(bool onlyWhenNewer);
void gAutoImportExec();
