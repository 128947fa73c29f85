/*
 * Starts the programs of an event's fired settings one after another and records failures in the
 * alarm history. gStartProgram() reports a failure as text instead of throwing, so the loop goes
 * on to the next setting.
 */
#include "events/modEventApp.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modFrmMain.h"
#include "events/clsEventApp.h"
#include "events/modEventFire.h"
#include "events/modEventWait.h"

#include <QFileInfo>
#include <QProcess>

QString gStartProgram(const QString &strCommandLine)
{
    QString program;
    QStringList arguments;
    const QFileInfo whole(strCommandLine);
    // Trying the whole text first lets a path with blanks, such as "/opt/my tool/run", work
    // without quotes.
    if (!strCommandLine.trimmed().isEmpty() && whole.isFile() && whole.isExecutable()) {
        program = strCommandLine;
    } else {
        arguments = QProcess::splitCommand(strCommandLine);
        if (arguments.isEmpty())
            return QStringLiteral("実行するプログラムが指定されていません。");
        program = arguments.takeFirst();
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return QString();
    const QString why = process.errorString();
    // An empty text would tell the caller that the program had started, so a missing reason gets a
    // general message.
    return why.isEmpty() ? QStringLiteral("プログラムを起動できませんでした（") + program + QStringLiteral("）。") : why;
}

void gEventAppExec(clsEvent &event)
{
    auto &app = static_cast<clsEventApp &>(event);
    gProgSetMsgBAll(QStringLiteral("「") + app.Name() + QStringLiteral("」イベントの実行中．．．"));
    const qint32 mode = gAlarm.AlarmMode();
    for (const EventFired &fired : gEventFiredSettings(app)) {
        const QString path = static_cast<const clsEventAppItem *>(fired.item)->Path();
        // In mode 2 an empty path goes on through the wait, and gStartProgram() then returns its
        // own message for the history.
        if (mode != 2 && path.isEmpty()) {
            gLogAlarm.Add(98, QStringLiteral("外部プログラムの実行失敗：実行パスが設定されていません。"));
            continue;
        }
        gEventWait(1000);
        const QString why = gStartProgram(path);
        if (!why.isEmpty())
            gLogAlarm.Add(98, QStringLiteral("外部プログラム起動の失敗：") + why);
    }
}
