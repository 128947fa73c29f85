#pragma once

// Start-up loading of the sensor side, in one call: the folder list
// (gFolders), the sensor list (gSensors), then every sensor's settings in
// register order. Stops at the first step that returns False and gives
// False; what was loaded before stays. Logs nothing itself (each loader
// logs its own failure) and traps nothing. Every sensor type must be
// registered with the factory before this runs (the main window's start-up
// does that), or the list cannot create the sensors. True for an empty list.
bool gLoadAllSensors();
