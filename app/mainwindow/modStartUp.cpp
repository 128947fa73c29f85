/*
 * Holds start-up steps that work on global state: the debug and error flags, the program folder,
 * the three logs and the time of the last update check. The program folder must be set before the
 * logs are initialised, because old logs are looked for there.
 */
#include "mainwindow/modStartUp.h"

#include "alarm/clsAlarmLogs.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modSaveFailedText.h"
#include "mainwindow/clsBrisk.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

bool gIsDebugMode = false;
bool gIsStartupError = false;
bool gIsDataDirChange = false;

namespace {

QString g_programDir;

// "/d" is found in "kelvara /d /hn" by the blank after it and in "kelvara /hn /d" by the line's
// end; "/debug" matches neither way.
bool mySwitchIn(const QString &line, const QString &sw)
{
    return line.endsWith(sw) || line.contains(sw + QLatin1Char(' '));
}

} // namespace

void gParseCommandLine(const QString &commandLine, bool &bNoHelp, bool &bDebug)
{
    const QString line = commandLine.toLower();
    bNoHelp = mySwitchIn(line, QStringLiteral("/hn"));
    bDebug = mySwitchIn(line, QStringLiteral("/d"));
}

void gSetProgramDir(const QString &path)
{
    // An empty path stays empty instead of getting a separator, because the getter takes empty as
    // the sign for the application's own folder.
    g_programDir = path.isEmpty() ? QString() : gAddTrailingBackslash(path);
}

QString gGetProgramDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    return gAddTrailingBackslash(QCoreApplication::applicationDirPath());
}

void myMoveOldLogFile(const QString &oldPath, const QString &newPath)
{
    if (!gFileExists(oldPath))
        return;
    if (gFileExists(newPath)) {
        QFile old(oldPath);
        old.setPermissions(old.permissions() | QFileDevice::WriteOwner);
        old.remove();
        return;
    }
    // QFile::rename does not overwrite, which is why an existing new file is handled above.
    QFile::rename(oldPath, newPath);
}

void gInitLogFiles()
{
    const QString dir = gGetDataDir();
    // The names are set first, as they are the targets of the moves, and the moves come before the
    // loading, so that moved entries are loaded too.
    gLogNormal.setFileName(gPathJoin(dir, QStringLiteral("log_normal.txt")));
    gLogDebug.setFileName(gPathJoin(dir, QStringLiteral("log_debug.txt")));
    gLogAlarm.setFileName(gPathJoin(dir, QStringLiteral("log_alarm.txt")));
    const QString prog = gGetProgramDir();
    myMoveOldLogFile(gPathJoin(prog, QStringLiteral("log_normal.txt")), gLogNormal.FileName());
    myMoveOldLogFile(gPathJoin(prog, QStringLiteral("log_debug.txt")), gLogDebug.FileName());
    myMoveOldLogFile(gPathJoin(prog, QStringLiteral("log_alarm.txt")), gLogAlarm.FileName());
    gLogNormal.LoadFromFile();
    gLogDebug.LoadFromFile();
    gLogAlarm.LoadFromFile();
}

void myWriteVersionFile()
{
    QFile f(gPathJoin(gGetDataDir(), QStringLiteral("version.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(gGetAppVersion().toLatin1() + "\r\n");
}

// Counts whole hours from a fixed day, which cancels out in the subtraction. From 10:59 to 11:00
// is 1, from 10:00 to 10:59 is 0; the result is negative when to lies before from.
qint64 gHourBoundaries(const QDateTime &from, const QDateTime &to)
{
    auto hourOf = [](const QDateTime &t) {
        const QDate d = t.date();
        return qint64(QDate(1899, 12, 30).daysTo(d)) * 24 + t.time().hour();
    };
    return hourOf(to) - hourOf(from);
}

void gRunStartupUpdateCheck(const QDateTime &now)
{
    if (!gIsAutoUpdateCheck)
        return;
    clsBrisk brisk;
    brisk.setIsHide(true);
    brisk.setIsDebug(gIsDebugMode);
    // With a last check on the 1st at 10:30, the 8th at 09:59 gives 167 and starts nothing, while
    // 10:00 gives 168 and does. The && chain keeps the order: the time is written only after Check
    // succeeded.
    const QDateTime last = gReadLastBrisk();
    // A time that could not be stored (the writer logged why) is told in
    // the operation log.
    if (gHourBoundaries(last, now) > 167 && brisk.Check() && !gWriteLastBrisk(now))
        gLogNormal.Add(1, gSaveFailedText({gIniFile.FileName()}));
}

void gRunStartupUpdateCheck() { gRunStartupUpdateCheck(gNow()); }
