#pragma once

// The program's start-up registration: a desktop entry in the user's
// autostart folder (the configuration folder's "autostart/", as the
// desktop's autostart rules read it), named after the executable without
// its extension and ".desktop". Registering again overwrites it; nothing
// removes it.

#include <QString>

// The user's autostart folder with a trailing "/", "" when the
// configuration folder is unknown.
QString gAutostartDir();

// Writes (atomically) the entry that starts `executable` in `workingDir`,
// with no arguments: the program as it runs, installed or in its build
// folder; an installed program's entry also names its icon. The path is
// quoted as the desktop-entry format requires, so blanks, quotes, "$" or
// "%" in it cannot change the command.
// False when the folder is unknown, the path holds a line break or the file
// could not be written.
[[nodiscard]] bool gWriteAutostartEntry(const QString &executable, const QString &workingDir);

// The Exec value for a program path alone: quoted, with the characters the
// format reserves escaped, "%" doubled, and the file's own escaping of "\".
QString gDesktopExecValue(const QString &executable);
