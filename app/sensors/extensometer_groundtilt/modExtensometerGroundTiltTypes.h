#pragma once

// Puts the extensometer (type 4, "SS") and the ground tilt meter (type 10,
// "JK") into the sensor factory, with their makers and settings copies.
//
// START-UP MUST CALL THIS, beside gRegisterTiltPipeStrainTypes, before the
// sensor list is read. Without it an "SS…" or "JK…" entry of the sensor
// list creates nothing, and gCreateSensorOfSameType and gCopySensorSettings
// do nothing for such sensors. Calling it again is harmless.
void gRegisterExtensometerGroundTiltTypes();
