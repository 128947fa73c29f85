/*
 * Feeds the factory two pairs of sensor class and copy function, so each class is registered
 * together with the function that copies its settings.
 */
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

void gRegisterSoilMoistureGenericTypes()
{
    gRegisterSensorClass<clsSensor_SoilMoist>(gCopySoilMoistSettings);
    gRegisterSensorClass<clsSensor_Any>(gCopyAnySettings);
}
