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

quint64 gSensorChangeStamp(const clsSensor &objSensor);
