/*
 * Turns a raw count into a temperature and declares which settings of the thermometer are stored,
 * copied or both. The conversion is a static function, so another sensor class can use the same
 * formula without a thermometer object.
 */
#include "sensors/temperature/clsSensor_Temp.h"

#include "model/clsSensorParts.h"

namespace {

constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Zero, &clsSensorPart::setZero>("ZeroOffset", PointKeyKind::Long),
};

} // namespace

clsSensor_Temp::clsSensor_Temp() : clsSensorSingleValue(kSensorType, 1, 0) {}

double clsSensor_Temp::CountToTemperature(qint16 count, const clsSensorPart &part)
{
    // Count 250 with zero 50 and coefficient 0.1 gives 200 x 0.1 = 20.0. Count -2 with zero
    // 2147483647 would need -2147483649, which no longer fits 32 bits.
    return double(myCountMinusZero(count, part.Zero())) * part.Coefficient();
}

double clsSensor_Temp::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    return CountToTemperature(count, part);
}

void clsSensor_Temp::myAddSettingKeys(Keys &keys) const
{
    // One decimal whatever the file holds; the key is neither read nor written.
    myAddFixedFigureNum(keys, 1);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    // BaseTime travels with a settings copy but has no key in the file.
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, SettingCopy::Yes);
}

void gCopyTempSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_Temp>(objSrc, objDst);
}
