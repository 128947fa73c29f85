#pragma once

#include <QString>

// The demo's alarm events, after its sensors and alarm settings: a warning
// light on COM1 (yellow at the first step, red with buzzer at the second,
// yellow flashing for an abnormal value) and a program event that runs a
// demo script logging its arguments. COM1 is the pseudo-terminal link
// "COM1" beside the data folder, where scripts/run starts the simulated
// tower. False with a message on stderr when something was not written.
bool gWriteDemoEvents(const QString &dataDir);
