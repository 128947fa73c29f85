#pragma once

// The automatic system backup after every automatic cycle: the whole data
// folder zipped to "yyyy年mm月dd日-hh時nn分-sysbackup.zip" in a private
// temporary folder, copied into the backup folder of the options, and both
// folders pruned to SysBackNums backups (earliest last-modified first).

#include <QDateTime>
#include <QString>

// One backup, named after `now` (by default the clock).
void gSysBackAuto();
void gSysBackAuto(const QDateTime &now);

// The folder where the zips are built: by default a per-user private
// folder (0700) of the cache location. Tests set another ("" restores).
void gSetSysBackTempDir(const QString &path);
QString gGetSysBackTempDir();

// The backup file name of a time.
QString gSysBackFileName(const QDateTime &t);
