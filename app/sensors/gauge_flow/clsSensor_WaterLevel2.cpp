/*
 * Turns a raw count into a water level with one of two linear formulas and lists the settings that
 * are stored and copied. The formula code and the unit code live in the sensor, the offsets and
 * the coefficient in its point, and myAddSettingKeys brings both groups into one key list. The
 * unit code only picks the unit text and has no part in the calculation.
 */
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"

#include "model/clsSensorParts.h"

namespace {

using P = clsSensorPart;

// The texts are the stored key names and differ from the members they fill: StartWL goes to
// StartJitu, ZeroOffset to Zero.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&P::Coefficient, &P::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&P::StartJitu, &P::setStartJitu>("StartWL", PointKeyKind::Double),
    gPointKey<&P::StartNama, &P::setStartNama>("StartValue", PointKeyKind::Long),
    gPointKey<&P::Depth, &P::setDepth>("SensorDepth", PointKeyKind::Double),
    gPointKey<&P::Zero, &P::setZero>("ZeroOffset", PointKeyKind::Long),
};

} // namespace

clsSensor_WaterLevel2::clsSensor_WaterLevel2() : clsSensorSingleValue(kSensorType, 2, kNameColor) {}

QString clsSensor_WaterLevel2::GetUnitText(qint32 lngUnit)
{
    switch (lngUnit) {
    case 0: return QStringLiteral("M");
    case 1: return QStringLiteral("cm");
    case 2: return QStringLiteral("mm");
    default: return QString();
    }
}

double clsSensor_WaterLevel2::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // With StartNama 100, Coefficient 0.01 and StartJitu 2.5, a count of 300 gives 200 x 0.01 +
    // 2.5 = 4.5.
    if (m_calcType == 0)
        return double(myCountMinusZero(count, part.StartNama())) * part.Coefficient() + part.StartJitu();
    return double(myCountMinusZero(count, part.Zero())) * part.Coefficient() + part.Depth();
}

void clsSensor_WaterLevel2::myAddSettingKeys(Keys &keys) const
{
    using W = clsSensor_WaterLevel2;
    const auto copied = SettingCopy::Yes;
    keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    keys.AddOf(QStringLiteral("Unit"), Keys::As<W>{}, &W::GetUnit, &W::SetUnit, std::nullopt, copied);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    keys.AddOf(QStringLiteral("WLCalcType"), Keys::As<W>{}, &W::WLCalcType, &W::setWLCalcType, std::nullopt, copied);
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, copied);
}

void gCopyWaterLevel2Settings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_WaterLevel2>(objSrc, objDst);
}
