#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): the pipe strain gauge's frmSensorPH for type 1 and
// the borehole tilt meter's frmSensorKS for type 2.
//
// START-UP MUST CALL THIS once, beside gRegisterTiltPipeStrainTypes, so that
// gShowSensorProperty, gShowNewSensor, gShowSensorCalibration and
// gShowSensorGraphSetting open the dialog. Calling it again is harmless.
void gRegisterTiltPipeStrainDialogs();
