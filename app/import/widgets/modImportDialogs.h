#pragma once

// Binds the import library's dialogs to their launchers in core
// (gShowAutoOption, gShowAutoDetail); the main window calls it at start-up.

void gBindImportDialogs();
