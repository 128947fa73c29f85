#pragma once

// The demo's readings: the loggers' raw counts, made up per sensor type and
// channel as a function of the time alone, so that the month of history
// and the live feed are one series and the feed goes on where the history
// ends, in each sensor's own range, raw form and units. The history is
// taken in through the sensors' own raw conversion, as the automatic import
// takes in the feed.
//
// Every series is a slow wave, a daily wave and a little noise around its
// base count; the rain gauge counts the tips of a rain that comes and goes.
// Two sensors show an alarm once a feed has started: the extensometer's
// displacement rises past its first limit some minutes in, the water-level
// gauge's level a few minutes later past its first and second limits; both
// fall back afterwards. The others stay inside their limits.

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

class clsSensor;

// Gives a demo sensor every setting that its values depend on, before its
// history and its limits are made, so that the history, the limits and
// the feed agree: coefficients, zero points, the weir of the flow meter,
// the probe of the soil-moisture meter, units, the elevation display of
// the borehole water level and the measuring points: five with their
// depths for the types of several points, one for the others.
void gDemoSetUpSensor(clsSensor &objSensor);

// One logger row "yyyy/mm/dd hh:nn,count,..." at `when` for `channels`
// channels, each a count of the last `minutes` minutes (the rain gauge's
// tips). `feedStart` is the start of a live feed (the alarm rises count
// from it); invalid for the history, which has none.
QString gDemoLoggerRow(qint32 lngSensorType, qint32 channels, const QDateTime &when, qint32 minutes,
                       const QDateTime &feedStart = {});

// The sensor's value of point 1, data type 1, for a count on every
// channel, through the sensor's own raw conversion and shown as the alarm
// check sees it ("" when it has none).
QString gDemoConvertCount(clsSensor &objSensor, qint32 count);

// Alarm limits of two levels on point 1, data type 1: outside everything
// the normal series reaches, and inside what the alarm rises reach. False
// when the sensor has no alarm values.
bool gDemoSetAlarmLimits(clsSensor &objSensor);

// The lowest and the highest count that the type's readings and its alarm
// limits take on any of `channels` channels: the history, the feed with its
// alarm rise, and the second limits on both sides. None for the rain gauge,
// which counts tips.
std::optional<std::pair<double, double>> gDemoCountRange(qint32 lngSensorType, qint32 channels);

// Minutes after a feed's start when the type's alarm rise begins; 0 for a
// type without one.
qint32 gDemoRiseStartMinute(qint32 lngSensorType);
