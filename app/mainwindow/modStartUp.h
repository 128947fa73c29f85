#pragma once

// The steps of the main window's start-up that need no window: the command
// line, the program folder, the logs and the version file of the data
// folder, the loading of the registers and the start-up update check.

#include <QDateTime>
#include <QString>

extern bool gIsDebugMode;      // "/d": the in-house debug mode
extern bool gIsStartupError;   // the start failed: the unload saves nothing
extern bool gIsDataDirChange;  // a confirmed change of the data folder

// The whole command line lower-cased; a switch counts when a blank follows
// it or it ends the line, wherever it begins.
void gParseCommandLine(const QString &commandLine, bool &bNoHelp, bool &bDebug);

// The folder of the program file (old logs are moved from there, Brisk
// lies there). Tests point it elsewhere; "" puts the default back.
void gSetProgramDir(const QString &path);
QString gGetProgramDir();

// Binds the three logs to the data folder, moves old copies of the program
// folder over and loads them.
void gInitLogFiles();
// Nothing when the old file is absent; deletes it when the new one exists;
// otherwise moves it there. Errors are ignored.
void myMoveOldLogFile(const QString &oldPath, const QString &newPath);
// "version.txt" of the data folder: the version and CR LF. Errors ignored.
void myWriteVersionFile();

// The number of hour boundaries between two times (both cut to the hour).
qint64 gHourBoundaries(const QDateTime &from, const QDateTime &to);
// The start-up update check: when IsAutoUpdateCheck is on and more than 167
// hour boundaries lie between LastBrisk and now, starts Brisk silently and
// stores now as LastBrisk (not when Brisk could not be started).
void gRunStartupUpdateCheck(const QDateTime &now);
void gRunStartupUpdateCheck();
