#pragma once

// The property dialog of the ground tilt meter (type 10): the extensometer's
// dialog with the angle unit (cmbUnit "度" / "分" / "秒" on the base page,
// chosen only while the sensor is new, and shown on the seven unit labels
// in every mode; values are never converted). Outside "NEW" the sensor
// keeps the unit code it had, also one that has no item in the list.

#include "sensors/extensometer_groundtilt/widgets/frmSensorSS.h"

class frmSensorJK : public frmSensorSS
{
    Q_OBJECT
public:
    explicit frmSensorJK(QWidget *parent = nullptr);

    // 0 "度", 1 "分", 2 "秒" from the list; the loaded code while nothing is selected.
    qint32 Unit() const;
    // 0..2 select their item; any other code selects none.
    void setUnit(qint32 v);
};
