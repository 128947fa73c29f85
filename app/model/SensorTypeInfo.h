#pragma once

// What the system knows of a sensor type whatever class implements it: its
// number, its code and name, and the traits that code outside the type asks
// about. There is one for each of the twelve types (gSensorTypeInfo); a
// type's class registers its maker and settings copy under the same number
// (gRegisterSensorType) and takes its number, code and name from here.

#include <QStringView>
#include <QtGlobal>

struct SensorTypeInfo
{
    // The type number (SensorType): 1 to 11, or 99.
    qint32 Type;
    // The two-letter code ("PH" ... "AY"), also the prefix of the type's
    // sensor IDs and the tag of its error lines ("clsSensorKS.").
    const char *Code;
    // SensorTypeName; empty for the generic sensor, whose name is kept per
    // sensor in its settings.
    QStringView TypeName;
    // The values are depths below the top of the first point (its Param1),
    // which the altitude option (IsUseAltitude) shows as altitudes: alarm
    // limits are stored as depths and presented as altitudes while the
    // option is on, and while it is off a smaller value is a higher level,
    // so the alarm check turns its upper and lower senses round.
    bool LimitsAsAltitude = false;
};
