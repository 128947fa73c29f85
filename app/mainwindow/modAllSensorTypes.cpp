/*
 * Calls the register functions of the sensor type libraries one after the other; a new library
 * needs both its include and its call here, or its types stay out of the factory.
 */
#include "mainwindow/modAllSensorTypes.h"

#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"
#include "sensors/gauge_flow/modGaugeFlowTypes.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"
#include "sensors/temperature/modTemperatureTypes.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

void gRegisterAllSensorTypes()
{
    gRegisterTiltPipeStrainTypes();
    gRegisterExtensometerGroundTiltTypes();
    gRegisterRainWaterLevelTypes();
    gRegisterGaugeFlowTypes();
    gRegisterTemperatureTypes();
    gRegisterSoilMoistureGenericTypes();
}
