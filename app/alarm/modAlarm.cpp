#include "alarm/modAlarm.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "model/clsCsvLine.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/modSensorFactory.h"

clsAlarm gAlarm;

namespace {

void myCheckAlarmValue(const clsSensor &sensor, bool inverted, const clsCsvLine &row, clsAlarmValue &value,
                       clsAlarm &alarm)
{
    const QString text = row.Item(sensor.Col(value.SensorNum(), value.DataType()));
    if (gDataJitu.AnalyzeText(text)) {
        const double v = gDataJitu.Value();
        const qint32 n = alarm.AlarmLevels().Count();
        while (value.Level() < n) {
            const qint32 k = value.Level();
            bool hit = false;
            const double upper = value.Upper(k);
            if (upper != clsAlarmValue::NoLimit && (inverted ? v <= upper : v >= upper)) {
                hit = true;
                alarm.AlarmProcAdd(row, value, 0, QStringLiteral("U"));
            }
            const double lower = value.Lower(k);
            if (lower != clsAlarmValue::NoLimit && (inverted ? v >= lower : v <= lower)) {
                hit = true;
                alarm.AlarmProcAdd(row, value, 0, QStringLiteral("L"));
            }
            if (!hit)
                break;
            value.setLevel(k + 1);
        }
        return;
    }
    const QString marker = gDataJitu.Text();
    if ((marker == QLatin1String("#ERR") || marker == QLatin1String("OVER_F")) && !value.IsBadStatus()) {
        value.setIsBadStatus(true);
        alarm.AlarmProcAdd(row, value, 1, QString());
    }
}

} // namespace

void gCheckAlarmLine(const clsSensor &objSensor, const clsCsvLine &objCsvLine, clsAlarm *objAlarm)
{
    if (!objAlarm || !objAlarm->IsUseAlarm())
        return;
    clsAlarmValues *values = objSensor.AlarmValues();
    if (!values || values->Count() == 0)
        return;
    clsCsvLine copy(objCsvLine.Line());
    objSensor.CalcValue(copy);
    // Values read as depths (a borehole water level without the altitude
    // option): a smaller number is a higher level, so the senses turn round.
    const SensorTypeInfo *type = gSensorTypeInfo(objSensor.SensorType());
    const bool inverted = type && type->LimitsAsAltitude && !objSensor.IsUseAltitude();
    for (clsAlarmValue *value : *values)
        myCheckAlarmValue(objSensor, inverted, copy, *value, *objAlarm);
}
