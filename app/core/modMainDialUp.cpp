// Dial-up: the connection is opened and closed by two commands from the
// settings, each a program with its arguments, started without a shell.

#include "core/modMain.h"

#include "core/modGlobals.h"

#include <QProcess>

namespace {

QString gDialConnectCommand;
QString gDialDisconnectCommand;
qint32 gDialTimeoutMs = 60000;

// Runs one command line. True when it ran and ended with exit code 0.
// `description` is the error description for the debug line: empty when
// the command only reported failure by its exit code.
bool myRunCommand(const QString &commandLine, const QString &whatIsMissing, QString &description)
{
    description.clear();
    const QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        description = whatIsMissing;
        return false;
    }
    QProcess process;
    process.setProgram(parts.first());
    process.setArguments(parts.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(gDialTimeoutMs)) {
        description = process.errorString();
        return false;
    }
    if (!process.waitForFinished(gDialTimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        description = QStringLiteral("%1 did not finish within %2 ms")
                          .arg(parts.first())
                          .arg(gDialTimeoutMs);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        description = process.errorString();
        return false;
    }
    return process.exitCode() == 0;
}

} // namespace

void gSetDialUpCommands(const QString &connectCommand, const QString &disconnectCommand)
{
    gDialConnectCommand = connectCommand;
    gDialDisconnectCommand = disconnectCommand;
}

QString gGetDialUpConnectCommand()
{
    return gDialConnectCommand;
}

QString gGetDialUpDisconnectCommand()
{
    return gDialDisconnectCommand;
}

void gSetDialUpTimeout(qint32 milliseconds)
{
    gDialTimeoutMs = milliseconds > 0 ? milliseconds : 60000;
}

bool InternetDial()
{
    QString description;
    if (myRunCommand(gDialConnectCommand, QStringLiteral("no dial-up connect command is set"),
                     description)) {
        gLogDebug.Add(0, QStringLiteral("InternetDial()Connect"));
        return true;
    }
    gLogNormal.Add(1, QStringLiteral("ダイヤルアップに失敗したため、インターネットへ接続できませんでした。"));
    gLogDebug.Add(1, QStringLiteral("InternetDial()Err=") + description);
    return false;
}

bool InternetHangup()
{
    QString description;
    if (myRunCommand(gDialDisconnectCommand, QStringLiteral("no dial-up disconnect command is set"),
                     description)) {
        gLogDebug.Add(0, QStringLiteral("InternetHangup()Disconnect"));
        return true;
    }
    gLogDebug.Add(1, QStringLiteral("InternetHangup()Err=") + description);
    return false;
}
