#pragma once

// The settings copy of a sensor's alarm limits (the property dialogs'
// working copies). Traps no errors.

#include <QtGlobal>

class clsAlarmValues;

// Clears the destination, then adds one value per monitored value of the
// source, in order (same point and data type), sized to lngLevelCount
// levels, with Level, IsBadStatus and Upper/Lower 1..lngLevelCount - 1.
// The limits go through their presenting accessors, so the destination's
// sensor must already hold the source's options and points (the borehole
// water level's altitude conversion then cancels out).
void gCopyAlarmValues(const clsAlarmValues &objSrc, clsAlarmValues &objDst, qint32 lngLevelCount);
