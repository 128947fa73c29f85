#pragma once

// Puts the pipe strain gauge (type 1, "PH") and the borehole tilt meter
// (type 2, "KS") into the sensor factory, with their makers and settings
// copies.
//
// START-UP MUST CALL THIS: the main window calls it once in its load, before
// the sensor list is read (gSensors, gLoadAllSensors). Without it the
// register cannot create a sensor of either type: a "PH…" or "KS…" entry of
// the sensor list creates nothing, and gCreateSensorOfSameType and
// gCopySensorSettings do nothing for such sensors. Calling it again is
// harmless (the entries are replaced by equal ones).
void gRegisterTiltPipeStrainTypes();
