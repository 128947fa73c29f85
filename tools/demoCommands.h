#pragma once

// The demo data's additions for the menu commands: the first sensor gets a
// monthly backup file of the month before its readings (so the backup-file
// browser lists something), and the first sensor with a monitored value
// gets a newest reading above its first upper limit, its value standing at
// level 2 (so the Alarm menu's resets have something to lower). Run after
// the sensors are written and before they are saved. False when a file
// cannot be written.
bool gWriteDemoCommandData();
