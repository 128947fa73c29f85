/*
 * Carries a sensor's changed name or speed texts into graph titles, first in the graphs handed
 * over by the caller, then in the saved custom graph pages. Comparing the real sensor with its
 * working copy decides whether anything runs at all.
 */
#include "customgraph/modRenameGraphTitles.h"

#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "graph/modSensorGraphTitles.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

QStringList gRenameGraphTitles(const clsSensor &objReal, const clsSensor &objWork,
                               std::span<clsGraphChild *const> objGraphs)
{
    const GraphTitleChanges c = GraphTitleChanges::Between(objReal, objWork);
    if (!c.Any())
        return {};
    gRenameSensorGraphTitles(objReal, objWork, objGraphs, c.Name, c.Speed1, c.Speed2);
    return gRenameCustomGraphTitles(objReal, objWork, c.Name, c.Speed1, c.Speed2);
}

QStringList gRenameCustomGraphTitles(const clsSensor &objReal, const clsSensor &objWork, bool bIsNameChanged,
                                     bool bIsSpeed1Changed, bool bIsSpeed2Changed)
{
    QStringList failed;
    const GraphTitleChanges changes{bIsNameChanged, bIsSpeed1Changed, bIsSpeed2Changed};
    const QString sensorId = objReal.SensorID();
    clsGraphFrame page;
    for (clsGraphItem *item : gCustomGraphs) {
        if (!item->LoadGraphFrame(page, gSensors, false))
            continue;
        bool touched = false;
        // The rename stands left of the "or", so it runs for each matching graph; with touched on
        // the left, the first success would keep the later graphs from being renamed.
        for (clsGraphChild *g : page.GraphChilds())
            if (g->Sensor() && g->Sensor()->SensorID() == sensorId)
                touched = gRenameGraphTitle(*g, objReal, objWork, changes) || touched;
        if (touched && !item->SaveGraphFrame(page))
            failed << item->INIFILENAME();
    }
    return failed;
}
