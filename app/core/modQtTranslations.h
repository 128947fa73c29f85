#pragma once

// Qt's own texts (the standard buttons, the file, colour and print dialogs,
// the context menus of text boxes) in Japanese, like the rest of the
// program: the translations of the Qt installation, "qt_ja", are installed
// on the application. Without them (a machine lacking the package) Qt's
// texts stay English and a debug line says so.

#include <QString>

class QCoreApplication;

// True when the translations were found and installed.
bool gLoadQtTranslations(QCoreApplication &app);
// The folder searched: Qt's translations folder.
QString gQtTranslationsDir();
