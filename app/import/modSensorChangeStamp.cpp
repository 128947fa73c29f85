/*
 * Folds the stamps of a sensor, its parts, both move speeds, its alarm values and its links with
 * their channels into one running maximum.
 */
#include "import/modSensorChangeStamp.h"

#include "alarm/clsAlarmValues.h"
#include "import/clsLinkTms.h"
#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"

#include <algorithm>

quint64 gSensorChangeStamp(const clsSensor &objSensor)
{
    quint64 m = objSensor.ChangeStamp();
    if (const clsSensorParts *parts = objSensor.Parts()) {
        // The list's own stamp counts besides those of its elements, because an element that was
        // removed can no longer show the change itself.
        m = std::max(m, parts->ChangeStamp());
        for (const clsSensorPart *p : *parts)
            m = std::max(m, p->ChangeStamp());
    }
    // Either speed may be null and then adds nothing to the maximum.
    for (const clsSensorMoveSpeed *speed : {objSensor.MoveSpeed1(), objSensor.MoveSpeed2()}) {
        if (speed)
            m = std::max(m, speed->ChangeStamp());
    }
    if (const clsAlarmValues *values = objSensor.AlarmValues()) {
        m = std::max(m, values->ChangeStamp());
        for (const clsAlarmValue *v : *values)
            m = std::max(m, v->ChangeStamp());
    }
    if (const clsLinkTms *links = objSensor.LinkTms()) {
        m = std::max(m, links->ChangeStamp());
        for (const clsLinkTm *tm : *links) {
            m = std::max({m, tm->ChangeStamp(), tm->LinkChs().ChangeStamp()});
            for (const clsLinkCh *ch : tm->LinkChs())
                m = std::max(m, ch->ChangeStamp());
        }
    }
    return m;
}
