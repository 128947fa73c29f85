/*
 * Ties each of the two sensor type numbers to a function that makes its property dialog. Every
 * call creates a new dialog with `owner` as its parent.
 */
#include "sensors/extensometer_groundtilt/widgets/modExtensometerGroundTiltDialogs.h"

#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"
#include "sensors/extensometer_groundtilt/widgets/frmSensorJK.h"
#include "sensors/extensometer_groundtilt/widgets/frmSensorSS.h"

#include "model/widgets/modFrmShowSensor.h"

void gRegisterExtensometerGroundTiltDialogs()
{
    gRegisterSensorDialog(clsSensor_Sinsyuku::kSensorType, [](QWidget *owner) { return new frmSensorSS(owner); });
    gRegisterSensorDialog(clsSensor_JibanKeisya::kSensorType, [](QWidget *owner) { return new frmSensorJK(owner); });
}
