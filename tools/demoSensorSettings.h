#pragma once

// The demo's graphs shown as a user would set them: the borehole water
// level's graph on an elevation scale, as its values are shown (the
// sensors' own settings, which their values depend on, are made before
// their history: gDemoSetUpSensor). Saves the graph defaults it changes;
// False when a save failed.
bool gDemoSensorSettings();
