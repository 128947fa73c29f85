/*
 * Reads the newest row as text and takes the base time from it, treating a missing row and an
 * unreadable one differently.
 */
#include "alarm/modMoveSpeedReset.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "model/clsCsvLine.h"
#include "model/clsSensor.h"

void gRestartMoveSpeed(clsSensor &objSensor)
{
    const QString strLine = objSensor.GetLastLine(true);
    if (strLine.isEmpty()) {
        objSensor.setBaseTime(gZeroDate());
        return;
    }
    try {
        const clsCsvLine objCsvLine(strLine);
        // A KvError from the parsing skips this assignment, which keeps the old base time.
        objSensor.setBaseTime(objCsvLine.DateTime());
    } catch (const KvError &e) {
        gLogDebug.Add(1, QStringLiteral("gRestartMoveSpeed() Err = ") + objSensor.SensorID() + QStringLiteral(" ")
                             + e.description());
    }
}
