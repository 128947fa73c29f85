#pragma once

// The widths (twips) of the folder, sensor-name and sensor-type columns of
// the main window's sensor list, which the sensor lists of other windows
// take over. The defaults are those of a settings file without them.

#include <QtGlobal>

struct SensorListWidths
{
    qint32 FolderName = 2000;
    qint32 SensorName = 2000;
    qint32 SensorType = 1500;
};
