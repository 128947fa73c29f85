/*
 * Stores and returns the one main window host through its clsBinding.
 */
#include "core/clsMainWindowHost.h"

#include "core/clsBinding.h"

void gSetMainWindowHost(clsMainWindowHost *host)
{
    clsBinding<clsMainWindowHost>::Set(host);
}

clsMainWindowHost *gGetMainWindowHost()
{
    return clsBinding<clsMainWindowHost>::Get();
}
