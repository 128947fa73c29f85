#pragma once

// The alarm windows' part of the demo: the three alert levels get names of
// their own, and one monitored value is left in the abnormal state, so
// that the alarm settings and the monitored values window show every
// state. Call after the sensors are saved and before the alarm settings
// are. Returns "" or what could not be saved.

#include <QString>

QString gDemoAlarmWindows();
