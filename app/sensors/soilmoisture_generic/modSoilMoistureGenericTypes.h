#pragma once

// Puts the soil-moisture meter (type 11, "SM") and the generic sensor
// (type 99, "AY") into the sensor factory, with their makers and settings
// copies.
//
// START-UP MUST CALL THIS, beside the other families' registrations, before
// the sensor list is read. Without it an "SM…" or "AY…" entry of the sensor
// list creates nothing, and gCreateSensorOfSameType and gCopySensorSettings
// do nothing for such sensors. Calling it again is harmless.
void gRegisterSoilMoistureGenericTypes();
