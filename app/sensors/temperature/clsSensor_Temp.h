#pragma once

// The thermometer (type 6, "TP"): one point whose raw count becomes a
// temperature in ℃, (count - ZeroOffset) x Coefficient, the subtraction in
// 32 bits. Always one decimal: FigureNum is set to 1 at construction and on
// every load and never stored. Its graph loads turn off only the
// cumulative switch.
//
// "sensor.ini", section "SensorSetting": Name, Memo, NameColor (default 0),
// IsAutoImport, LastTabIndex, Coefficient, ZeroOffset, IsWebOutput,
// WebPermission, WebDataTypePermission_1; then "LastLine", the monitored
// values and the links.

#include "sensors/common/clsSensorSingleValue.h"

class clsSensor_Temp : public clsSensorSingleValue
{
public:
    static constexpr qint32 kSensorType = 6;

    clsSensor_Temp();

    // (count - Zero) x Coefficient of the point; an overflow of the
    // subtraction throws KvError. Shared with the borehole thermometer.
    static double CountToTemperature(qint16 count, const clsSensorPart &part);

protected:
    QString myValueUnit() const override { return QStringLiteral("℃"); }
    qint32 myDefaultNameColor() const override { return 0; }
    void myAddSettingKeys(Keys &keys) const override;
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    // 100, -20, 10 and 5.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {100, -20, 10, 5}; }
};

// The per-type settings copy (Name, Memo, NameColor, FigureNum, BaseTime,
// Coefficient and Zero of the point, the links, the monitored values);
// both sensors must be thermometers.
void gCopyTempSettings(const clsSensor &objSrc, clsSensor &objDst);
