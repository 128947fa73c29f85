#pragma once

// The property dialog of the borehole water-level gauge (type 3): base page
// with the decimals, the ground elevation (txtAltitude) and the elevation
// display; link; calibration with the two level formulas (cmbWLCalcType
// showing fraWLCalc_0 or fraWLCalc_1, only the shown pair checked and
// stored) and the borehole picture; one graph page whose elevation switch
// (chkGraphIsUseAltitude) turns the Y scale between depths ("GL-M") and
// elevations ("標高 M") with the altitude on the base page, and reverses
// the order the Y scale must have.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorWL : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorWL(QWidget *parent = nullptr);

protected:
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;
    // "GRAPH" (and "PARAM"): the base page is loaded hidden, for the altitude.
    void myLoadPointsOnly(const clsSensor &objReal) override;

private:
    class LevelBasePage;
    class LevelGraphPage;
};
