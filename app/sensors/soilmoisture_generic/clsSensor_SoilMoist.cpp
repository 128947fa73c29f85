/*
 * Implements a sensor that turns a raw count into a percentage through a fixed polynomial and two
 * calibration values held in point 1. The constructor gives those values their defaults,
 * myConvertCount reads them for each count, and the key table lists them so that they are stored
 * and copied with the settings.
 */
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

#include "model/clsSensorParts.h"

#include <cmath>

namespace {

// Point 1's keys in "SensorSetting", in their order: a0 and a1.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&clsSensorPart::Param1, &clsSensorPart::setParam1>("Param1", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Param2, &clsSensorPart::setParam2>("Param2", PointKeyKind::Double),
};

} // namespace

clsSensor_SoilMoist::clsSensor_SoilMoist() : clsSensorSinglePoint(kSensorType, 1, false, DisplayOption::None)
{
    setFigureNum(1);
    SetSensorCount(1);
    setNameColor(16744448);
    // Used without a null test, so point 1 must exist by now; keep SetSensorCount above this.
    clsSensorPart *part = Parts()->Item(1);
    part->setParam1(1.6);
    part->setParam2(8.4);
}

QString clsSensor_SoilMoist::DataTypeName(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("測定値") : QString();
}

QString clsSensor_SoilMoist::Unit(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("%") : QString();
}

QString clsSensor_SoilMoist::GraphTypeName(qint32 lngGraphType) const
{
    return lngGraphType == 1 ? QStringLiteral("経時変化グラフ") : QString();
}

QString clsSensor_SoilMoist::myGraphTitleDefault(qint32 lngGraphType) const
{
    // For a type other than 1 the title ends after the blank, as GraphTypeName then gives an empty
    // text.
    return SensorTypeName() + QStringLiteral("　") + GraphTypeName(lngGraphType);
}

double clsSensor_SoilMoist::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // Evaluated term by term in this order, with real powers, so that the
    // stored digits stay those the probe's calibration was made with.
    const double v = count / 1000.0;
    // The divisor above is real, as whole-number division would turn a count of 500 into 0. For V
    // = 0.5 the sum runs 8.2198, 0.4051, 6.5373, 4.2525, 4.5872, and the defaults give (4.5872 -
    // 1.6) / 8.4 x 100, about 35.6 %.
    double p = 1 + 14.4396 * v;
    p = p - 31.2587 * std::pow(v, 2.0);
    p = p + 49.0575 * std::pow(v, 3.0);
    p = p - 36.5575 * std::pow(v, 4.0);
    p = p + 10.7117 * std::pow(v, 5.0);
    const double q = (p - part.Param1()) / part.Param2();
    // Nothing is clamped: a count of 0 leaves p = 1 and gives about -7.1 % with the defaults.
    return q * 100;
}

void clsSensor_SoilMoist::myAddSettingKeys(Keys &keys) const
{
    keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, SettingCopy::Yes);
}

void gCopySoilMoistSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_SoilMoist>(objSrc, objDst);
}
