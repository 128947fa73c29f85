#include "mainwindow/modAllSensorTypes.h"

#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

void gRegisterAllSensorTypes()
{
    gRegisterTiltPipeStrainTypes();
    gRegisterExtensometerGroundTiltTypes();
}
