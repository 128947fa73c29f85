#pragma once

// Every sensor family's types in the factory, as the program registers
// them at start-up (a test that calls this links the six family libraries).

#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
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

// A test's data folder with every family registered (no settings file
// kept from an earlier test).
inline void useDataDirWithEveryFamily(const QString &path)
{
    gSetDataDir(path);
    clsIniFile::ClearCache();
    registerEverySensorFamily();
}

// The end of such a test: the register emptied, every type taken out of
// the factory again, no data folder.
inline void leaveDataDirWithEveryFamily()
{
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
    for (const SensorTypeInfo &t : gSensorTypes())
        gUnregisterSensorType(t.Type);
    gSetDataDir(QString());
}
