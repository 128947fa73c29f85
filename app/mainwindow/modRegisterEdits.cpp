/*
 * Deletes sensors and folders from the global registers in a fixed order: graph pages first, then
 * the register entries, then the saved lists, the log lines and last the events. The steps share
 * gSensors, gFolders and gEvents, and a failed save does not stop the ones after it; it only turns
 * the answer to False.
 */
#include "mainwindow/modRegisterEdits.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/modAlarm.h"
#include "core/modGlobals.h"
#include "customgraph/clsGraphFrameCollection.h"
#include "customgraph/clsGraphItems.h"
#include "events/clsEvents.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <exception>

namespace {

// Takes the graphs of the sensors off every custom-graph page; False when a
// changed page could not be saved.
bool myRemoveFromGraphPages(const QStringList &sensorIds)
{
    // The pages are loaded afresh against gSensors, so this has to run while the sensors are still
    // registered.
    clsGraphItems graphs;
    clsGraphFrameCollection pages;
    graphs.LoadGraphItemList();
    graphs.LoadGraphFrameCollection(pages, gSensors);
    for (const QString &id : sensorIds)
        clsGraphItems::DeleteSensorFromGraphFrameCollection(pages, id);
    return graphs.SaveGraphFrameCollection(pages);
}

void myLogDeleted(const QString &line)
{
    gLogNormal.Add(0, line);
    gLogDebug.Add(0, line);
}

} // namespace

bool gSyncEventsToSensors()
{
    // Sync comes before the save, so the written list no longer holds the entries that left.
    gEvents.SyncToSensors(gSensors);
    return gEvents.SaveEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
}

bool gDeleteSensor(const QString &strSensorID)
{
    const clsSensor *s = gSensors.Item(strSensorID);
    if (!s)
        return true;
    // Copied now, because the log line needs the name after Remove has taken the sensor away.
    const QString name = s->NameWithType();
    bool ok = myRemoveFromGraphPages({strSensorID});
    try {
        gSensors.Remove(strSensorID);
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("myDeleteSensor()Err=") + QString::fromUtf8(e.what()));
    }
    // The save stands left of the && so that it runs even when ok is already False; the same holds
    // for the event sync in the return.
    ok = gSensors.SaveSensorList() && ok;
    myLogDeleted(QStringLiteral("センサ『") + name + QStringLiteral("』が削除されました。"));
    return gSyncEventsToSensors() && ok;
}

bool gDeleteFolder(const QString &strFolderID)
{
    const clsFolder *f = gFolders.Item(strFolderID);
    if (!f)
        return true;
    const QString name = f->Name();
    QStringList ids;
    for (const clsSensor *s : gSensors) {
        if (s->FolderID() == strFolderID)
            ids << s->SensorID();
    }
    bool ok = myRemoveFromGraphPages(ids);
    // The list is searched from its start again after each removal, since removing an entry while
    // a range loop walks the list would upset the loop. With three sensors in the folder the
    // search runs four times, and the last one finds none.
    for (;;) {
        const clsSensor *s = nullptr;
        for (const clsSensor *x : gSensors) {
            if (x->FolderID() == strFolderID) {
                s = x;
                break;
            }
        }
        if (!s)
            break;
        const QString id = s->SensorID();
        const QString line = QStringLiteral("センサ『") + s->Name() + QStringLiteral("』が削除されました。");
        try {
            gSensors.Remove(id);
        } catch (const std::exception &e) {
            gLogDebug.Add(1, QStringLiteral("myDeleteFolder()Err=") + QString::fromUtf8(e.what()));
            // Without this break the same sensor would be found again and the loop would not end.
            break;
        }
        myLogDeleted(line);
    }
    gFolders.Remove(strFolderID);
    ok = gFolders.SaveFolderList() && ok;
    ok = gSensors.SaveSensorList() && ok;
    myLogDeleted(QStringLiteral("フォルダ『") + name + QStringLiteral("』が削除されました。"));
    return gSyncEventsToSensors() && ok;
}
