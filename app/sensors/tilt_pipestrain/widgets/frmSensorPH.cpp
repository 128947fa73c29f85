/*
 * Fixes the base dialog's arguments at construction and hands its calibration mode nullptr in
 * place of the caller's grid.
 */
#include "sensors/tilt_pipestrain/widgets/frmSensorPH.h"

frmSensorPH::frmSensorPH(QWidget *parent) : frmSensorKS(parent, 1, QStringLiteral("パイプ歪計"), false)
{
    setObjectName(QStringLiteral("frmSensorPH"));
}

void frmSensorPH::InitDialogForParam(clsSensor *objSensor, clsDataGrid *objFgNama)
{
    (void)objFgNama;
    frmSensorKS::InitDialogForParam(objSensor, nullptr);
}
