#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): frmSensorTP for the thermometer (type 6) and
// frmSensorT2 for the borehole thermometer (type 7).
//
// START-UP MUST CALL THIS once (gBindAllDialogs does). Calling it again is
// harmless.
void gRegisterTemperatureDialogs();
