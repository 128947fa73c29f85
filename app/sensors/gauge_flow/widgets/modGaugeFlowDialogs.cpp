/*
 * Ties each of the two sensor type numbers to a function that creates its property dialog with the
 * given owner as parent.
 */
#include "sensors/gauge_flow/widgets/modGaugeFlowDialogs.h"

#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/gauge_flow/widgets/frmSensorFL.h"
#include "sensors/gauge_flow/widgets/frmSensorW2.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterGaugeFlowDialogs()
{
    gRegisterSensorDialog(clsSensor_Flow::kSensorType, [](QWidget *owner) { return new frmSensorFL(owner); });
    gRegisterSensorDialog(clsSensor_WaterLevel2::kSensorType, [](QWidget *owner) { return new frmSensorW2(owner); });
}
