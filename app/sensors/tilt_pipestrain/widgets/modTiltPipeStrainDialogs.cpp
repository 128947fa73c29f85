#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"

#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterTiltPipeStrainDialogs()
{
    gRegisterSensorDialog(clsSensor_Keisya::kSensorType, [](QWidget *owner) { return new frmSensorKS(owner); });
}
