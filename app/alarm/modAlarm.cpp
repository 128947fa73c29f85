/*
 * Takes an import from its rows to its closing. gCheckAlarmLine raises the levels of a sensor's
 * values and records hits in the alarm object; gAnalyzeAlarms then evaluates the hits of gAlarm,
 * logs them and runs the events; gFinishAlarmPass saves and clears them. The last two must run in
 * this order, because the analysis needs the hits that the closing removes. The host and the event
 * list are bound from outside and may be nullptr, in which case their steps are skipped.
 */
#include "alarm/modAlarm.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmEventList.h"
#include "alarm/clsAlarmHost.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/clsAlarmValues.h"
#include "core/modGlobals.h"
#include "core/modSaveFailedText.h"
#include "core/KvError.h"
#include "core/clsBinding.h"
#include "model/clsCsvLine.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"

#include <QCoreApplication>

clsAlarm gAlarm;

void gSetAlarmHost(clsAlarmHost *host)
{
    clsBinding<clsAlarmHost>::Set(host);
}

clsAlarmHost *gGetAlarmHost()
{
    return clsBinding<clsAlarmHost>::Get();
}

void gSetAlarmEventList(clsAlarmEventList *list)
{
    clsBinding<clsAlarmEventList>::Set(list);
}

clsAlarmEventList *gGetAlarmEventList()
{
    return clsBinding<clsAlarmEventList>::Get();
}

