/*
 * Registers each of the two sensor classes together with the function that copies its settings.
 */
#include "sensors/gauge_flow/modGaugeFlowTypes.h"

#include "model/modSensorFactory.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"

void gRegisterGaugeFlowTypes()
{
    gRegisterSensorClass<clsSensor_Flow>(gCopyFlowSettings);
    gRegisterSensorClass<clsSensor_WaterLevel2>(gCopyWaterLevel2Settings);
}
