/*
 * Builds the command line for the update checker and starts it as a separate process. Both
 * addresses are derived from UpdateServer, which reads the start-up file at each call, so a
 * changed setting counts from the next check.
 */
#include "mainwindow/clsBrisk.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "mainwindow/modStartUp.h"

#include <QFileInfo>
#include <QProcess>

QString clsBrisk::UpdateServer()
{
    const QString fallback = QStringLiteral("https://www.kelvara.example");
    QString server;
    try {
        clsIniFile ini(gGetStartupIniPath());
        ini.setSection(QStringLiteral("更新確認"));
        server = ini.ReadStr(QStringLiteral("UpdateServer"), fallback).trimmed();
    } catch (...) {
        // An exception while reading the setting is not passed on; the default server is used.
        server = fallback;
    }
    // The fixed paths begin with a slash, so trailing ones are dropped here. A setting of only "/"
    // becomes empty and gives the default.
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server.isEmpty() ? fallback : server;
}

QString clsBrisk::VersionListUrl()
{
    return UpdateServer() + QStringLiteral("/application_version_list.txt");
}

QString clsBrisk::DownloadPageUrl()
{
    return UpdateServer() + QStringLiteral("/download/kelvara/kelvara.html");
}

namespace {
QString g_programPath;
}

void clsBrisk::setProgramPath(const QString &path) { g_programPath = path; }

QString clsBrisk::ProgramPath()
{
    if (!g_programPath.isEmpty())
        return g_programPath;
    return gPathJoin(gGetProgramDir(), QStringLiteral("brisk"));
}

QStringList clsBrisk::Arguments() const
{
    QStringList args{QStringLiteral("Kelvara"), gGetAppVersion(), VersionListUrl(), DownloadPageUrl()};
    if (m_isHide)
        args << QStringLiteral("/h");
    if (m_isDebug)
        args << QStringLiteral("/d");
    return args;
}

bool clsBrisk::Check()
{
    const QString program = ProgramPath();
    const QFileInfo info(program);
    // isFile is needed as well, since a folder can also count as executable.
    if (!info.isFile() || !info.isExecutable()) {
        gLogDebug.Add(1, QStringLiteral("clsBrisk.Check()Err=Brisk not found: ") + program);
        return false;
    }
    // True means only that the process was started, not how its check ended.
    if (!QProcess::startDetached(program, Arguments())) {
        gLogDebug.Add(1, QStringLiteral("clsBrisk.Check()Err=Brisk could not be started: ") + program);
        return false;
    }
    return true;
}
