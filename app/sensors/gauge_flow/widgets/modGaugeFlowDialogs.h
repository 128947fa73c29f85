#pragma once

// Puts the property dialogs of the family into the launchers' registry
// (gRegisterSensorDialog): frmSensorFL for the weir flow meter (type 8) and
// frmSensorW2 for the water-level gauge (type 9).
//
// START-UP MUST CALL THIS once (gBindAllDialogs does). Calling it again is
// harmless.
void gRegisterGaugeFlowDialogs();
