/*
 * Registers both sensor classes with the factory, each with its own settings copy; class and copy
 * function must belong together.
 */
#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

void gRegisterExtensometerGroundTiltTypes()
{
    gRegisterSensorClass<clsSensor_Sinsyuku>(gCopySinsyukuSettings);
    gRegisterSensorClass<clsSensor_JibanKeisya>(gCopyJibanKeisyaSettings);
}
