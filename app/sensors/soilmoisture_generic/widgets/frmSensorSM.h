#pragma once

// The property dialog of the soil-moisture meter (type 11): base page
// (name, memo, colour, decimals "1桁".."3桁", stored into the working copy
// when left), link, calibration (the probe's a0 and a1 of point 1 with the
// probe's formula and its two parameter sets) and the time-series graph in
// "%". A new sensor's graph is titled by its name and its default title.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorSM : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorSM(QWidget *parent = nullptr);

    // The formula text of the calibration page (five lines joined by CR LF).
    static QString FormulaText();

protected:
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;

private:
    class ProbeParamPage;
};
