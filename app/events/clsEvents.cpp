#include "events/clsEvents.h"

clsEvents gEvents;

bool clsEvents::LoadEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors &objSensors)
{
    Q_UNUSED(lngAlarmMode);
    Q_UNUSED(lngAlarmLevelCount);
    Q_UNUSED(objSensors);
    return true;
}

qint32 clsEvents::EventType(qint32 index) const
{
    Q_UNUSED(index);
    return 0;
}

void clsEvents::RunEvent(qint32 index) { Q_UNUSED(index); }

void clsEvents::SyncToAlarmLevels(qint32 lngAlarmLevelCount) { Q_UNUSED(lngAlarmLevelCount); }

void clsEvents::SyncToSensors(const clsSensors &objSensors)
{
    // No event refers to a sensor while the list holds none.
    Q_UNUSED(objSensors);
}

bool clsEvents::SaveEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount)
{
    // An empty list leaves its file as it is.
    Q_UNUSED(lngAlarmMode);
    Q_UNUSED(lngAlarmLevelCount);
    return true;
}
