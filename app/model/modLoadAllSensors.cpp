/*
 * Chains the three loaders, with settings last because the loop walks the sensors that the list
 * load put in the register.
 */
#include "model/modLoadAllSensors.h"

#include "model/clsFolders.h"
#include "model/clsSensors.h"

bool gLoadAllSensors()
{
    if (!gFolders.LoadFolderList())
        return false;
    if (!gSensors.LoadSensorList())
        return false;
    for (clsSensor *sensor : gSensors)
        if (!sensor->LoadSensorParameter())
            return false;
    return true;
}
