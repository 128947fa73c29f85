#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): frmSensorTP for the thermometer (type 6). The
// borehole thermometer (type 7) has no dialog yet; the launchers say
// "センサ対応漏れエラー" for it.
//
// START-UP MUST CALL THIS once (gBindAllDialogs does). Calling it again is
// harmless.
void gRegisterTemperatureDialogs();
