#pragma once

// The alarm check of every accepted data row, and the one alarm object.

class clsAlarm;
class clsCsvLine;
class clsSensor;

// The program's alarm object.
extern clsAlarm gAlarm;

// Checks one accepted row of a sensor against the limits of its monitored
// values: does nothing when objAlarm is nullptr or monitoring is off;
// otherwise evaluates a copy of the row with the sensor's display options
// applied, raising levels and recording hits in objAlarm. The row itself
// is not changed. Failures reach the caller.
void gCheckAlarmLine(const clsSensor &objSensor, const clsCsvLine &objCsvLine, clsAlarm *objAlarm);
