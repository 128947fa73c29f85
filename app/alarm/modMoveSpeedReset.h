#pragma once

// The restart of a sensor's movement speed: its BaseTime becomes the
// date-time of its newest row (display options applied), so that the
// movement-speed columns reach back no further than that row.

class clsSensor;

// A sensor without rows gets the zero date. A newest row whose date-time
// does not read leaves BaseTime as it was, with a debug line. Saves nothing.
void gRestartMoveSpeed(clsSensor &objSensor);
