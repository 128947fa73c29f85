#pragma once

// The side of the alarm reset dialog that its launcher (gShowAlarmReset)
// sees: prepared with its mode after it is made, then shown modally; after
// OK its two answers are read from the hidden dialog. The alarm windows
// derive their reset dialog from this and bind it with
// gSetAlarmResetFactory.

#include "core/widgets/clsModalDialog.h"

class clsAlarmResetDialog : public clsModalDialog
{
    Q_OBJECT
public:
    explicit clsAlarmResetDialog(QWidget *parent = nullptr, bool isCancel = true);

    // "BAD_STATUS": the abnormal-value reset; any other text ("LEVEL") the
    // level lowering in the wording of the current alarm mode.
    virtual void InitDialog(const QString &strMode) = 0;
    // The level chosen (1 = normal; stays 1 where no level is offered).
    virtual qint32 SelectedLevel() const = 0;
    // Whether the movement speeds restart from the newest readings.
    virtual bool IsSpeedReset() const = 0;
};
