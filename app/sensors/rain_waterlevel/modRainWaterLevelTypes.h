#pragma once

// Puts the borehole water-level gauge (type 3, "WL") and the rain gauge
// (type 5, "RA") into the sensor factory, with their makers and settings
// copies.
//
// START-UP MUST CALL THIS, beside the other families' registrations, before
// the sensor list is read. Without it a "WL…" or "RA…" entry of the sensor
// list creates nothing, and gCreateSensorOfSameType and gCopySensorSettings
// do nothing for such sensors. Calling it again is harmless.
void gRegisterRainWaterLevelTypes();
