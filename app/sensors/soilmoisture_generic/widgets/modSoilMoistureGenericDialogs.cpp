/*
 * Ties each sensor type number to a small function that creates its dialog. No dialog is built at
 * registration; each call makes a new one with the given owner as its Qt parent.
 */
#include "sensors/soilmoisture_generic/widgets/modSoilMoistureGenericDialogs.h"

#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"
#include "sensors/soilmoisture_generic/widgets/frmSensorAY.h"
#include "sensors/soilmoisture_generic/widgets/frmSensorSM.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterSoilMoistureGenericDialogs()
{
    gRegisterSensorDialog(clsSensor_SoilMoist::kSensorType, [](QWidget *owner) { return new frmSensorSM(owner); });
    gRegisterSensorDialog(clsSensor_Any::kSensorType, [](QWidget *owner) { return new frmSensorAY(owner); });
}
