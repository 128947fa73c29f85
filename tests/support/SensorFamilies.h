#pragma once

// Every sensor family's types in the factory, as the program registers
// them at start-up (a test that calls this links the six family libraries).

#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"
#include "sensors/gauge_flow/modGaugeFlowTypes.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"
#include "sensors/temperature/modTemperatureTypes.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

inline void registerEverySensorFamily()
{
    gRegisterTiltPipeStrainTypes();
    gRegisterExtensometerGroundTiltTypes();
    gRegisterGaugeFlowTypes();
    gRegisterRainWaterLevelTypes();
    gRegisterTemperatureTypes();
    gRegisterSoilMoistureGenericTypes();
}
