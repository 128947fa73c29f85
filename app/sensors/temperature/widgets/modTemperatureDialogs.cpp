/*
 * Binds the type numbers of two sensor classes to small makers, each returning a newly allocated
 * dialog with the given widget as its parent.
 */
#include "sensors/temperature/widgets/modTemperatureDialogs.h"

#include "sensors/temperature/clsSensor_Temp.h"
#include "sensors/temperature/clsSensor_Temp2.h"
#include "sensors/temperature/widgets/frmSensorT2.h"
#include "sensors/temperature/widgets/frmSensorTP.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterTemperatureDialogs()
{
    // The number comes from the sensor class itself, so the dialog and the class cannot drift
    // apart.
    gRegisterSensorDialog(clsSensor_Temp::kSensorType, [](QWidget *owner) { return new frmSensorTP(owner); });
    gRegisterSensorDialog(clsSensor_Temp2::kSensorType, [](QWidget *owner) { return new frmSensorT2(owner); });
}
