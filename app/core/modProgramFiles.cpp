/*
 * Decides between the installed and the build layout by testing the disk at each call, so nothing
 * is cached.
 */
#include "core/modProgramFiles.h"

#include "core/modMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef KELVARA_BIN_TO_DATA
#define KELVARA_BIN_TO_DATA "../share/kelvara"
#endif

namespace {

QString myInstalledShareDir(const QString &programDir)
{
    // The path is resolved as text, without touching the disk: with the default, "/usr/bin" gives
    // "/usr/share/kelvara".
    return QDir::cleanPath(gPathJoin(programDir, QStringLiteral(KELVARA_BIN_TO_DATA)));
}

} // namespace

QString gProgramShareDirOf(const QString &programDir)
{
    return gAddTrailingBackslash(gIsInstalledProgramDir(programDir) ? myInstalledShareDir(programDir) : programDir);
}

QString gProgramShareDir()
{
    return gProgramShareDirOf(QCoreApplication::applicationDirPath());
}

bool gIsInstalledProgramDir(const QString &programDir)
{
    return QFileInfo(myInstalledShareDir(programDir)).isDir();
}
