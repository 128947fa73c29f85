#include "model/modSensorFactory.h"

#include "model/clsSensor.h"

#include <map>

namespace {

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

void gRegisterSensorType(qint32 lngSensorType, SensorMaker maker, SensorSettingsCopier copier)
{
    registry()[lngSensorType] = SensorTypeEntry{std::move(maker), std::move(copier)};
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
