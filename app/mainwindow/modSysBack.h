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

// The backup the user asks for: the data folder zipped into a private
// temporary file (a "manual" folder inside the temporary folder above, so
// it never meets an automatic backup), copied to `target` (0600, an
// existing file replaced only once the copy is complete) and the temporary
// file deleted. "" when done; otherwise the reason, and bZipFailed tells
// whether the zip itself failed.
QString gSysBackManual(const QString &target, const QDateTime &now, bool &bZipFailed);
// The name offered for it: "KelvaraSystemBackup-yyyy年MM月dd日.zip".
QString gSysBackManualFileName(const QDate &today);
