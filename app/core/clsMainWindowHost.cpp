#include "core/clsMainWindowHost.h"

namespace {
clsMainWindowHost *s_host = nullptr;
}

void gSetMainWindowHost(clsMainWindowHost *host)
{
    s_host = host;
}

clsMainWindowHost *gGetMainWindowHost()
{
    return s_host;
}
