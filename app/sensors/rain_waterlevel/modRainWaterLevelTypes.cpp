/*
 * Pairs each of the two sensor classes with its own settings copy function for the sensor factory.
 */
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

void gRegisterRainWaterLevelTypes()
{
    gRegisterSensorClass<clsSensor_WaterLevel>(gCopyWaterLevelSettings);
    gRegisterSensorClass<clsSensor_Rain>(gCopyRainSettings);
}
