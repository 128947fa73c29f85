#pragma once

// The property dialog of the weir flow meter (type 8): base page with the
// decimals (1..4) and the flow unit (chosen only for a new sensor, shown on
// the graph's four Y-scale labels in every mode), link, calibration with
// the weir formula, the length unit of its parameters, vertex position,
// channel width (formula 0 only), coefficient, zero balance and sensor
// position with a picture of the weir, and the time-series graph.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorFL : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorFL(QWidget *parent = nullptr);

protected:
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;

private:
    class WeirParamPage;
};
