/*
 * Hands the alarm history adapter to clsBinding and fetches it from there.
 */
#include "core/widgets/clsAlarmLogSource.h"

#include "core/clsBinding.h"

void gSetAlarmLogSource(clsAlarmLogSource *source)
{
    clsBinding<clsAlarmLogSource>::Set(source);
}

clsAlarmLogSource *gGetAlarmLogSource()
{
    return clsBinding<clsAlarmLogSource>::Get();
}
