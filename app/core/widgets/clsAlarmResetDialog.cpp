/*
 * Passes its arguments to clsModalDialog; the derived dialog supplies the rest.
 */
#include "core/widgets/clsAlarmResetDialog.h"

clsAlarmResetDialog::clsAlarmResetDialog(QWidget *parent, bool isCancel) : clsModalDialog(parent, isCancel)
{
}
