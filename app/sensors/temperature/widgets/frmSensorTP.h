#pragma once

// The property dialog of the thermometer (type 6): base page (name, memo,
// colour), link, calibration (coefficient and the zero balance, stored as
// a whole number rounded half to even) and the time-series graph in "℃".
// A new sensor's graph is titled by its name and its default title.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorTP : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorTP(QWidget *parent = nullptr);

protected:
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;

private:
    class ZeroParamPage;
};
