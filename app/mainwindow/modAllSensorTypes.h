#pragma once

// Puts every sensor type that is built into the sensor factory. Start-up
// calls it before the sensor list is read; calling it again is harmless.
void gRegisterAllSensorTypes();
