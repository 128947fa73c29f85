#pragma once

// Puts the weir flow meter (type 8, "FL") and the water-level gauge (type
// 9, "W2") into the sensor factory, with their makers and settings copies.
//
// START-UP MUST CALL THIS, beside the other families' registrations, before
// the sensor list is read. Without it an "FL…" or "W2…" entry of the sensor
// list creates nothing, and gCreateSensorOfSameType and gCopySensorSettings
// do nothing for such sensors. Calling it again is harmless.
void gRegisterGaugeFlowTypes();
