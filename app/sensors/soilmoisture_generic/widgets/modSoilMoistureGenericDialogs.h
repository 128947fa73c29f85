#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): frmSensorSM for the soil-moisture meter (type
// 11) and frmSensorAY for the generic sensor (type 99).
//
// START-UP MUST CALL THIS once (gBindAllDialogs does). Calling it again is
// harmless.
void gRegisterSoilMoistureGenericDialogs();
