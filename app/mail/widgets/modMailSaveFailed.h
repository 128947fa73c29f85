#pragma once

// The message of a mail window whose settings file could not be written:
// which file, and where to look for why. The window then stays open with
// the user's edits.

#include <QString>

class QWidget;

void gShowMailSaveFailed(QWidget *owner, const QString &fileName);
