#include "alarm/clsAlarmValues.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"

#include <algorithm>

namespace {

qint32 myToLong(const QString &text)
{
    const auto v = gTextToLong(text);
    if (!v)
        throw KvError(gIsNumeric(text) ? QStringLiteral("オーバーフローしました。")
                                       : QStringLiteral("型が一致しません。"));
    return *v;
}

} // namespace

clsAlarmValue *clsAlarmValues::Add(qint32 lngSensorNum, qint32 lngDataType)
{
    if (ItemEx(lngSensorNum, lngDataType))
        return nullptr;
    auto v = std::make_unique<clsAlarmValue>();
    v->SetParent(m_sensor);
    v->setSensorNum(lngSensorNum);
    v->setDataType(lngDataType);
    auto pos = std::find_if(m_items.begin(), m_items.end(), [&](const std::unique_ptr<clsAlarmValue> &o) {
        return o->DataType() > lngDataType
               || (o->DataType() == lngDataType && o->SensorNum() > lngSensorNum);
    });
    return m_items.insert(pos, std::move(v))->get();
}

void clsAlarmValues::Remove(qint32 position)
{
    if (position >= 1 && position <= Count())
        m_items.erase(m_items.begin() + (position - 1));
}

void clsAlarmValues::RemoveEx(qint32 lngSensorNum, qint32 lngDataType)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->SensorNum() == lngSensorNum && (*it)->DataType() == lngDataType) {
            m_items.erase(it);
            return;
        }
    }
}

clsAlarmValue *clsAlarmValues::Item(qint32 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items[position - 1].get();
}

clsAlarmValue *clsAlarmValues::ItemEx(qint32 lngSensorNum, qint32 lngDataType) const
{
    for (const auto &v : m_items) {
        if (v->SensorNum() == lngSensorNum && v->DataType() == lngDataType)
            return v.get();
    }
    return nullptr;
}

bool clsAlarmValues::FindAlarmLevel(qint32 lngLevel) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const std::unique_ptr<clsAlarmValue> &v) { return v->Level() >= lngLevel; });
}

bool clsAlarmValues::FindBadStatus() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const std::unique_ptr<clsAlarmValue> &v) { return v->IsBadStatus(); });
}

void clsAlarmValues::SyncToAlarmLevels(qint32 lngAlarmLevelCount)
{
    for (const auto &v : m_items)
        v->SyncToAlarmLevels(lngAlarmLevelCount);
}

void clsAlarmValues::LoadAlarmValues(clsIniFile &objIniFile)
{
    Clear();
    objIniFile.setSection(QStringLiteral("AlarmValuesSetting"));
    const qint32 n = myToLong(objIniFile.ReadStr(QStringLiteral("AlarmValueCount"), QStringLiteral("0")));
    for (qint32 i = 1; i <= n; ++i) {
        objIniFile.setSection(QStringLiteral("AlarmValue") + QString::number(i));
        const qint32 sensorNum = myToLong(objIniFile.ReadStr(QStringLiteral("SensorNum"), QStringLiteral("1")));
        const qint32 dataType = myToLong(objIniFile.ReadStr(QStringLiteral("DataType"), QStringLiteral("1")));
        clsAlarmValue *v = Add(sensorNum, dataType);
        if (!v)
            throw KvError(QStringLiteral("監視値が重複しています。"));
        v->LoadAlarmValueParameter(objIniFile);
    }
}

bool clsAlarmValues::SaveAlarmValues(clsIniFile &objIniFile) const
{
    bool ok = true;
    objIniFile.setSection(QStringLiteral("AlarmValuesSetting"));
    ok &= objIniFile.WriteStr(QStringLiteral("AlarmValueCount"), QString::number(Count()));
    qint32 i = 0;
    for (const auto &v : m_items) {
        objIniFile.setSection(QStringLiteral("AlarmValue") + QString::number(++i));
        ok &= objIniFile.WriteStr(QStringLiteral("SensorNum"), QString::number(v->SensorNum()));
        ok &= objIniFile.WriteStr(QStringLiteral("DataType"), QString::number(v->DataType()));
        ok &= v->SaveAlarmValueParameter(objIniFile);
    }
    return ok;
}
