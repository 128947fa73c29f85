/*
 * Adapts the extensometer sensor to tilt values whose stored unit code picks the unit text and the
 * factor to seconds of arc. The code joins the settings through a hook that the base class calls
 * while it lists its keys.
 */
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

// One decimal, black, and the point's own coefficient 1.
clsSensor_JibanKeisya::clsSensor_JibanKeisya() : clsSensor_Sinsyuku(kSensorType, 1, 0, std::nullopt) {}

QString clsSensor_JibanKeisya::GetUnitText(qint32 lngUnit)
{
    switch (lngUnit) {
    case 0:
        return QStringLiteral("度");
    case 1:
        return QStringLiteral("分");
    case 2:
        return QStringLiteral("秒");
    default:
        return QString();
    }
}

std::optional<double> clsSensor_JibanKeisya::SecondsOfArcFactor() const
{
    // A tilt of 0.5 under code 0 is 0.5 x 3600 = 1800 seconds.
    switch (m_unit) {
    case 0: return 3600.0;
    case 1: return 60.0;
    default: return 1.0;
    }
}

void clsSensor_JibanKeisya::myAddKeysAfterFigureNum(Keys &keys) const
{
    keys.AddOf(QStringLiteral("Unit"), Keys::As<clsSensor_JibanKeisya>{}, &clsSensor_JibanKeisya::GetUnit,
               &clsSensor_JibanKeisya::SetUnit, std::nullopt, SettingCopy::Yes);
}

void gCopyJibanKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_JibanKeisya>(objSrc, objDst);
}
