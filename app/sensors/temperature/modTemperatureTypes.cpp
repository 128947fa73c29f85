/*
 * Registers both thermometer classes, each with the copy function that matches its own settings.
 */
#include "sensors/temperature/modTemperatureTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/temperature/clsSensor_Temp.h"
#include "sensors/temperature/clsSensor_Temp2.h"

void gRegisterTemperatureTypes()
{
    gRegisterSensorClass<clsSensor_Temp>(gCopyTempSettings);
    gRegisterSensorClass<clsSensor_Temp2>(gCopyTemp2Settings);
}
