#pragma once

// Reading and writing "自動取込設定" of the settings file (gIniFile): for
// each collection program its use flag, then the folders, then the last
// update stamps, then IsAutoModeEnabled, which goes to and comes from the
// main window's auto mode (kept here while no main window is bound). Both
// trap their errors: False with "gReadAutoOption() Err = " (or
// "gWriteAutoOption() Err = ") and the description, and the line
// "IniFileName = " and the file; a writer also gives False when a key
// could not be written.

#include "import/AutoImportOption.h"

// The settings the automatic import runs with; the option dialog changes
// them and the import stores the stamps it took in.
extern AutoImportOption gAutoImportOption;

bool gReadAutoOption();
[[nodiscard]] bool gWriteAutoOption();
