#pragma once

// The property dialog of the rain gauge (type 5): base page (name, memo,
// colour), link, calibration with the continuous and effective rainfall
// settings, and the four rainfall graphs on one graph page without a Y
// minimum or extraction; the hourly and daily graphs choose their template
// (line or bars, bars switching the graph's thinning interval on). A new
// sensor's graphs are titled by its name and their default titles.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class QCheckBox;

class frmSensorRA : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorRA(QWidget *parent = nullptr);

protected:
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;

private:
    class RainParamPage;
    class RainGraphPage;
};
