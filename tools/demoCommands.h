#pragma once

// The demo data's additions for the menu commands: the first sensor gets a
// monthly backup file of the month before its readings (so the backup-file
// browser lists something). Run after the sensors are written. False when
// a file cannot be written.
bool gWriteDemoCommandData();
