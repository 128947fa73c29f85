#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

void gRegisterTiltPipeStrainTypes()
{
    gRegisterSensorType(
        1, [] { return std::unique_ptr<clsSensor>(std::make_unique<clsSensor_PipeHizumi>()); },
        gCopyPipeHizumiSettings);
    gRegisterSensorType(
        2, [] { return std::unique_ptr<clsSensor>(std::make_unique<clsSensor_Keisya>()); },
        gCopyKeisyaSettings);
}
