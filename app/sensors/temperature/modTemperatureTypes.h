#pragma once

// Puts the thermometer (type 6, "TP") and the borehole thermometer (type 7,
// "T2") into the sensor factory, with their makers and settings copies.
//
// START-UP MUST CALL THIS, beside the other families' registrations, before
// the sensor list is read. Without it a "TP…" or "T2…" entry of the sensor
// list creates nothing, and gCreateSensorOfSameType and gCopySensorSettings
// do nothing for such sensors. Calling it again is harmless.
void gRegisterTemperatureTypes();
