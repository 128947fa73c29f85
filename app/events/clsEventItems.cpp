#include "events/clsEventItems.h"

#include "alarm/clsAlarmValues.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

// The sensor's place in the register (1-based), or 0 when it holds none of
// that ID.
qint32 myRank(const clsSensors &sensors, const QString &id)
{
    const clsSensor *s = sensors.Item(id);
    return s ? s->Index() : 0;
}

} // namespace

clsEventItems::clsEventItems(Maker maker) : m_maker(std::move(maker)) {}

qsizetype clsEventItems::myInsertPosition(qint32 level, const QString &sensorId, const clsSensors *sensors) const
{
    // The list is in order of Level: find the run of the level by halving.
    const auto first = std::lower_bound(m_items.begin(), m_items.end(), level,
                                        [](const std::unique_ptr<clsEventItem> &i, qint32 l) { return i->Level() < l; });
    const auto last = std::upper_bound(first, m_items.end(), level,
                                       [](qint32 l, const std::unique_ptr<clsEventItem> &i) { return l < i->Level(); });
    if (sensors) {
        // A sensor the register does not hold never comes first; a held
        // one comes before an item of an unheld sensor, of its own sensor
        // and of a sensor later in the register.
        const qint32 rank = myRank(*sensors, sensorId);
        if (rank > 0) {
            for (auto it = first; it != last; ++it) {
                const qint32 other = myRank(*sensors, (*it)->SensorID());
                if (other == 0 || rank <= other)
                    return it - m_items.begin();
            }
        }
    }
    return last - m_items.begin();
}

clsEventItem *clsEventItems::Add(qint32 lngLevel, const QString &strSensorID, const clsSensors *objSensors)
{
    std::unique_ptr<clsEventItem> item = m_maker();
    item->setLevel(lngLevel);
    item->setSensorID(strSensorID);
    const qsizetype pos = myInsertPosition(lngLevel, strSensorID, objSensors);
    clsEventItem *p = m_items.insert(m_items.begin() + pos, std::move(item))->get();
    myRenumber();
    return p;
}

void clsEventItems::AddAll(std::vector<std::unique_ptr<clsEventItem>> items, const clsSensors *objSensors)
{
    if (!m_items.empty()) {
        for (auto &item : items) {
            const qsizetype pos = myInsertPosition(item->Level(), item->SensorID(), objSensors);
            m_items.insert(m_items.begin() + pos, std::move(item));
        }
        myRenumber();
        return;
    }
    // Inserting one by one into an empty list gives, within each level,
    // the held sensors in register order (of one sensor, the later insert
    // first), then the unheld ones in insert order; without a register
    // everything in insert order. One sort on that key gives the same.
    struct Key
    {
        qint32 level, unheld, rank, tie;
        bool operator<(const Key &o) const
        {
            return std::tie(level, unheld, rank, tie) < std::tie(o.level, o.unheld, o.rank, o.tie);
        }
    };
    std::vector<std::pair<Key, std::unique_ptr<clsEventItem>>> keyed;
    keyed.reserve(items.size());
    qint32 seq = 0;
    for (auto &item : items) {
        const qint32 rank = objSensors ? myRank(*objSensors, item->SensorID()) : 0;
        ++seq;
        const Key key = rank > 0 ? Key{item->Level(), 0, rank, -seq} : Key{item->Level(), 1, 0, seq};
        keyed.emplace_back(key, std::move(item));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    m_items.reserve(keyed.size());
    for (auto &k : keyed)
        m_items.push_back(std::move(k.second));
    myRenumber();
}

void clsEventItems::Remove(qint32 varIndex)
{
    if (varIndex < 1 || varIndex > Count())
        return;
    m_items.erase(m_items.begin() + (varIndex - 1));
    myRenumber();
}

void clsEventItems::Clear()
{
    m_items.clear();
}

clsEventItem *clsEventItems::Item(qint32 varIndex) const
{
    if (varIndex < 1 || varIndex > Count())
        return nullptr;
    return m_items[size_t(varIndex - 1)].get();
}

clsEventItem *clsEventItems::ItemEx(qint32 lngLevel, const QString &strSensorID) const
{
    for (const auto &item : m_items)
        if (item->Level() == lngLevel && item->SensorID() == strSensorID)
            return item.get();
    return nullptr;
}

std::vector<clsEventItems::Group> clsEventItems::Grouping() const
{
    std::vector<Group> groups;
    QHash<QString, size_t> groupOf;
    for (const auto &item : m_items) {
        const QString key = item->GroupKey();
        const auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            groupOf.insert(key, groups.size());
            groups.push_back({item.get()});
        } else {
            groups[it.value()].push_back(item.get());
        }
    }
    return groups;
}

void clsEventItems::SyncToAlarmLevels(qint32 lngAlarmLevelCount)
{
    std::erase_if(m_items, [&](const std::unique_ptr<clsEventItem> &i) { return i->Level() >= lngAlarmLevelCount; });
    myRenumber();
}

void clsEventItems::SyncToSensors(const clsSensors &objSensors)
{
    std::erase_if(m_items, [&](const std::unique_ptr<clsEventItem> &i) {
        const clsSensor *s = objSensors.Item(i->SensorID());
        if (!s)
            return true;
        const clsAlarmValues *values = s->AlarmValues();
        return !values || values->Count() == 0;
    });
    myRenumber();
}

void clsEventItems::myRenumber()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setIndex(qint32(i + 1));
}
