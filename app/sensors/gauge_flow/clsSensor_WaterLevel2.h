#pragma once

// The water-level gauge (type 9, "W2"): one point whose raw count becomes
// a water level by one of two linear formulas (the subtraction in 32 bits):
// - WLCalcType 0: (count - StartValue) x Coefficient + StartWL (the level
//   at installation, StartNama and StartJitu of the point);
// - any other WLCalcType: (count - ZeroOffset) x Coefficient + SensorDepth
//   (the sensor position, Zero and Depth of the point).
// The unit code (GetUnit) only names the level: 0 "M", 1 "cm", 2 "mm", any
// other ""; no value is ever converted. FigureNum is stored (2 for a new
// sensor). Every graph load turns the start-value, cumulative and altitude
// switches off.
//
// "sensor.ini", section "SensorSetting": Name, Memo, NameColor (default
// 16744448), FigureNum, Unit, IsAutoImport, LastTabIndex, WLCalcType,
// Coefficient, StartWL, StartValue, SensorDepth, ZeroOffset, IsWebOutput,
// WebPermission, WebDataTypePermission_1; then "LastLine", the monitored
// values and the links.

#include "sensors/common/clsSensorSingleValue.h"

class clsSensor_WaterLevel2 : public clsSensorSingleValue
{
public:
    static constexpr qint32 kSensorType = 9;

    clsSensor_WaterLevel2();

    // The unit code, any value taken.
    qint32 GetUnit() const { return m_unit; }
    void SetUnit(qint32 lngUnit) { m_unit = lngUnit; TouchChangeStamp(); }
    // 0 the installation-level formula, any other the sensor-position one.
    qint32 WLCalcType() const { return m_calcType; }
    void setWLCalcType(qint32 v) { m_calcType = v; TouchChangeStamp(); }

    // The unit text of a unit code ("" for an unknown code).
    static QString GetUnitText(qint32 lngUnit);

protected:
    QString myValueUnit() const override { return GetUnitText(m_unit); }
    qint32 myDefaultNameColor() const override { return kNameColor; }
    void myAddSettingKeys(Keys &keys) const override;
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    // 10, 0, 2 and 1.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {10, 0, 2, 1}; }
    void myResetGraphOptions(clsGraphChild &objGraph) const override { myResetAllGraphOptions(objGraph); }

private:
    static constexpr qint32 kNameColor = 16744448;

    qint32 m_unit = 0;
    qint32 m_calcType = 0;
};

// The per-type settings copy (Name, Memo, NameColor, FigureNum, BaseTime,
// the unit code, WLCalcType, and Coefficient, StartJitu, StartNama, Depth
// and Zero of the point, the links, the monitored values); both sensors
// must be water-level gauges.
void gCopyWaterLevel2Settings(const clsSensor &objSrc, clsSensor &objDst);
