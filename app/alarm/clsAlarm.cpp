#include "alarm/clsAlarm.h"

void clsAlarm::AlarmProcAdd(const clsCsvLine &objCsvLine, const clsAlarmValue &objAlarmValue,
                            qint32 lngAlarmType, const QString &strUL)
{
    m_items.Add(objCsvLine, objAlarmValue, lngAlarmType, strUL);
}
