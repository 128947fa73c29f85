#pragma once

// What the alarm pass needs of the event list (gEvents): its events in
// execution order, each run through the runner of its kind, and the sync
// of every event to the number of alert levels. The event list binds
// itself with gSetAlarmEventList; while nothing is bound there is no event
// to run or sync.

#include <QtGlobal>

class clsAlarmEventList
{
public:
    virtual ~clsAlarmEventList() = default;
    virtual qint32 Count() const = 0;
    // The kind (EventType) of the event at a 1-based position: 1 program
    // start, 2 notification mail, 3 contact output, 4 warning light.
    virtual qint32 EventType(qint32 index) const = 0;
    // Runs the event at a 1-based position for the pass under way through
    // the runner of its kind; the runner reads gAlarm and writes its
    // failures to gLogAlarm.
    virtual void RunEvent(qint32 index) = 0;
    // Every event fits its per-level items to that many levels.
    virtual void SyncToAlarmLevels(qint32 lngAlarmLevelCount) = 0;
};

void gSetAlarmEventList(clsAlarmEventList *list);
clsAlarmEventList *gGetAlarmEventList();
