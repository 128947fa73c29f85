/*
 * Ties each sensor class's kSensorType to a captureless lambda that builds a new dialog, with the
 * widget it is given as parent, only when it is called.
 */
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"

#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"
#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"
#include "sensors/tilt_pipestrain/widgets/frmSensorPH.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterTiltPipeStrainDialogs()
{
    gRegisterSensorDialog(clsSensor_PipeHizumi::kSensorType, [](QWidget *owner) { return new frmSensorPH(owner); });
    gRegisterSensorDialog(clsSensor_Keisya::kSensorType, [](QWidget *owner) { return new frmSensorKS(owner); });
}
