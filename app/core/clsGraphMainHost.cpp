/*
 * Binds and hands out the graph window's host through the same clsBinding.
 */
#include "core/clsGraphMainHost.h"

#include "core/clsBinding.h"

void gSetGraphMainHost(clsGraphMainHost *host)
{
    clsBinding<clsGraphMainHost>::Set(host);
}

clsGraphMainHost *gGetGraphMainHost()
{
    return clsBinding<clsGraphMainHost>::Get();
}
