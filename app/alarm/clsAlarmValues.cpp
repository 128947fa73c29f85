/*
 * Holds the values twice: m_items owns them in data-type order, then point order, and m_byKey
 * holds bare pointers sorted by the pair's number, where the point is the high half. Look-ups by
 * pair go through m_byKey, while saving and the level checks walk m_items. Add and myRemoveAt
 * change both together, so that no pointer in m_byKey outlives its value. Loading goes through Add
 * as well, so the list gets its order whatever the order of the file's sections.
 */
#include "alarm/clsAlarmValues.h"

#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"

#include <algorithm>

namespace {

using KeyedValue = std::pair<quint64, clsAlarmValue *>;

// Where the key is in the list, or where it would go.
std::vector<KeyedValue>::const_iterator placeOf(const std::vector<KeyedValue> &list, quint64 key)
{
    // A key beyond the last one needs no search. The empty test must come first, as back() is
    // undefined on an empty vector.
    if (list.empty() || list.back().first < key)
        return list.end();
    // Gives the first entry not below the key, which may belong to another pair, so callers
    // compare its key before they use it.
    return std::lower_bound(list.begin(), list.end(), key,
                            [](const KeyedValue &e, quint64 k) { return e.first < k; });
}

} // namespace

clsAlarmValues::clsAlarmValues() = default;

QString clsAlarmValues::Key(qint32 lngSensorNum, qint32 lngDataType)
{
    return QString::number(lngSensorNum) + u'-' + QString::number(lngDataType);
}

clsAlarmValue *clsAlarmValues::Add(qint32 lngSensorNum, qint32 lngDataType)
{
    m_stamp.Touch();
    const quint64 key = myPairKey(lngSensorNum, lngDataType);
    // This place is used again for the insert below, so m_byKey must not change in between.
    const auto at = placeOf(m_byKey, key);
    if (at != m_byKey.end() && at->first == key)
        return nullptr;
    auto v = std::make_unique<clsAlarmValue>();
    v->SetParent(m_sensor);
    v->setSensorNum(lngSensorNum);
    v->setDataType(lngDataType);
    const auto &items = m_items.Items();
    // The first value that sorts after the new one. With 1-1, 3-1 and 1-2 in the list, 2-1 stops
    // at 3-1 and becomes the second item; in m_byKey, ordered 1-1, 1-2, 3-1, it becomes the third.
    const auto pos = std::find_if(items.begin(), items.end(), [&](const std::unique_ptr<clsAlarmValue> &o) {
        return o->DataType() > lngDataType
               || (o->DataType() == lngDataType && o->SensorNum() > lngSensorNum);
    });
    clsAlarmValue *added = m_items.InsertAt(pos - items.begin(), std::move(v));
    m_byKey.insert(at, KeyedValue{key, added});
    return added;
}

// The position counts from 1 and must be valid, as the value is read without a check. The key is
// rebuilt from the value's own numbers, so these must stay as Add set them for the entry to be
// found.
void clsAlarmValues::myRemoveAt(qint32 position)
{
    m_stamp.Touch();
    const clsAlarmValue *v = m_items.At(position);
    const quint64 key = myPairKey(v->SensorNum(), v->DataType());
    const auto at = placeOf(m_byKey, key);
    if (at != m_byKey.end() && at->first == key)
        m_byKey.erase(at);
    m_items.RemoveAt(position);
}

void clsAlarmValues::Remove(qint32 position)
{
    if (m_items.IsValidPosition(position))
        myRemoveAt(position);
}

void clsAlarmValues::RemoveEx(qint32 lngSensorNum, qint32 lngDataType)
{
    const clsAlarmValue *v = ItemEx(lngSensorNum, lngDataType);
    if (!v)
        return;
    const auto &items = m_items.Items();
    // m_byKey gives the value but not its position, so the list is searched for the same pointer.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == v) {
            myRemoveAt(qint32(i + 1));
            return;
        }
    }
}

void clsAlarmValues::Clear()
{
    m_stamp.Touch();
    m_items.Clear();
    m_byKey.clear();
}

clsAlarmValue *clsAlarmValues::Item(qint32 position) const
{
    return m_items.At(position);
}

clsAlarmValue *clsAlarmValues::ItemEx(qint32 lngSensorNum, qint32 lngDataType) const
{
    const quint64 key = myPairKey(lngSensorNum, lngDataType);
    const auto at = placeOf(m_byKey, key);
    return at != m_byKey.end() && at->first == key ? at->second : nullptr;
}

bool clsAlarmValues::FindAlarmLevel(qint32 lngLevel) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const clsAlarmValue *v) { return v->Level() >= lngLevel; });
}

bool clsAlarmValues::FindBadStatus() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const clsAlarmValue *v) { return v->IsBadStatus(); });
}

// The list's own stamp stays as it is, since no value is added or removed.
void clsAlarmValues::SyncToAlarmLevels(qint32 lngAlarmLevelCount)
{
    for (clsAlarmValue *v : m_items)
        v->SyncToAlarmLevels(lngAlarmLevelCount);
}

void clsAlarmValues::LoadAlarmValues(clsIniFile &objIniFile)
{
    clsIniBatch batch(objIniFile);
    Clear();
    objIniFile.setSection(QStringLiteral("AlarmValuesSetting"));
    const qint32 n = gReadIniValue(objIniFile, u"AlarmValueCount", gIniTextToLong, u"0");
    Reserve(n);
    KV_LOADER_THREAD_LOCAL clsIndexedNames sections(u"AlarmValue");
    for (qint32 i = 1; i <= n; ++i) {
        objIniFile.setSection(sections(i));
        const qint32 sensorNum = gReadIniValue(objIniFile, u"SensorNum", gIniTextToLong, u"1");
        const qint32 dataType = gReadIniValue(objIniFile, u"DataType", gIniTextToLong, u"1");
        clsAlarmValue *v = Add(sensorNum, dataType);
        // The values added before the repeated pair stay in the list when this throws.
        if (!v)
            throw KvError(QStringLiteral("監視値が重複しています。"));
        v->LoadAlarmValueParameter(objIniFile);
    }
}

bool clsAlarmValues::SaveAlarmValues(clsIniFile &objIniFile) const
{
    clsIniBatch batch(objIniFile);
    bool ok = true;
    objIniFile.setSection(QStringLiteral("AlarmValuesSetting"));
    // Loading reads no section beyond this count, so leftover ones from a longer list do no harm.
    ok &= gWriteIniLong(objIniFile, QStringLiteral("AlarmValueCount"), Count());
    KV_LOADER_THREAD_LOCAL clsIndexedNames sections(u"AlarmValue");
    qint32 i = 0;
    for (const clsAlarmValue *v : m_items) {
        objIniFile.setSection(sections(++i));
        // A failed key clears ok but does not stop the loop; the remaining keys are still written.
        ok &= gWriteIniLong(objIniFile, QStringLiteral("SensorNum"), v->SensorNum());
        ok &= gWriteIniLong(objIniFile, QStringLiteral("DataType"), v->DataType());
        ok &= v->SaveAlarmValueParameter(objIniFile);
    }
    // The batch result stands first so that it is asked for even when a key has failed.
    return batch.result() && ok;
}
