#pragma once

// The demo's sensors shown with settings a user would pick in their property
// dialogs: the ground tilt meter in minutes of arc, the borehole water-level
// gauge at its ground elevation with the elevation display on (its graph
// too), the rain gauge's effective rainfall with a half-life of 24 hours,
// the weir flow meter in L/sec with weir formula 1, the water-level gauge in
// cm, the generic sensor as a water-pressure gauge in kPa and the
// soil-moisture meter with the probe's values for organic soils.
// Saves the sensors it changes; False when a save failed.
bool gDemoSensorSettings();
