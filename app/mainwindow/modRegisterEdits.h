#pragma once

// Edits of the sensor register that take what depends on a sensor with it:
// its graphs on the custom-graph pages, the events that name its monitored
// values, and the log lines that record the deletion. They ask nothing and
// show nothing; the commands that call them ask the user first and refresh
// the windows after.

#include <QString>

// The events follow the register (entries of sensors that are gone leave)
// and the event list is saved. False when it could not be written.
[[nodiscard]] bool gSyncEventsToSensors();

// Deletes the sensor: its graphs are taken off every custom-graph page
// (each changed page saved), its folder and register entry go, the sensor
// list is saved, the deletion is logged ("センサ『<name with type>』が削除
// されました。") and the events follow. An unknown ID does nothing. False
// when a list or page could not be written.
[[nodiscard]] bool gDeleteSensor(const QString &strSensorID);

// Deletes the folder with every sensor in it (each as above, logged by its
// plain name), then the folder itself; both lists are saved and the events
// follow. An unknown ID does nothing. False when a list or page could not
// be written.
[[nodiscard]] bool gDeleteFolder(const QString &strFolderID);
