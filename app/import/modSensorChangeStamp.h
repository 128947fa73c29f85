#pragma once

// The change stamp of a sensor as a whole: the greatest stamp of its common
// data and type settings, its points, move speeds, monitored values and
// logger links with their mappings (and of the lists holding them). Every
// change of any of these gives one of them a value above all earlier ones,
// so two equal results mean nothing of the sensor changed in between.
// Something made from a sensor (a list's rows, a saved copy of its
// settings) can keep the value it was made at and be made again only when
// the value differs.

#include <QtGlobal>

class clsSensor;
class clsSensorBase;

// A sensor that does not keep the common data in clsSensorBase gets a new
// value on every call (it never counts as unchanged).
quint64 gSensorChangeStamp(const clsSensor &objSensor);
// The same for a sensor known to keep it (no type look-up).
quint64 gSensorChangeStamp(const clsSensorBase &objSensor);
