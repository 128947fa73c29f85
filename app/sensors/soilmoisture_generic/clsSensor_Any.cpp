/*
 * Implements a single-value sensor whose type name and unit are data rather than constants. The
 * constructor sets the starting state, the name methods answer for type 1 and give an empty text
 * otherwise, and myAddSettingKeys lists the settings as pairs of getter and setter. Values shared
 * by all sensors go through clsSensor, those of this class through AddOf, and those of point 1
 * through the key table.
 */
#include "sensors/soilmoisture_generic/clsSensor_Any.h"

#include "model/clsSensorParts.h"

namespace {

// Point 1's keys in "SensorSetting", in their order.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Param1, &clsSensorPart::setParam1>("Offset", PointKeyKind::Double),
    gPointKey<&clsSensorPart::StartJitu, &clsSensorPart::setStartJitu>("StartJitu", PointKeyKind::Double),
};

// Unit needs a data type, but the key table wants a getter that takes the sensor alone, so this
// one fixes the type at 1, the only type with a unit.
QString myUnitOf(const clsSensor_Any &s)
{
    return s.Unit(1);
}

} // namespace

clsSensor_Any::clsSensor_Any()
    : clsSensorSinglePoint(kSensorType, 1, false, DisplayOption::StartValue),
      m_typeName(QStringLiteral("汎用センサ"))
{
    setFigureNum(2);
    SetSensorCount(1);
    setNameColor(0);
}

QString clsSensor_Any::DataTypeName(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("測定値") : QString();
}

QString clsSensor_Any::Unit(qint32 lngDataType) const
{
    return lngDataType == 1 ? m_unit : QString();
}

QString clsSensor_Any::GraphTypeName(qint32 lngGraphType) const
{
    return lngGraphType == 1 ? QStringLiteral("経時変化グラフ") : QString();
}

void clsSensor_Any::myAddSettingKeys(Keys &keys) const
{
    // Given to the type name, the unit, the start-value switch and the point keys; the other
    // stored keys leave this argument at its default.
    const auto copied = SettingCopy::Yes;
    const Keys::As<clsSensor_Any> self;
    keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    keys.AddOf(QStringLiteral("SensorTypeName"), self, &clsSensor_Any::SensorTypeName,
               &clsSensor_Any::SetSensorTypeName, std::nullopt, copied);
    keys.AddOf(QStringLiteral("Unit"), self, &myUnitOf, &clsSensor_Any::SetUnit, std::nullopt, copied);
    keys.Add(QStringLiteral("IsUseStartValue"), &clsSensor::IsUseStartValue, &clsSensor::setIsUseStartValue, true,
             copied);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, copied);
}

void gCopyAnySettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_Any>(objSrc, objDst);
}
