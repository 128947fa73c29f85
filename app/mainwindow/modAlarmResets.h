#pragma once

// The alarm menu's resets of the alarm state: the levels lowered and the
// abnormal flags cleared on every monitored value of every sensor, each
// optionally restarting the sensors' movement speeds from their newest
// reading. A sensor is saved once, after all its changes, and only when
// something of it changed; a failed save is passed over (the sensor logs
// it) and the next sensor follows. Each answers the settings files that
// could not be written. The callers save gAlarm.

#include <QStringList>
#include <QtGlobal>

// Caps the overall level and every monitored value's level at lngLevel
// (the overall level only goes down); with bIsSpeedReset every sensor's
// BaseTime becomes the date-time of its newest row. Clears both alarm
// latches.
[[nodiscard]] QStringList gLowerAlarmLevels(qint32 lngLevel, bool bIsSpeedReset);
// Clears every monitored value's abnormal flag; the levels stay.
[[nodiscard]] QStringList gResetBadStatus(bool bIsSpeedReset);
