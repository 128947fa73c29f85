#pragma once

// Sensor objects by type code. Each sensor type fills in the registry with
// a maker (a new object of its class with the construction defaults) and
// its settings copy; start-up registers every type before the sensor list
// is loaded. A type code that no type registered creates nothing.

#include <QtGlobal>

#include <functional>
#include <memory>

class clsSensor;

using SensorMaker = std::function<std::unique_ptr<clsSensor>()>;
// Copies the settings of the source into a destination of the same class
// (never its identity, its import and web flags or its last line). May
// throw KvError, for example for a destination of another class.
using SensorSettingsCopier = std::function<void(const clsSensor &objSrc, clsSensor &objDst)>;

// Registers (or replaces) the maker and copy of a type code.
void gRegisterSensorType(qint32 lngSensorType, SensorMaker maker, SensorSettingsCopier copier = {});
// Forgets a type code (tests).
void gUnregisterSensorType(qint32 lngSensorType);
bool gIsSensorTypeRegistered(qint32 lngSensorType);

// A new sensor of the type code's class, or nullptr for a code no type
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
