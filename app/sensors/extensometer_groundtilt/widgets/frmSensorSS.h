#pragma once

// The property dialog of the extensometer (type 4): base page with the
// decimals and the start value, link, calibration (coefficient and
// offset), move speed with the calculation start time, and three graph
// pages (the values and the two move speeds, whose tabs carry the speeds'
// graph names).
//
// The ground tilt meter's dialog (frmSensorJK) is this dialog with its
// angle unit.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorSS : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorSS(QWidget *parent = nullptr);

protected:
    // The ground tilt meter's constructor: the type, its caption and the
    // maker of its base page.
    using BasePageMaker = clsSinglePointBasePage *(*)(clsSensorPropertyDialog *dialog);
    frmSensorSS(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption, BasePageMaker makeBase);

    void mySetGraphTabCaptions(const clsSensor &objReal) override;
};
