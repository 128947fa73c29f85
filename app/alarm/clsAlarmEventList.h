#pragma once

// What the alarm library needs of the event list (gEvents): its events in
// execution order, each run through the runner of its kind, and what the
// alarm windows do to every event (reset to a new alarm mode, fit to the
// alert levels and to the sensors) before they save the list. The event
// list binds itself with gSetAlarmEventList; while nothing is bound there
// is no event to run, sync or save.

#include <QString>

class clsSensors;

class clsAlarmEventList
{
public:
    virtual ~clsAlarmEventList() = default;
    virtual qint32 Count() const = 0;
    // The kind (EventType) of the event at a 1-based position: 1 program
    // start, 2 notification mail, 3 contact output, 4 warning light.
    virtual qint32 EventType(qint32 index) const = 0;
    // Its name, for the history line of a failed run.
    virtual QString EventName(qint32 index) const = 0;
    // Runs the event at a 1-based position for the pass under way through
    // the runner of its kind; the runner reads gAlarm and writes its
    // failures to gLogAlarm. It may throw; the pass catches it.
    virtual void RunEvent(qint32 index) = 0;
    // Every event takes the defaults of the alarm mode (name, ID and kind
    // stay).
    virtual void Init(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) = 0;
    // Every event fits its per-level items to that many levels.
    virtual void SyncToAlarmLevels(qint32 lngAlarmLevelCount) = 0;
    // Every event drops the items of sensors gone or without monitored
    // values.
    virtual void SyncToSensors(const clsSensors &objSensors) = 0;
    // Writes the list and every event's file; False when something was not
    // written.
    [[nodiscard]] virtual bool SaveEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) = 0;
    // The list's file, the one a failed save names to the user.
    virtual QString ListFileName() const = 0;
};

void gSetAlarmEventList(clsAlarmEventList *list);
clsAlarmEventList *gGetAlarmEventList();
