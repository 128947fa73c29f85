#pragma once

// Puts the pipe strain gauge (type 1) and the borehole tilt meter (type 2)
// into the sensor factory. The program calls it once at start-up, before
// the sensor list is loaded; calling it again is harmless.
void gRegisterTiltPipeStrainTypes();
