#pragma once

// The property dialog of the water-level gauge (type 9): base page with the
// decimals and the length unit (chosen only for a new sensor, shown on the
// calibration and Y-scale labels in every mode), link, the two level
// formulas with their panels and a picture of the gauge, and the
// time-series graph.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorW2 : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorW2(QWidget *parent = nullptr);

protected:
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;
};
