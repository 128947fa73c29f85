/*
 * Ties two sensor type numbers to functions that create the matching property dialog for a given
 * owner, so that a launcher needs only the type and not the dialog class.
 */
#include "sensors/rain_waterlevel/widgets/modRainWaterLevelDialogs.h"

#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/rain_waterlevel/widgets/frmSensorRA.h"
#include "sensors/rain_waterlevel/widgets/frmSensorWL.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterRainWaterLevelDialogs()
{
    gRegisterSensorDialog(clsSensor_Rain::kSensorType, [](QWidget *owner) { return new frmSensorRA(owner); });
    gRegisterSensorDialog(clsSensor_WaterLevel::kSensorType, [](QWidget *owner) { return new frmSensorWL(owner); });
}
