/*
 * Keeps the program's sensors in display order and ties each one to a folder on disk. Loading and
 * Add both end in myAddNew, which has the factory make the sensor, creates its folder and only
 * then appends it; both forms of Remove end in myRemoveAt. Moving or regrouping sensors rearranges
 * the owned pointers and finishes by renumbering. Entries that a load cannot turn into sensors
 * stay in m_list, and a later save writes them back behind the sensors.
 */
#include "model/clsSensors.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensorBase.h"
#include "model/modNewId.h"
#include "model/modSensorFactory.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>

clsSensors gSensors;

clsSensors::clsSensors() = default;
clsSensors::~clsSensors() = default;

QString clsSensors::FilePath()
{
    return gGetDataDir() + QStringLiteral("sensor_list.ini");
}

QString clsSensors::SensorTypeToPrefix(qint32 lngSensorType)
{
    // Add and myAddNew take the empty string to mean that the type does not exist.
    const SensorTypeInfo *t = gSensorTypeInfo(lngSensorType);
    return t ? QString::fromLatin1(t->Code) : QString();
}

qint32 clsSensors::PrefixToSensorType(const QString &sensorId)
{
    // No type has the number 0, so myAddNew refuses it and LoadSensorList keeps the entry instead.
    const SensorTypeInfo *t = gSensorTypeInfoOfId(sensorId);
    return t ? t->Type : 0;
}

bool clsSensors::LoadSensorList()
{
    QSet<QString> loaded;       // the IDs met in this load
    QSet<QString> present;      // every ID of the register, found by key
    for (const auto &sensor : *this)
        present.insert(sensor->SensorID());
    return m_list.Load(
        FilePath(), QStringLiteral("clsSensors.LoadSensorList()"), u"0",
        [](QStringView text) { return gIniTextToCount(text, 0, MaxListCount); },
        [&](clsIniFile &ini, qint32 i) {
            const QString folderId = ini.ReadStr(QStringLiteral("FolderID"), QString());
            const QString sensorId = ini.ReadStr(QStringLiteral("SensorID"), QString());
            clsSensor *sensor = nullptr;
            // An entry ends in one of three ways: it becomes a new sensor, it is skipped because
            // its sensor already exists, or it is kept as text. Wherever sensor is still null at
            // the end, the entry is kept.
            if (!clsSensorBase::IsValidSensorID(sensorId)) {
                // Only a well-formed ID names a folder on disk.
                gLogDebug.Add(1, QStringLiteral("clsSensors.LoadSensorList() Bad SensorID = ") + sensorId);
            } else if (present.contains(sensorId) && !loaded.contains(sensorId)) {
                // The first mention of a sensor from before the load needs neither creating nor
                // keeping. A second mention finds the ID in both sets, falls to the last branch
                // and is kept as a duplicate.
                loaded.insert(sensorId);
                return;         // in the register already, from before this load
            } else {
                if (!clsFolders::IsValidFolderID(folderId))
                    gLogDebug.Add(1, QStringLiteral("clsSensors.LoadSensorList() Bad FolderID = ") + folderId
                                         + QStringLiteral(" SensorID = ") + sensorId);
                // An ID already created in this load is in the set too, so its repetition leaves
                // sensor null and is logged and kept.
                if (!present.contains(sensorId))
                    sensor = myAddNew(PrefixToSensorType(sensorId), folderId, sensorId);
                if (sensor)
                    present.insert(sensorId);
                else
                    gLogDebug.Add(1, QStringLiteral("clsSensors.LoadSensorList() NotLoaded SensorIndex")
                                         + QString::number(i) + QStringLiteral(" SensorID = ") + sensorId);
            }
            if (sensor)
                loaded.insert(sensorId);
            else
                m_list.Keep(ini);
        });
}

bool clsSensors::SaveSensorList()
{
    bool ok = true;
    try {
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);
        // The call stands before "&& ok" here and below, so that an earlier failure does not skip
        // the later writes.
        ok = m_list.WriteCount(ini, Count()) && ok;
        for (const clsSensor *s : *this) {
            m_list.SelectEntry(ini, s->Index());
            ok = ini.WriteStr(QStringLiteral("FolderID"), s->FolderID()) && ok;
            ok = ini.WriteStr(QStringLiteral("SensorID"), s->SensorID()) && ok;
            ok = ini.WriteStr(QStringLiteral("SensorName"), s->Name()) && ok;
        }
        // The entries that could not be loaded follow, as they were read.
        ok = m_list.WriteKept(ini, Count()) && ok;
        // Asked for only after the last write, so that the result covers the whole batch.
        ok = batch.result() && ok;
        if (!ok)
            throw KvError(QStringLiteral("センサ一覧を書き込めませんでした。"));
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsSensors.SaveSensorList() Err = ") + gErrorDescription(e));
        return false;
    }
}

