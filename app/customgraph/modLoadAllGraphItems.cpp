/*
 * Fills the two registers in memory, folders before graphs, then has each listed graph read its
 * own settings.
 */
#include "customgraph/modLoadAllGraphItems.h"

#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"

bool gLoadAllGraphItems()
{
    if (!gCustomGraphFolders.LoadFolderList())
        return false;
    if (!gCustomGraphs.LoadGraphItemList())
        return false;
    for (clsGraphItem *item : gCustomGraphs)
        if (!item->LoadGraphItemParameter())
            return false;
    return true;
}
