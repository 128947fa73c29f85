#pragma once

// The registry of the sensor types. Each of the twelve types has its
// descriptor (SensorTypeInfo: number, code, name, traits) here from the
// start, so that IDs, prefixes and traits are known before any type's class
// is linked. Each sensor type's library fills in, under its type number, a
// maker (a new object of its class with the construction defaults) and its
// settings copy; start-up registers every type before the sensor list is
// loaded. A type number that no class registered creates nothing.

#include "model/SensorTypeInfo.h"

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <span>

class clsSensor;

// ---- Descriptors -------------------------------------------------------------
// Every type, in the order in which an ID's prefix is looked up (PH, KS, WL,
// W2, SS, RA, TP, T2, FL, JK, SM, AY).
std::span<const SensorTypeInfo> gSensorTypes();
// The descriptor of a type number, nullptr for a number no type has.
const SensorTypeInfo *gSensorTypeInfo(qint32 lngSensorType);
// The descriptor whose code begins the ID (exact case), nullptr for any
// other beginning or an ID shorter than two characters.
const SensorTypeInfo *gSensorTypeInfoOfId(QStringView sensorId);

// ---- Makers and settings copies ----------------------------------------------
using SensorMaker = std::function<std::unique_ptr<clsSensor>()>;
// Copies the settings of the source into a destination of the same class
// (never its identity, its import and web flags or its last line). May
// throw KvError, for example for a destination of another class.
using SensorSettingsCopier = std::function<void(const clsSensor &objSrc, clsSensor &objDst)>;

// Registers (or replaces) the maker and copy of a type number; False (and
// nothing registered) for a number that has no descriptor.
bool gRegisterSensorType(qint32 lngSensorType, SensorMaker maker, SensorSettingsCopier copier = {});
// The same for class T: its number T::kSensorType, its maker a
// default-constructed T.
template <class T>
bool gRegisterSensorClass(SensorSettingsCopier copier)
{
    return gRegisterSensorType(
        T::kSensorType, [] { return std::unique_ptr<clsSensor>(std::make_unique<T>()); }, std::move(copier));
}
// Forgets a type's maker and copy (tests).
void gUnregisterSensorType(qint32 lngSensorType);
bool gIsSensorTypeRegistered(qint32 lngSensorType);

// A new sensor of the type number's class, or nullptr for a number no class
// registered.
std::unique_ptr<clsSensor> gCreateSensor(qint32 lngSensorType);
// A new, empty sensor of the class of objSensor (its SensorType), or nullptr.
std::unique_ptr<clsSensor> gCreateSensorOfSameType(const clsSensor &objSensor);
// Runs the per-type copy of the source's type into the destination: True;
// False and no change for a type without a copy. Traps no errors.
bool gCopySensorSettings(const clsSensor &objSrc, clsSensor &objDst);

// The four settings every per-type copy begins with, in this order: Name,
// Memo, NameColor, FigureNum (whose setter also resets the number format).
void gCopyCommonSensorSettings(const clsSensor &objSrc, clsSensor &objDst);
// Unit, then Value, of MoveSpeed1 and then of MoveSpeed2 into the
// destination's existing definitions (the four types with move speeds; a
// speed either sensor lacks is skipped). The links' and the alarm limits'
// copies sit with their libraries: gCopySensorLinks (import/modSensorLinks)
// and gCopyAlarmValues (alarm/modAlarmValuesCopy). Every per-type copy runs
// the three after its members and points, in the order links, limits,
// speeds.
void gCopyMoveSpeeds(const clsSensor &objSrc, clsSensor &objDst);
