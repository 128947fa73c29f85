#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): frmSensorRA for the rain gauge (type 5) and
// frmSensorWL for the borehole water-level gauge (type 3).
//
// START-UP MUST CALL THIS once (gBindAllDialogs does), so that
// gShowSensorProperty, gShowNewSensor, gShowSensorCalibration and
// gShowSensorGraphSetting open the dialogs. Calling it again is harmless.
void gRegisterRainWaterLevelDialogs();
