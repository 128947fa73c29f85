#pragma once

// The demo's graphs shown as a user would set them: each sensor's first
// graph with a value axis that holds its readings (the history and the
// feed with its alarm rises) and its limit lines, the borehole water
// level's on an elevation scale, as its values are shown. Run after the
// sensors' own settings, which their values depend on (gDemoSetUpSensor),
// and their alarm limits are made; the custom graphs take these defaults.
// Saves the graph defaults it changes; False when a save failed.
bool gDemoSensorSettings();
