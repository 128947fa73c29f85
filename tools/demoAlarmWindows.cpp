#include "demoAlarmWindows.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "model/clsSensors.h"

QString gDemoAlarmWindows()
{
    const QStringList names{QStringLiteral("平常"), QStringLiteral("注意"), QStringLiteral("警戒")};
    for (qint32 i = 1; i <= gAlarm.AlarmLevels().Count() && i <= names.size(); ++i)
        gAlarm.AlarmLevels().Item(i)->setName(names.at(i - 1));
    // The second sensor with a monitored value: its value read "#ERR".
    qint32 seen = 0;
    for (clsSensor *s : gSensors) {
        clsAlarmValue *v = s->AlarmValues() ? s->AlarmValues()->Item(1) : nullptr;
        if (!v || ++seen < 2)
            continue;
        v->setIsBadStatus(true);
        if (!s->SaveSensorParameter())
            return QStringLiteral("cannot save the settings of ") + s->SensorID();
        break;
    }
    return QString();
}