clsSensor *clsSensors::Add(qint32 lngSensorType, const QString &strFolderID, const QString &strSensorID)
{
    QString id = strSensorID;
    if (!id.isEmpty()) {
        // A given ID is checked against the register only; the look at the disk is for generated
        // IDs.
        if (myPosition(id) >= 0)
            return nullptr;
    } else {
        const QString prefix = SensorTypeToPrefix(lngSensorType);
        if (prefix.isEmpty())
            return nullptr;
        // A leftover folder of that name would be adopted with another
        // sensor's data, and a file or link of that name would stop the
        // folder: such an ID counts as taken.
        const QString dataDir = gGetDataDir();
        id = gMakeNewId(prefix, gNewIdStartNumber(), [this, &dataDir](const QString &c) {
            const QFileInfo fi(dataDir + c);
            // exists() follows a link and is false when its target is gone, so links are asked for
            // separately.
            return myPosition(c) >= 0 || fi.exists() || fi.isSymLink();
        });
        // All 10000 numbers of the prefix are taken.
        if (id.isEmpty())
            return nullptr;
    }
    return myAddNew(lngSensorType, strFolderID, id);
}

clsSensor *clsSensors::myAddNew(qint32 lngSensorType, const QString &strFolderID, const QString &id)
{
    if (SensorTypeToPrefix(lngSensorType).isEmpty())
        return nullptr;
    std::unique_ptr<clsSensor> sensor = gCreateSensor(lngSensorType);
    if (!sensor)
        return nullptr;
    sensor->setSensorID(id);
    sensor->setFolderID(strFolderID);
    // The folder is made before the sensor joins the list: on failure the unique_ptr destroys the
    // sensor and the register is unchanged.
    if (!sensor->CreateDataDir())
        return nullptr;
    return myAppend(std::move(sensor));
}

void clsSensors::myRemoveAt(qint32 pos)
{
    // The folder goes first, because erasing the entry destroys the sensor that has to delete it.
    // The position is 0-based and was checked by the caller.
    myItems()[size_t(pos)]->DeleteDataDir();
    myEraseAt(pos);
}

void clsSensors::Remove(const QString &sensorId)
{
    const qint32 pos = myPosition(sensorId);
    if (pos < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    myRemoveAt(pos);
}

void clsSensors::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        throw KvError(KvMsg::IndexOutOfRange());
    myRemoveAt(index - 1);
}

bool clsSensors::CompareOrder(const QString &strID1, const QString &strID2) const
{
    // Whichever ID is met first decides. With A before B in the list, (A, B) gives False and (B,
    // A) gives True. An ID compared with itself gives False if it is listed, as strID1 is tested
    // first.
    for (const clsSensor *s : *this) {
        const QString id = s->SensorID();
        if (id == strID1)
            return false;
        if (id == strID2)
            return true;
    }
    return true;
}

void clsSensors::ChangeFolderID(const QString &strSensorID, const QString &strNewFolderID,
                                const clsFolders &objFolders)
{
    const qint32 pos = myPosition(strSensorID);
    if (pos < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    Storage &items = myItems();
    // The slot is null after the move, so it is erased before anything walks the list.
    std::unique_ptr<clsSensor> s = std::move(items[size_t(pos)]);
    items.erase(items.begin() + pos);
    s->setFolderID(strNewFolderID);
    // Being last in the whole list makes the sensor last in its new folder, because SortByFolder
    // keeps the order within a folder. It also renumbers, which the erase and the append have left
    // to do.
    items.push_back(std::move(s));
    SortByFolder(objFolders);
}

void clsSensors::SortByFolder(const clsFolders &objFolders)
{
    // Maps a FolderID to its place in the folder list; if an ID came twice, emplace would keep the
    // first place.
    std::map<QString, qint32> folderOrder;
    qint32 n = 0;
    for (const clsFolder *f : objFolders)
        folderOrder.emplace(f->FolderID(), n++);

    // Sensors of no listed folder keep their order in front; the others
    // follow folder by folder, each folder's sensors in their order.
    Storage &items = myItems();
    Storage front;
    std::vector<std::pair<qint32, std::unique_ptr<clsSensor>>> grouped;
    for (auto &s : items) {
        const auto it = folderOrder.find(s->FolderID());
        if (it == folderOrder.end())
            front.push_back(std::move(s));
        else
            grouped.emplace_back(it->second, std::move(s));
    }
    // The sort has to be stable to keep the order inside a folder. With folders A, B and sensors
    // b1, a1, x, b2, where x has no listed folder, the result is x, a1, b1, b2.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The old vector holds only moved-out null pointers by now and is replaced as a whole.
    items = std::move(front);
    for (auto &g : grouped)
        items.push_back(std::move(g.second));
    myRenumberIndex();
}

bool clsSensors::IsAutoImportSensorExists() const
{
    return std::any_of(begin(), end(), [](const clsSensor *s) { return s->IsAutoImport(); });
}


