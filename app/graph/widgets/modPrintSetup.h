#pragma once

// Printer setup over the current printer (gPrinter): the device-mode
// record is filled from the printer, the print-setup dialog lets the user
// choose a printer, its paper and orientation in it, and the record is
// applied back to the current printer. Each step writes its line to the
// debug log (number 0).
//
// The dialog is Qt's print setup on the print system's printers unless
// another one is bound, as the tests bind a scripted one.

#include "graph/widgets/clsDevMode.h"

#include <functional>

class QWidget;

// The dialog: edits the record in place; False when the user cancelled.
using PrintSetupDialog = std::function<bool(QWidget *owner, clsDevMode &devMode, const clsDevNames &devNames)>;
// nullptr or an empty function binds Qt's dialog again.
void gSetPrintSetupDialog(PrintSetupDialog dialog);

// True when the user chose OK and the chosen paper was applied. The caller
// makes sure that a printer is installed.
bool gPrintSetup(QWidget *owner);

// The two halves, for the dialog and the tests: the records from the
// current printer, and the record applied to it (False with the message
// box when the printer refuses the paper).
void gSetDevModeFromPrinter(clsDevMode &devMode, clsDevNames &devNames);
bool gSetPrinterFromDevMode(QWidget *owner, const clsDevMode &devMode);

// Tenths of a millimetre and twips, rounded to the nearest (2100 <-> 11906).
qint32 gTenthMmToTwips(qint32 tenthMm);
qint32 gTwipsToTenthMm(qint32 twips);
