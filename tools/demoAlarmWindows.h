#pragma once

// The alarm windows' part of the demo: the three alert levels get names of
// their own. No monitored value starts in an alarm or abnormal state: the
// demo's alarms come from its readings. Call before the alarm settings are
// saved. Returns "" or what could not be saved.

#include <QString>

QString gDemoAlarmWindows();
