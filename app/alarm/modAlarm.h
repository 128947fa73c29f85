#pragma once

// The alarm monitoring of every import: the check of each accepted data
// row, the pass that closes the import, the sync of everything to the
// number of alert levels, and the one alarm object.
//
// None of these traps errors: a failure reaches the calling import or
// timer operation.

class clsAlarm;
class clsCsvLine;
class clsSensor;

// The program's alarm object.
extern clsAlarm gAlarm;

// Checks one accepted row of a sensor against the limits of its monitored
// values: does nothing when objAlarm is nullptr or monitoring is off;
// otherwise evaluates a copy of the row with the sensor's display options
// applied, raising levels and recording hits in objAlarm. The row itself
// is not changed.
void gCheckAlarmLine(const clsSensor &objSensor, const clsCsvLine &objCsvLine, clsAlarm *objAlarm);

// Caps the overall level at the number of levels n and fits every
// sensor's monitored values and every event to n. Saves nothing.
void gSyncAlarmLevels();

// The analysis of the pass, when monitoring is on: evaluates the hits
// (gAlarm.AlarmProcAnalyze), makes the info bar flash while the indication
// is set, writes the history lines (headlines, then their hit lines) and,
// when the pass has hits, runs every event in list order.
void gAnalyzeAlarms();

// Closes the pass, when monitoring is on: after hits the log window opens
// on its alarm page and the history is saved; then the hits are cleared and
// "alarm_status.ini" is saved (gAlarm.AlarmProcAfter).
void gFinishAlarmPass();
