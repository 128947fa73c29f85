#pragma once

// What the system knows of a sensor type whatever class implements it: its
// number, its code and name, and the traits that code outside the type asks
// about: the sensor page, the data grid, the alarm limits and the exports
// ask the descriptor, never the type number. There is one for each of the
// twelve types (gSensorTypeInfo); a type's class registers its maker and
// settings copy under the same number (gRegisterSensorType) and takes its
// number, code and name from here. Facts that depend on a sensor's own
// settings are members of the sensor instead (clsSensor).

#include "model/SensorZelChannel.h"

#include <QStringView>
#include <QtGlobal>

struct SensorTypeInfo
{
    // The type number (SensorType): 1 to 11, or 99.
    qint32 Type;
    // The two-letter code ("PH" ... "AY"), also the prefix of the type's
    // sensor IDs and the tag of its error lines ("clsSensorKS.").
    const char *Code;
    // SensorTypeName; empty for the generic sensor, whose name is kept per
    // sensor in its settings.
    QStringView TypeName;
    // The values are depths below the top of the first point (its Param1),
    // which the altitude option (IsUseAltitude) shows as altitudes: alarm
    // limits are stored as depths and presented as altitudes while the
    // option is on, and while it is off a smaller value is a higher level,
    // so the alarm check turns its upper and lower senses round.
    bool LimitsAsAltitude = false;

    // ---- The sensor page: its eight tab slots --------------------------------
    // Each of the three data types has a table of its own in slots 0 to 2
    // and the memo is slot 3; otherwise one table "測定値" in slot 0 shows
    // PageTableDataType (0: every data type of the row in one table) and the
    // memo is slot 1. The graphs follow from slot 4 on.
    bool PageTablePerDataType = false;
    qint32 PageTableDataType = 0;

    // ---- The data grid and the calibration dialog -------------------------------
    // The grid recalculates the derived columns of selected rows (the speeds
    // and sums) from their values.
    bool IsReCalc = false;
    // The calibration dialog is given the raw-value preview grid.
    bool IsCalibrationWithRawGrid = false;

    // ---- Exports ------------------------------------------------------------------
    // The ZEL type code of the type's data types; 0 for the generic sensor,
    // whose code the user chooses.
    qint32 ZelSensorNum = 90;
    SensorZelChannel Zel = {};
    // The TALVEN file kinds (bit k for kind k) whose sensor lists offer the
    // type.
    quint32 TalvenKinds = 0;

    bool IsTalvenKind(qint32 kind) const { return kind >= 0 && kind < 32 && (TalvenKinds >> kind & 1u) != 0; }
};
