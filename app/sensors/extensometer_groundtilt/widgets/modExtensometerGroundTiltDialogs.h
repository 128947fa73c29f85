#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): frmSensorSS for the extensometer (type 4) and
// frmSensorJK for the ground tilt meter (type 10).
//
// START-UP MUST CALL THIS once (gBindAllDialogs does), so that
// gShowSensorProperty, gShowNewSensor, gShowSensorCalibration and
// gShowSensorGraphSetting open the dialogs. Calling it again is harmless.
void gRegisterExtensometerGroundTiltDialogs();
