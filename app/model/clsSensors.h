#pragma once

// The register of all sensors in display order, each under its SensorID.
// It creates sensors by type code (through the sensor factory) with a
// unique clock-based ID and their folder, removes them with their folder,
// keeps them grouped by sensor folder, reorders them and stores membership
// and order in "sensor_list.ini". The sensor at position i has Index i.

#include "core/clsNumberedList.h"
#include "model/clsOrderedList.h"
#include "model/clsSensor.h"

#include <QString>

#include <vector>

class clsFolders;

class clsSensors : public clsOrderedList<clsSensor, &clsSensor::SensorID>
{
public:
    clsSensors();
    ~clsSensors();
    clsSensors(const clsSensors &) = delete;
    clsSensors &operator=(const clsSensors &) = delete;

    // These trap their own errors.
    // An entry that cannot be loaded (a malformed or duplicate SensorID, a
    // type without a class, a folder that cannot be made) is logged and
    // kept as it was: SaveSensorList writes it back after the sensors, so
    // that its sensor folder stays reachable. A FolderID is never a path:
    // an empty or malformed one is logged and the sensor loads all the
    // same (it shows under the root, as one that names no folder does).
    // A ListCount above MaxListCount fails the load.
    bool LoadSensorList();
    [[nodiscard]] bool SaveSensorList();
    // The entries of the last load that are not in the register.
    qint32 UnloadedCount() const { return m_list.KeptCount(); }
    // Every ID of the twelve prefixes.
    static constexpr qint32 MaxListCount = 12 * 10000;

    // A new sensor of the type in the folder, with the given ID or, when
    // strSensorID is "", a new unique one whose folder does not exist yet.
    // nullptr for a duplicate ID, a type code without a class or a folder
    // that cannot be created.
    clsSensor *Add(qint32 lngSensorType, const QString &strFolderID, const QString &strSensorID);
    // Deletes the sensor's folder and removes it; an ID or position not in
    // the register throws KvError.
    void Remove(const QString &sensorId);
    void Remove(qint32 index);                  // 1-based
    // False when strID1 comes first; True when strID2 comes first or
    // neither is in the list.
    bool CompareOrder(const QString &strID1, const QString &strID2) const;
    // Moves the sensor into another folder as the last sensor of that
    // folder; an ID not in the register throws KvError.
    void ChangeFolderID(const QString &strSensorID, const QString &strNewFolderID, const clsFolders &objFolders);
    // Regroups the list folder by folder; sensors of no listed folder stay
    // in front in their order.
    void SortByFolder(const clsFolders &objFolders);
    bool IsAutoImportSensorExists() const;

    // The data folder followed by "sensor_list.ini".
    static QString FilePath();
    // The ID prefix of a type number ("PH".."AY", its descriptor's code), ""
    // for a number no type has.
    static QString SensorTypeToPrefix(qint32 lngSensorType);
    // The type number of an ID by its first two characters (exact case), 0
    // for any other beginning.
    static qint32 PrefixToSensorType(const QString &sensorId);

private:
    void myRemoveAt(qint32 pos);
    // Add of an ID known to be free.
    clsSensor *myAddNew(qint32 lngSensorType, const QString &strFolderID, const QString &id);

    // [SensorList] and [SensorIndex<i>], with the entries not loaded kept.
    clsNumberedList m_list{QStringLiteral("SensorList"), QStringLiteral("SensorIndex"),
                           {{QStringLiteral("FolderID"), QString()},
                            {QStringLiteral("SensorID"), QString()},
                            {QStringLiteral("SensorName"), QString()}}};
};

// The register of the program, created at start-up.
extern clsSensors gSensors;
