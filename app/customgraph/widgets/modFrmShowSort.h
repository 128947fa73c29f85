#pragma once

// The launcher of the sort dialog (frmSort), modal over `owner` (nullptr:
// the main window): gDlgArgs.Arg1 gets the kind, "SENSOR" (the folders and
// sensors) or "GRAPHITEM" (the custom-graph folders and graphs). It gives
// nothing back: the dialog changes the registers in memory and its callers
// refresh their views in any case.

#include <QString>

class QWidget;

void gShowSort(QWidget *owner, const QString &strKind);
