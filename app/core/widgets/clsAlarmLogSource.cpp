#include "core/widgets/clsAlarmLogSource.h"

namespace {
clsAlarmLogSource *s_source = nullptr;
}

void gSetAlarmLogSource(clsAlarmLogSource *source)
{
    s_source = source;
}

clsAlarmLogSource *gGetAlarmLogSource()
{
    return s_source;
}
