/*
 * Sets up a one-point sensor with its graph names, graph-to-column mapping and list of stored
 * settings. The protected constructor and the key hook let a derived type reuse all of this with
 * other defaults and extra keys. The one key list serves both the saved settings and the copy
 * between sensors, so a new setting belongs in myAddSettingKeys or its hook.
 */
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

#include "core/modDateText.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"

namespace {

// Point 1's keys in "SensorSetting", in their order.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Param1, &clsSensorPart::setParam1>("Offset", PointKeyKind::Double),
    gPointKey<&clsSensorPart::StartJitu, &clsSensorPart::setStartJitu>("StartJitu", PointKeyKind::Double),
};

} // namespace

clsSensor_Sinsyuku::clsSensor_Sinsyuku() : clsSensor_Sinsyuku(kSensorType, 2, 32768, 0.1) {}

clsSensor_Sinsyuku::clsSensor_Sinsyuku(qint32 lngSensorType, qint32 lngFigureNum, qint32 lngNameColor,
                                       std::optional<double> dblCoefficient)
    : clsSensorSinglePoint(lngSensorType, 3, true, DisplayOption::StartValue)
{
    setFigureNum(lngFigureNum);
    // The count comes first because the coefficient below is written to point 1.
    SetSensorCount(1);
    setNameColor(lngNameColor);
    // An empty optional leaves the point's coefficient untouched, which differs from passing 0.
    if (dblCoefficient)
        Parts()->Item(1)->setCoefficient(*dblCoefficient);
}

QString clsSensor_Sinsyuku::GraphTypeName(qint32 lngGraphType) const
{
    switch (lngGraphType) {
    case 1:
        return QStringLiteral("経時変化グラフ");
    case 2:
        // The name is read from the move speed object at each call, so it follows a renamed speed.
        return MoveSpeed1()->GetName() + QStringLiteral("グラフ");
    case 3:
        return MoveSpeed2()->GetName() + QStringLiteral("グラフ");
    default:
        return QString();
    }
}

qint32 clsSensor_Sinsyuku::GraphTypeToDataType(qint32 lngGraphType) const
{
    // Numbers outside the three graphs, such as 0 or 9, fall back to the value column 1.
    return lngGraphType == 2 || lngGraphType == 3 ? lngGraphType : 1;
}

void clsSensor_Sinsyuku::myAddSettingKeys(Keys &keys) const
{
    const auto copied = SettingCopy::Yes;
    keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    // The hook's place fixes where a derived type's keys stand: between FigureNum and
    // IsUseStartValue.
    myAddKeysAfterFigureNum(keys);
    keys.Add(QStringLiteral("IsUseStartValue"), &clsSensor::IsUseStartValue, &clsSensor::setIsUseStartValue,
             false, copied);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    keys.Add(QStringLiteral("BaseTime"), &clsSensor::BaseTime, &clsSensor::setBaseTime, gZeroDate(), copied);
    // Adds the point keys in table order; the "Offset" key holds the point's Param1.
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, copied);
}

void gCopySinsyukuSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_Sinsyuku>(objSrc, objDst);
}
