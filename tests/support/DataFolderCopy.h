#pragma once

// Building a data folder through the registers: a copy of a folder tree
// and emptying the registers in memory once it is built. The data folder
// is scratch, so deleting the sensors' folders with them does no harm.

#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

// Every folder and file under from, copied to the same place under to
// (both with a trailing slash).
inline void gCopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// No sensor, sensor folder or custom graph folder left in memory.
inline void gEmptyRegisters()
{
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
    while (gFolders.Count() > 0)
        gFolders.Remove(qint32(1));
    while (gCustomGraphFolders.Count() > 0)
        gCustomGraphFolders.Remove(qint32(1));
}
