/*
 * Converts the raw count of a water-level gauge into a depth and supplies the texts, settings keys
 * and graph keys for that single data type. myConvertCount chooses its formula by m_calcType, and
 * its result does not depend on the altitude option. IsUseAltitude acts afterwards: it switches
 * the names and units, and myShowValue turns a depth into an elevation or back. The settings
 * registered in myAddSettingKeys include the inputs of both steps, the point values among them.
 */
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensorParts.h"

#include <limits>

namespace {

// Point 1's keys in "SensorSetting", in their order.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&clsSensorPart::StartJitu, &clsSensorPart::setStartJitu>("StartWL", PointKeyKind::Double),
    gPointKey<&clsSensorPart::StartNama, &clsSensorPart::setStartNama>("StartValue", PointKeyKind::Long),
    gPointKey<&clsSensorPart::Depth, &clsSensorPart::setDepth>("SensorDepth", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Zero, &clsSensorPart::setZero>("ZeroOffset", PointKeyKind::Long),
    gPointKey<&clsSensorPart::Param1, &clsSensorPart::setParam1>("Altitude", PointKeyKind::Double),
};

} // namespace

clsSensor_WaterLevel::clsSensor_WaterLevel() : clsSensorSinglePoint(kSensorType, 1, false, DisplayOption::None)
{
    setFigureNum(2);
    SetSensorCount(1);
    setNameColor(16744448);
}

QString clsSensor_WaterLevel::DataTypeName(qint32 lngDataType) const
{
    if (lngDataType != 1)
        return QString();
    return IsUseAltitude() ? QStringLiteral("測定値（標高）") : QStringLiteral("測定値（GL-）");
}

QString clsSensor_WaterLevel::Unit(qint32 lngDataType) const
{
    if (lngDataType != 1)
        return QString();
    return IsUseAltitude() ? QStringLiteral("標高 M") : QStringLiteral("GL-M");
}

QString clsSensor_WaterLevel::HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const
{
    // Tested before the data type, so point 0 gets the type name even for a data type this sensor
    // does not have.
    if (lngSensorNum == 0)
        return SensorTypeName();
    if (lngDataType != 1)
        return QString();
    const QString unit = bDisableOption ? QStringLiteral("GL-M") : Unit(1);
    return myHeaderLabel(1) + QStringLiteral("\r\n(") + unit + QLatin1Char(')');
}

QString clsSensor_WaterLevel::GraphTypeName(qint32 lngGraphType) const
{
    return lngGraphType == 1 ? QStringLiteral("経時変化グラフ") : QString();
}

double clsSensor_WaterLevel::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // The origin here and the start value below must come from the same pair. With selector 0,
    // StartNama 100, StartJitu 10 and Coefficient 0.01, a count of 150 gives a difference of 50
    // and a depth of 10 - 0.5 = 9.5.
    const qint64 origin = m_calcType == 0 ? part.StartNama() : part.Zero();
    const qint64 diff = qint64(count) - origin;
    // The subtraction is done in 64 bits so that the range can be tested before anything wraps: a
    // count of -2 with an origin of 2147483647 gives -2147483649, one below the 32-bit minimum,
    // and throws.
    if (diff < std::numeric_limits<qint32>::min() || diff > std::numeric_limits<qint32>::max())
        throw KvError(KvMsg::Overflow());
    const double start = m_calcType == 0 ? part.StartJitu() : part.Depth();
    return start - double(diff) * part.Coefficient();
}

double clsSensor_WaterLevel::myShowValue(double stored) const
{
    // This step is its own inverse, which is why myStoreValue can call it too: with Param1 at 30,
    // a depth of 9.5 shows as 20.5, and 20.5 goes back to 9.5. It does not test IsUseAltitude
    // itself.
    return FirstPoint{}(*this)->Param1() - stored;
}

void clsSensor_WaterLevel::myAddSettingKeys(Keys &keys) const
{
    const auto copied = SettingCopy::Yes;
    // FigureNum, IsAutoImport and LastTabIndex are added without the copy mark, unlike the
    // altitude option, the formula selector and the point values.
    keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    // Carried by the settings copy only; this type keeps no base time.
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    keys.Add(QStringLiteral("IsUseAltitude"), &clsSensor::IsUseAltitude, &clsSensor::setIsUseAltitude, false,
             copied);
    keys.AddOf(QStringLiteral("WLCalcType"), Keys::As<clsSensor_WaterLevel>{}, &clsSensor_WaterLevel::WLCalcType,
               &clsSensor_WaterLevel::setWLCalcType, std::nullopt, copied);
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, copied);
}

void clsSensor_WaterLevel::myAddGraphKeysAfterAxis(GraphKeys &keys) const
{
    // The key has the same text as the one in the sensor settings but is bound to clsGraphChild,
    // so a graph can differ from its sensor.
    myAddGraphKey(keys, QStringLiteral("IsUseAltitude"), &clsGraphChild::IsUseAltitude, &clsGraphChild::setIsUseAltitude);
}

QString clsSensor_WaterLevel::myGraphTitleDefault(qint32 lngGraphType) const
{
    return SensorTypeName() + QStringLiteral("　") + GraphTypeName(lngGraphType);
}

void gCopyWaterLevelSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_WaterLevel>(objSrc, objDst);
}
