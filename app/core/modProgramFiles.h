#pragma once

// Where the program's own files are. Installed, the shared files (help
// pages, data) are in "share/kelvara/" beside the program's "bin/" folder;
// run from its build folder, they are beside the program.

#include <QString>

// The folder of the shared files for a program in `programDir`: the
// installed folder when it exists, else `programDir` itself; with a
// trailing "/".
QString gProgramShareDirOf(const QString &programDir);
// The same for the running program.
QString gProgramShareDir();
// True when a program in `programDir` is an installed one (its shared
// files' folder exists beside its bin folder).
bool gIsInstalledProgramDir(const QString &programDir);
