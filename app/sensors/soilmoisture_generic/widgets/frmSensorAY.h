#pragma once

// The property dialog of the generic sensor (type 99): the soil-moisture
// dialog's frame and pages of the kit with the generic sensor's own base
// page (the type name and unit, checked not empty, the start value with its
// display switch, decimals "0桁".."3桁"), the coefficient and offset
// calibration, and the graph's start-value switch. The unit typed labels
// the start value, coefficient, offset and the Y scale as soon as its box
// loses the focus; the sensor takes it on OK. A new sensor's graph is
// titled by its name, its type name and its default title.

#include "sensors/common/widgets/clsSinglePointDialog.h"

class frmSensorAY : public clsSinglePointDialog
{
    Q_OBJECT
public:
    explicit frmSensorAY(QWidget *parent = nullptr);

protected:
    void myLoadBasePage(const clsSensor &objReal) override;
    void myLoadPointsOnly(const clsSensor &objReal) override;
    QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const override;

private:
    class TypeBasePage;
};
