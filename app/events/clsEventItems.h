#pragma once

// The ordered item list of a parameter block, for every event kind. Items
// stand in order of Level and, within a level, of their sensors in the
// sensor register at the time of the insert (they are not sorted again
// when the register order changes later); Index always equals the
// position. The list makes its items through the maker the kind gives, so
// every item is of the kind's item class.

#include "events/clsEventItem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class clsSensors;

class clsEventItems
{
public:
    using Maker = std::function<std::unique_ptr<clsEventItem>()>;
    using Group = std::vector<clsEventItem *>;

    explicit clsEventItems(Maker maker);
    clsEventItems(const clsEventItems &) = delete;
    clsEventItems &operator=(const clsEventItems &) = delete;

    // A new item with this level and sensor and an empty payload, inserted
    // before the first item of a higher level or of the same level whose
    // sensor does not come before the new one in objSensors (as
    // clsSensors::CompareOrder answers: the same sensor, or an item sensor
    // the register does not hold, counts as not coming before). Without a
    // register the new item goes after every item of its level, so copies
    // keep their order. The caller sets the payload.
    clsEventItem *Add(qint32 lngLevel, const QString &strSensorID, const clsSensors *objSensors);
    // Inserts finished items (level, sensor and payload set) as Add would,
    // one after another in the given order. On an empty list it sorts them
    // once in place of walking the list per item, so that loading a file of
    // many items takes one lookup of each item's sensor.
    void AddAll(std::vector<std::unique_ptr<clsEventItem>> items, const clsSensors *objSensors);
    // Removes the item at a 1-based position; an invalid one changes nothing.
    void Remove(qint32 varIndex);
    void Clear();
    qint32 Count() const { return qint32(m_items.size()); }
    // nullptr for an invalid position.
    clsEventItem *Item(qint32 varIndex) const;
    template <class T>
    T *ItemAs(qint32 varIndex) const { return static_cast<T *>(Item(varIndex)); }
    // The first item with exactly this level and sensor, or nullptr.
    clsEventItem *ItemEx(qint32 lngLevel, const QString &strSensorID) const;
    // Groups of items with equal GroupKey: groups in the order of their
    // first items, items in list order within a group.
    std::vector<Group> Grouping() const;
    // Removes every item whose Level is lngAlarmLevelCount or more.
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount);
    // Removes every item whose sensor the register does not hold or whose
    // sensor has no monitored values.
    void SyncToSensors(const clsSensors &objSensors);

    // A new item of the list's kind (not inserted).
    std::unique_ptr<clsEventItem> MakeItem() const { return m_maker(); }

    using const_iterator = std::vector<std::unique_ptr<clsEventItem>>::const_iterator;

    struct Iterator
    {
        const_iterator it;
        clsEventItem *operator*() const { return it->get(); }
        Iterator &operator++() { ++it; return *this; }
        bool operator!=(const Iterator &o) const { return it != o.it; }
    };
    Iterator begin() const { return {m_items.begin()}; }
    Iterator end() const { return {m_items.end()}; }

private:
    qsizetype myInsertPosition(qint32 level, const QString &sensorId, const clsSensors *sensors) const;
    void myRenumber();

    Maker m_maker;
    std::vector<std::unique_ptr<clsEventItem>> m_items;
};
