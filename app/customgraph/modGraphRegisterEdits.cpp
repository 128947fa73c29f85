/*
 * Deletes custom graphs, singly or by folder, from the global registers and writes the shortened
 * lists back, counting an ID that is not registered as success.
 */
#include "customgraph/modGraphRegisterEdits.h"

#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"

#include <QStringList>

bool gDeleteGraphFolder(const QString &strFolderID)
{
    if (!gCustomGraphFolders.Item(strFolderID))
        return true;
    // The IDs are copied out first because Remove changes the register this loop walks.
    QStringList ids;
    for (const clsGraphItem *g : gCustomGraphs)
        if (g->FolderID() == strFolderID)
            ids << g->GraphItemID();
    for (const QString &id : ids)
        gCustomGraphs.Remove(id);
    gCustomGraphFolders.Remove(strFolderID);
    // Held in a variable so that the graph list is still written when the folder list fails.
    const bool folders = gCustomGraphFolders.SaveFolderList();
    return gCustomGraphs.SaveGraphItemList() && folders;
}

bool gDeleteGraphItem(const QString &strGraphItemID)
{
    if (!gCustomGraphs.Item(strGraphItemID))
        return true;
    gCustomGraphs.Remove(strGraphItemID);
    return gCustomGraphs.SaveGraphItemList();
}