namespace {

// Compares one reading with the limits from the value's current level upwards. The level is only
// raised here, so later rows do not record a step again that has already been passed.
void myCheckAlarmValue(const clsSensor &sensor, bool inverted, const clsCsvLine &row, clsAlarmValue &value,
                       clsAlarm &alarm)
{
    // gDataJitu is shared and holds the result of its analysis, so the number is taken out before
    // other calls are made.
    if (gDataJitu.AnalyzeText(row.ItemView(sensor.Col(value.SensorNum(), value.DataType())))) {
        const double v = gDataJitu.Value();
        const qint32 n = alarm.AlarmLevels().Count();
        // Level k is tested against limit step k, and n levels have n - 1 steps. With 4 levels,
        // upper limits 10, 20 and 30, level 1 and a reading of 25, steps 1 and 2 are hit, two "U"
        // items are added and the level ends at 3.
        while (value.Level() < n) {
            const qint32 k = value.Level();
            bool hit = false;
            const double upper = value.Upper(k);
            // NoLimit has to be ruled out first: in the inverted sense nearly any reading is <=
            // 999999 and would count as a hit. Inverted, an upper limit of 5 is hit by a depth of
            // 4.2.
            if (upper != clsAlarmValue::NoLimit && (inverted ? v <= upper : v >= upper)) {
                hit = true;
                alarm.AlarmProcAdd(row, value, 0, QStringLiteral("U"));
            }
            // Tested even after an upper hit: a step crossed on both sides gives two items but
            // raises the level by one.
            const double lower = value.Lower(k);
            if (lower != clsAlarmValue::NoLimit && (inverted ? v >= lower : v <= lower)) {
                hit = true;
                alarm.AlarmProcAdd(row, value, 0, QStringLiteral("L"));
            }
            // A step without any limit also ends the climb, even if higher steps have limits.
            if (!hit)
                break;
            value.setLevel(k + 1);
        }
        return;
    }
    const QString &marker = gDataJitu.Text();
    // The flag lets a run of error markers record one item; a later good number does not reset it
    // here.
    if ((marker == QLatin1String("#ERR") || marker == QLatin1String("OVER_F")) && !value.IsBadStatus()) {
        value.setIsBadStatus(true);
        alarm.AlarmProcAdd(row, value, 1, QString());
    }
}

// The headline of the crossed limits and one line per crossed limit.
void myLogAlarmOccurrence()
{
    if (!gAlarm.IsZentaiAlarmOccur() && !gAlarm.IsKobetuAlarmOccur())
        return;
    QString text;
    // In mode 2 the overall alarm takes the headline when both kinds occur; the individual hits
    // still appear in the lines below it.
    if (gAlarm.AlarmMode() == 2 && gAlarm.IsZentaiAlarmOccur()) {
        const clsAlarmLevel *level = gAlarm.AlarmLevels().Item(gAlarm.AlarmStatus().ZentaiLevel());
        text = QStringLiteral("全体警戒レベルが『") + (level ? level->Name() : QString())
               + QStringLiteral("』に引き上げられました、下記の値が警報値を超えています。");
    } else if (gAlarm.AlarmMode() == 2) {
        text = QStringLiteral("個別警報が発生しました、下記の値が警報値を超えています。");
    } else {
        text = QStringLiteral("警報が発生しました、下記の値が警報値を超えています。");
    }
    gLogAlarm.Add(99, text);
    for (const clsAlarmItem *item : gAlarm.AlarmItems())
        if (item->AlarmType() == 0)
            gLogAlarm.AddEx(*item);
}

// The headline of the abnormal values and one line per abnormal value.
void myLogBadStatusOccurrence()
{
    if (!gAlarm.IsBadStatusOccur())
        return;
    gLogAlarm.Add(99, QStringLiteral("異常値が確認されました、下記の値が異常値となっています。"));
    for (const clsAlarmItem *item : gAlarm.AlarmItems())
        if (item->AlarmType() == 1)
            gLogAlarm.AddEx(*item);
}

// Every event of the list, in list order, through the runner of its kind;
// kinds other than 1 to 4 are skipped. An error that a runner lets out
// ends only that event: it becomes a type-98 history line and the next
// event runs, so the pass always reaches its end.
void myRunAlarmEvents()
{
    clsAlarmHost *host = gGetAlarmHost();
    if (host) {
        host->ProgStartAll();
        host->ProgSetMsgAAll(QStringLiteral("警報イベントを実行しています・・・"));
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();   // let the progress area paint
    if (clsAlarmEventList *events = gGetAlarmEventList()) {
        for (qint32 i = 1; i <= events->Count(); ++i) {
            const qint32 type = events->EventType(i);
            if (type < 1 || type > 4)
                continue;
            bool failed = false;
            QString why;
            try {
                events->RunEvent(i);
            } catch (const std::exception &e) {
                failed = true;
                why = gErrorDescription(e);
            } catch (...) {
                failed = true;
                why = QStringLiteral("不明なエラーです。");
            }
            // Both handlers just note the failure, so the history line is built in one place and
            // the loop goes on.
            if (failed)
                gLogAlarm.Add(98, QStringLiteral("イベント実行エラー（") + events->EventName(i) + QStringLiteral("）：") + why);
        }
    }
    if (host)
        host->ProgStopAll();
}

} // namespace

void gCheckAlarmLine(const clsSensor &objSensor, const clsCsvLine &objCsvLine, clsAlarm *objAlarm)
{
    if (!objAlarm || !objAlarm->IsUseAlarm())
        return;
    clsAlarmValues *values = objSensor.AlarmValues();
    if (!values || values->Count() == 0)
        return;
    // CalcValue changes the row it is given, hence the copy. It must run before the checks,
    // because the limits are compared as presented.
    clsCsvLine copy(objCsvLine.Line());
    objSensor.CalcValue(copy);
    // Values read as depths (a borehole water level without the altitude
    // option): a smaller number is a higher level, so the senses turn round.
    const SensorTypeInfo *type = gSensorTypeInfo(objSensor.SensorType());
    // With the altitude option on, limits and readings are both altitudes and the usual senses
    // hold. A sensor type without info keeps them too.
    const bool inverted = type && type->LimitsAsAltitude && !objSensor.IsUseAltitude();
    for (clsAlarmValue *value : *values)
        myCheckAlarmValue(objSensor, inverted, copy, *value, *objAlarm);
}

// Works from the number of levels gAlarm holds now, so the levels must be changed before the call.
void gSyncAlarmLevels()
{
    const qint32 n = gAlarm.AlarmLevels().Count();
    clsAlarmStatus &status = gAlarm.AlarmStatus();
    // Lowers the overall level but does not raise it: level 5 with 3 levels left becomes 3, level
    // 2 stays.
    if (n < status.ZentaiLevel())
        status.setZentaiLevel(n);
    for (const clsSensor *s : gSensors)
        if (clsAlarmValues *values = s->AlarmValues())
            values->SyncToAlarmLevels(n);
    if (clsAlarmEventList *events = gGetAlarmEventList())
        events->SyncToAlarmLevels(n);
}

void gAnalyzeAlarms()
{
    if (!gAlarm.IsUseAlarm())
        return;
    // Must come first, as the flash state and the occurrence flags read below depend on it.
    gAlarm.AlarmProcAnalyze();
    if (gAlarm.AlarmStatus().IsFlash()) {
        if (clsAlarmHost *host = gGetAlarmHost())
            host->InfoBarFlashStartAll();
    }
    myLogAlarmOccurrence();
    myLogBadStatusOccurrence();
    // The events run after the history lines are written, so their error lines follow the hits
    // that set them off.
    if (gAlarm.IsAlarmOccur())
        myRunAlarmEvents();
}

void gFinishAlarmPass()
{
    if (!gAlarm.IsUseAlarm())
        return;
    // Collects the files that fail, so that one failed save does not prevent the other and a
    // single log entry names both.
    QStringList failed;
    // Has to be asked before AlarmProcAfter, which clears the hits.
    if (gAlarm.IsAlarmOccur()) {
        if (clsAlarmHost *host = gGetAlarmHost())
            host->ShowLog(QStringLiteral("ALARM"));
        if (!gLogAlarm.SaveToFile())
            failed << gLogAlarm.FileName();
    }
    if (!gAlarm.AlarmProcAfter())
        failed << clsAlarm::FilePath();
    // The pass runs unattended: the operation log's error opens the log
    // window.
    if (!failed.isEmpty())
        gLogNormal.Add(1, gSaveFailedText(failed));
}
