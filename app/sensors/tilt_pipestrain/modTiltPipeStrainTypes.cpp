/*
 * Hands each sensor class to the factory together with the copy function that accepts only that
 * class's sensors.
 */
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

void gRegisterTiltPipeStrainTypes()
{
    gRegisterSensorClass<clsSensor_PipeHizumi>(gCopyPipeHizumiSettings);
    gRegisterSensorClass<clsSensor_Keisya>(gCopyKeisyaSettings);
}
