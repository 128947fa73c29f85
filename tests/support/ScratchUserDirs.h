#pragma once

// Points the user's settings, runtime and cache folders at scratch folders,
// so a started main window neither reads nor writes the real ones. An
// empty cache leaves that folder as it is.

#include <QByteArray>
#include <QFile>
#include <QString>

inline void gUseScratchUserDirs(const QString &config, const QString &runtime, const QString &cache = QString())
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (!cache.isEmpty())
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    QFile(runtime).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
