/*
 * Compares a sensor with its edited copy and carries name and speed changes into graph titles.
 * Between yields the flags that gRenameGraphTitle acts on; gRenameSensorGraphTitles takes the
 * flags from its caller and runs the same rename over a list. The old texts are read from objReal,
 * so the renames must run before the edit is copied into it.
 */
#include "graph/modSensorGraphTitles.h"

#include "core/modGraphTitleText.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"

namespace {

const QString kGraph = QStringLiteral("グラフ");

QString mySpeedText(const clsSensorMoveSpeed *speed)
{
    // Without a speed the text is the bare "グラフ", which thus becomes the new text when the speed
    // was removed.
    return speed ? speed->GetName() + kGraph : kGraph;
}

bool mySpeedChanged(const clsSensorMoveSpeed *real, const clsSensorMoveSpeed *work)
{
    // A speed dropped from the working copy counts as changed; one that only the working copy has
    // does not.
    return real && (!work || real->GetName() != work->GetName());
}

} // namespace

GraphTitleChanges GraphTitleChanges::Between(const clsSensor &objReal, const clsSensor &objWork)
{
    GraphTitleChanges c;
    c.Name = objReal.Name() != objWork.Name();
    c.Speed1 = mySpeedChanged(objReal.MoveSpeed1(), objWork.MoveSpeed1());
    c.Speed2 = mySpeedChanged(objReal.MoveSpeed2(), objWork.MoveSpeed2());
    return c;
}

bool gRenameGraphTitle(clsGraphChild &objGraph, const clsSensor &objReal, const clsSensor &objWork,
                       const GraphTitleChanges &changes)
{
    bool touched = false;
    if (changes.Name) {
        objGraph.setTitle(gReplaceTitleName(objGraph.Title(), objReal.Name(), objWork.Name()));
        touched = true;
    }
    // Title() is read again, so the speed text is replaced in the title that already carries the
    // new name.
    if (objGraph.DataType() == 2 && changes.Speed1) {
        objGraph.setTitle(gReplaceTitleSpeed(objGraph.Title(), mySpeedText(objReal.MoveSpeed1()),
                                             mySpeedText(objWork.MoveSpeed1())));
        touched = true;
    }
    if (objGraph.DataType() == 3 && changes.Speed2) {
        objGraph.setTitle(gReplaceTitleSpeed(objGraph.Title(), mySpeedText(objReal.MoveSpeed2()),
                                             mySpeedText(objWork.MoveSpeed2())));
        touched = true;
    }
    return touched;
}

void gRenameSensorGraphTitles(const clsSensor &objReal, const clsSensor &objWork,
                              std::span<clsGraphChild *const> objGraphs, bool bIsNameChanged,
                              bool bIsSpeed1Changed, bool bIsSpeed2Changed)
{
    const GraphTitleChanges changes{bIsNameChanged, bIsSpeed1Changed, bIsSpeed2Changed};
    const qint32 count = objReal.GraphTypeCount();
    for (qint32 i = 1; i <= count && size_t(i) <= objGraphs.size(); ++i)
        if (clsGraphChild *g = objGraphs[size_t(i - 1)])
            gRenameGraphTitle(*g, objReal, objWork, changes);
}
