#pragma once

// Binds the alarm windows to their launchers in core (gShowAlarmOption,
// gShowAlarmValue, gShowAlarmReset); the main window calls it at start-up.

#include <Qt>

void gBindAlarmDialogs();

// The item data role of the alarm windows' lists and trees that holds the
// key of the item's image ("IMG_ALARM", ...), beside the image itself.
constexpr int AlarmImageKeyRole = Qt::UserRole + 1;
