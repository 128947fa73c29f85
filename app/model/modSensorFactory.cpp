#include "model/modSensorFactory.h"

#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"

#include <map>

namespace {

// In the order in which an ID's prefix is looked up.
constexpr SensorTypeInfo kSensorTypes[] = {
    {1, "PH", u"パイプ歪計"},
    {2, "KS", u"孔内傾斜計"},
    {3, "WL", u"孔内水位計", true},
    {9, "W2", u"水位計"},
    {4, "SS", u"伸縮計"},
    {5, "RA", u"雨量計"},
    {6, "TP", u"温度計"},
    {7, "T2", u"孔内温度計"},
    {8, "FL", u"流量計"},
    {10, "JK", u"地盤傾斜計"},
    {11, "SM", u"土壌水分計"},
    {99, "AY", u""},
};

struct SensorTypeEntry
{
    SensorMaker maker;
    SensorSettingsCopier copier;
};

std::map<qint32, SensorTypeEntry> &registry()
{
    static std::map<qint32, SensorTypeEntry> r;
    return r;
}

} // namespace

std::span<const SensorTypeInfo> gSensorTypes()
{
    return kSensorTypes;
}

const SensorTypeInfo *gSensorTypeInfo(qint32 lngSensorType)
{
    for (const SensorTypeInfo &t : kSensorTypes)
        if (t.Type == lngSensorType)
            return &t;
    return nullptr;
}

const SensorTypeInfo *gSensorTypeInfoOfId(QStringView sensorId)
{
    if (sensorId.size() < 2)
        return nullptr;
    for (const SensorTypeInfo &t : kSensorTypes)
        if (sensorId[0] == QLatin1Char(t.Code[0]) && sensorId[1] == QLatin1Char(t.Code[1]))
            return &t;
    return nullptr;
}

bool gRegisterSensorType(qint32 lngSensorType, SensorMaker maker, SensorSettingsCopier copier)
{
    if (!gSensorTypeInfo(lngSensorType))
        return false;
    registry()[lngSensorType] = SensorTypeEntry{std::move(maker), std::move(copier)};
    return true;
}

void gUnregisterSensorType(qint32 lngSensorType)
{
    registry().erase(lngSensorType);
}

bool gIsSensorTypeRegistered(qint32 lngSensorType)
{
    const auto it = registry().find(lngSensorType);
    return it != registry().end() && it->second.maker;
}

std::unique_ptr<clsSensor> gCreateSensor(qint32 lngSensorType)
{
    const auto it = registry().find(lngSensorType);
    if (it == registry().end() || !it->second.maker)
        return nullptr;
    return it->second.maker();
}

std::unique_ptr<clsSensor> gCreateSensorOfSameType(const clsSensor &objSensor)
{
    return gCreateSensor(objSensor.SensorType());
}

bool gCopySensorSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    const auto it = registry().find(objSrc.SensorType());
    if (it == registry().end() || !it->second.copier)
        return false;
    it->second.copier(objSrc, objDst);
    return true;
}

void gCopyCommonSensorSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    objDst.setName(objSrc.Name());
    objDst.setMemo(objSrc.Memo());
    objDst.setNameColor(objSrc.NameColor());
    objDst.setFigureNum(objSrc.FigureNum());
}

void gCopyMoveSpeeds(const clsSensor &objSrc, clsSensor &objDst)
{
    const clsSensorMoveSpeed *s1 = objSrc.MoveSpeed1();
    const clsSensorMoveSpeed *s2 = objSrc.MoveSpeed2();
    clsSensorMoveSpeed *d1 = objDst.MoveSpeed1();
    clsSensorMoveSpeed *d2 = objDst.MoveSpeed2();
    if (s1 && d1) {
        d1->setUnit(s1->Unit());
        d1->setValue(s1->Value());
    }
    if (s2 && d2) {
        d2->setUnit(s2->Unit());
        d2->setValue(s2->Value());
    }
}
