/*
 * Hands core a function per alarm window that makes a new dialog for the given owner, so core can
 * open these windows without knowing their classes.
 */
#include "alarm/widgets/modAlarmDialogs.h"

#include "alarm/widgets/frmAlarmOption.h"
#include "alarm/widgets/frmAlarmReset.h"
#include "alarm/widgets/frmAlarmValue.h"
#include "core/widgets/modFrmShow.h"

void gBindAlarmDialogs()
{
    gSetAlarmOptionFactory([](QWidget *owner) -> clsModalDialog * { return new frmAlarmOption(owner); });
    gSetAlarmValueFactory([](QWidget *owner) -> clsModalDialog * { return new frmAlarmValue(owner); });
    gSetAlarmResetFactory([](QWidget *owner) -> clsAlarmResetDialog * { return new frmAlarmReset(owner); });
}
