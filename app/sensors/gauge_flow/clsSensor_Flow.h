#pragma once

// The weir flow meter (type 8, "FL"): one point whose raw count is a water
// level at a measuring weir. The overflow head over the notch vertex,
//   h = (count - ZeroOffset) x Coefficient + SensorDepth - Param1
// (the subtraction in 32 bits, the lengths in the ParamUnit unit, h in
// metres), becomes a flow in m³/min when h > 0:
// - FlowType 0, JIS B 8302 right-angled triangular weir:
//     K = 81.2 + 0.24 / h + (8.4 + 12 / sqrt(D)) x (h / B - 0.09)^2,
//     Q = K x h^2.5, with D = Param1 (vertex height) and B = Param2
//     (channel width) in metres; B = 0 or D <= 0 is a failure;
// - FlowType 1, Thomson: Q = 1.404 x h^2.5 x 60;
// - any other FlowType, or h <= 0: Q = 0.
// Q is then stored in the flow unit of the unit code (GetUnit): 0 "立方M/sec"
// (Q / 60), 1 "立方M/min" (Q), 10 "L/sec" (Q x 1000 / 60), 11 "L/min"
// (Q x 1000); any other code stores Q unconverted under the empty unit
// text. A failure or a result that is not finite is "OVER_F".
// FigureNum is stored (2 for a new sensor). Every graph load turns the
// start-value, cumulative and altitude switches off.
//
// "sensor.ini", section "SensorSetting": Name, Memo, NameColor (default
// 16744448), FigureNum, Unit, IsAutoImport, LastTabIndex, Coefficient,
// SensorDepth, ZeroOffset, Param1, Param2, IsWebOutput, WebPermission,
// FlowType, ParamUnit, WebDataTypePermission_1; then "LastLine", the
// monitored values and the links.

#include "sensors/common/clsSensorSingleValue.h"

class clsSensor_Flow : public clsSensorSingleValue
{
public:
    static constexpr qint32 kSensorType = 8;

    clsSensor_Flow();

    // The flow unit code, any value taken.
    qint32 GetUnit() const { return m_unit; }
    void SetUnit(qint32 lngUnit) { m_unit = lngUnit; TouchChangeStamp(); }
    // The formula: 0 JIS B 8302, 1 Thomson, any other none (flow 0).
    qint32 FlowType() const { return m_flowType; }
    void setFlowType(qint32 v) { m_flowType = v; TouchChangeStamp(); }
    // The length unit of the point's lengths: 0 m, 1 cm, 2 mm (any other
    // gives a head of 0).
    qint32 ParamUnit() const { return m_paramUnit; }
    void setParamUnit(qint32 v) { m_paramUnit = v; TouchChangeStamp(); }

    // The unit text of a flow unit code ("" for an unknown code).
    static QString GetUnitText(qint32 lngUnit);
    // A length converted between the length units 0 m, 1 cm, 2 mm; 0 for
    // any other unit.
    static double ConvertLength(double value, qint32 lngFrom, qint32 lngTo);

protected:
    QString myValueUnit() const override { return GetUnitText(m_unit); }
    qint32 myDefaultNameColor() const override { return kNameColor; }
    void myAddSettingKeys(Keys &keys) const override;
    void myAddKeysAfterWebPermission(Keys &keys) const override;
    // The flow in the unit of the unit code; throws KvError on a failure.
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    // 100, 0, 10 and 5.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {100, 0, 10, 5}; }
    void myResetGraphOptions(clsGraphChild &objGraph) const override { myResetAllGraphOptions(objGraph); }

private:
    static constexpr qint32 kNameColor = 16744448;

    // The flow in m³/min through the weir at head h (metres).
    double myFlowPerMinute(double h, const clsSensorPart &part) const;

    qint32 m_unit = 0;
    qint32 m_flowType = 0;
    qint32 m_paramUnit = 0;
};

// The per-type settings copy (Name, Memo, NameColor, FigureNum,
// IsUseAltitude, BaseTime, the unit code, FlowType, ParamUnit, and
// Coefficient, Zero, Depth, Param1 and Param2 of the point, the links, the
// monitored values); both sensors must be weir flow meters.
void gCopyFlowSettings(const clsSensor &objSrc, clsSensor &objDst);
