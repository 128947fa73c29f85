#pragma once

// Binds the export windows to their launchers (gShowExportManyCsv).
void gBindExportDialogs();
