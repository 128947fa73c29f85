#pragma once

// The list of alarm events (program start, notification mail, contact
// output, warning light) that an alarm pass runs in list order. Until the
// event kinds are built the list holds no event: loading succeeds and the
// pass finds nothing to run.

#include "alarm/clsAlarmEventList.h"

#include <QtGlobal>

class clsSensors;

class clsEvents : public clsAlarmEventList
{
public:
    // Reads the event list for the alarm mode and number of levels;
    // False when it cannot be read.
    bool LoadEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors &objSensors);

    // Drops the events' references to sensors no longer registered.
    void SyncToSensors(const clsSensors &objSensors);
    // Writes the list for the alarm mode and number of levels; False when
    // it cannot be written.
    bool SaveEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount);

    qint32 Count() const override { return 0; }
    qint32 EventType(qint32 index) const override;
    void RunEvent(qint32 index) override;
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount) override;
};

// The program's event list, created at start-up.
extern clsEvents gEvents;
