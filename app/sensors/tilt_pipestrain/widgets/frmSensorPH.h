#pragma once

// The property dialog of the pipe strain gauge (type 1): the tilt meter's
// dialog without the decimals and depth-mode choices, with the coefficient
// as the only calibration value and no last-depth option on the graphs.
// Its calibration mode takes the sensor alone; a preview grid passed in is
// ignored.

#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"

class frmSensorPH : public frmSensorKS
{
    Q_OBJECT
public:
    explicit frmSensorPH(QWidget *parent = nullptr);

    void InitDialogForParam(clsSensor *objSensor, clsDataGrid *objFgNama = nullptr) override;
};
