#pragma once

// A text cut into its lines, whichever line end a file used.

#include <QString>
#include <QStringList>

// Splits at CR LF, LF and CR. A final line end gives no extra empty line;
// "" gives an empty list.
QStringList gSplitLines(const QString &text);
