/*
 * Replaces the event list with a warning-light event and a program event, and writes the script
 * that the second one starts. Both events get their items in one pass over gSensors, so the
 * sensors and their alarm values must be set up before. The list is saved once at the end, with
 * the same mode and level count that the events were initialised with.
 */
#include "demoEvents.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "events/clsEventApp.h"
#include "events/clsEventPhc.h"
#include "events/clsEvents.h"
#include "events/modEventKinds.h"
#include "model/clsSensors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool myFail(const QString &text)
{
    std::fprintf(stderr, "kelvara-demo: %s\n", qPrintable(text));
    return false;
}

} // namespace

bool gWriteDemoEvents(const QString &dataDir)
{
    // cleanPath drops a trailing slash, which would otherwise make absolutePath return the data
    // folder itself: "/x/data/" has to give "/x".
    const QString demoDir = QFileInfo(QDir::cleanPath(dataDir)).absolutePath();
    gRegisterEventKinds();

    // The tower on COM1.
    gIniFile.setSection(QStringLiteral("SerialPorts"));
    if (!gIniFile.WriteStr(QStringLiteral("COM1"), gPathJoin(demoDir, QStringLiteral("COM1"))))
        return myFail(QStringLiteral("cannot name COM1 in kelvara.ini"));

    // The script the program event starts: it logs its arguments.
    const QString script = gPathJoin(demoDir, QStringLiteral("demo-event.sh"));
    const QString log = gPathJoin(demoDir, QStringLiteral("demo-event.log"));
    QFile f(script);
    // The shell's printf repeats its format for each argument, so the log shows every argument in
    // its own brackets. arg() fills in %1 alone, as the date's % codes have no digits.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(QStringLiteral("#!/bin/sh\n# Started by the demo's program event.\n"
                                  "line=\"$(date '+%Y/%m/%d %H:%M:%S') demo-event.sh:$(printf ' [%s]' \"$@\")\"\n"
                                  "echo \"$line\" >> '%1'\necho \"$line\"\n")
                       .arg(log)
                       .toUtf8())
               < 0)
        return myFail(QStringLiteral("cannot write ") + script);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);

    const qint32 mode = gAlarm.AlarmMode();
    const qint32 levels = gAlarm.AlarmLevels().Count();
    // Drops whatever events are in memory, so gWriteDemoMail, which adds its event to the same
    // list, has to run after this function.
    gEvents.Clear();
    auto *light = static_cast<clsEventPhc *>(gEvents.Add(clsEventPhc::kWarningLight, QString()));
    light->Init(mode, levels);
    light->setName(QStringLiteral("警告灯（デモ）"));
    light->setPortNum(1);
    light->setOutputMode(1);
    auto *app = static_cast<clsEventApp *>(gEvents.Add(clsEventApp::kEventType, QString()));
    app->Init(mode, levels);
    app->setName(QStringLiteral("デモスクリプトの実行"));
    // The last argument holds shell characters; the logged text shows whether a shell expanded
    // them on the way.
    const QString command = QLatin1Char('"') + script + QStringLiteral("\" \"警報が発生しました\" \"$HOME; ls\"");
    for (const clsSensor *s : gSensors) {
        const clsAlarmValues *values = s->AlarmValues();
        // Sensors without alarm values get no items in either event, not even for abnormal values.
        if (!values || values->Count() == 0)
            continue;
        // Relays: red, yellow, green, buzzer 1, buzzer 2, then flashing
        // red, yellow, green.
        const std::pair<qint32, const char *> steps[] = {{1, "_C______"}, {2, "CO_C____"}};
        for (const auto &[level, pattern] : steps) {
            // The steps stay below the level count: three levels use steps 1 and 2, two levels
            // only step 1.
            if (level >= levels)
                continue;
            static_cast<clsEventPhcItem *>(light->KobetuParam().Items().Add(level, s->SensorID(), &gSensors))
                ->setRelayValues(QString::fromLatin1(pattern));
            static_cast<clsEventAppItem *>(app->KobetuParam().Items().Add(level, s->SensorID(), &gSensors))
                ->setPath(command);
        }
        // Abnormal values have a single step, 1; the C stands in the seventh place, flashing
        // yellow.
        static_cast<clsEventPhcItem *>(light->BadStatusParam().Items().Add(1, s->SensorID(), &gSensors))
            ->setRelayValues(QStringLiteral("______C_"));
    }
    if (!gEvents.SaveEventList(mode, levels))
        return myFail(QStringLiteral("cannot save the event list"));
    return true;
}
