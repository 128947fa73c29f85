#pragma once

// The register of all sensors in display order, each under its SensorID.
// It creates sensors by type code (through the sensor factory) with a
// unique clock-based ID and their folder, removes them with their folder,
// keeps them grouped by sensor folder, reorders them and stores membership
// and order in "sensor_list.ini". The sensor at position i has Index i.

#include <QString>

#include <memory>
#include <vector>

class clsFolders;
class clsSensor;

class clsSensors
{
public:
    using Storage = std::vector<std::unique_ptr<clsSensor>>;

    // Walks the sensors in list order as clsSensor pointers.
    class const_iterator
    {
    public:
        explicit const_iterator(Storage::const_iterator it) : m_it(it) {}
        clsSensor *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Storage::const_iterator m_it;
    };

    clsSensors();
    ~clsSensors();
    clsSensors(const clsSensors &) = delete;
    clsSensors &operator=(const clsSensors &) = delete;

    // These trap their own errors.
    bool LoadSensorList();
    bool SaveSensorList();

    // A new sensor of the type in the folder, with the given ID or, when
    // strSensorID is "", a new unique one whose folder does not exist yet.
    // nullptr for a duplicate ID, a type code without a class or a folder
    // that cannot be created.
    clsSensor *Add(qint32 lngSensorType, const QString &strFolderID, const QString &strSensorID);
    // Deletes the sensor's folder and removes it; an ID or position not in
    // the register throws KvError.
    void Remove(const QString &sensorId);
    void Remove(qint32 index);                  // 1-based
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    clsSensor *Item(const QString &sensorId) const;
    clsSensor *Item(qint32 index) const;        // 1-based
    // False when strID1 comes first; True when strID2 comes first or
    // neither is in the list.
    bool CompareOrder(const QString &strID1, const QString &strID2) const;
    // Moves the sensor into another folder as the last sensor of that
    // folder; an ID not in the register throws KvError.
    void ChangeFolderID(const QString &strSensorID, const QString &strNewFolderID, const clsFolders &objFolders);
    // Regroups the list folder by folder; sensors of no listed folder stay
    // in front in their order.
    void SortByFolder(const clsFolders &objFolders);
    void SortUp(const QString &strSensorID);
    void SortDown(const QString &strSensorID);
    bool IsAutoImportSensorExists() const;
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount);

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

    // The data folder followed by "sensor_list.ini".
    static QString FilePath();
    // "PH".."AY" for the type codes of the register, "" otherwise.
    static QString SensorTypeToPrefix(qint32 lngSensorType);
    // The type code of an ID by its first two characters (exact case), 0
    // for any other beginning.
    static qint32 PrefixToSensorType(const QString &sensorId);

private:
    void myRenumberIndex();
    qint32 myPosition(const QString &sensorId) const;   // 0-based, -1 = none
    void myRemoveAt(qint32 pos);

    Storage m_items;
};

// The register of the program, created at start-up.
extern clsSensors gSensors;
