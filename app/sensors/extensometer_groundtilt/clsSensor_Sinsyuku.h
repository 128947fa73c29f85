#pragma once

// The extensometer (type 4, "SS"): one point whose raw count becomes a
// displacement in mm, count x Coefficient - Offset (Param1 of point 1),
// with its change over the windows of MoveSpeed1 (one hour) and MoveSpeed2
// (one day) in columns 2 and 3; shown as the displacement from the start
// value (StartJitu) while IsUseStartValue is on.

#include "sensors/common/clsSensorSinglePoint.h"

#include <optional>

class clsSensor_Sinsyuku : public clsSensorSinglePoint
{
public:
    static constexpr qint32 kSensorType = 4;

    clsSensor_Sinsyuku();

    QString DataTypeName(qint32 lngDataType) const override { return MoveSpeedDataTypeName(lngDataType); }
    QString Unit(qint32 lngDataType) const override { return MoveSpeedUnit(myValueUnit(), lngDataType); }

    qint32 GraphTypeCount() const override { return 3; }
    // 1 "経時変化グラフ", 2 and 3 the speed's name and "グラフ", else "".
    QString GraphTypeName(qint32 lngGraphType) const override;
    // 2 -> 2, 3 -> 3, any other number -> 1.
    qint32 GraphTypeToDataType(qint32 lngGraphType) const override;

protected:
    // The construction of a type built on this one: its number, decimals
    // and colour, and the coefficient of point 1 (none: the point's own).
    clsSensor_Sinsyuku(qint32 lngSensorType, qint32 lngFigureNum, qint32 lngNameColor,
                       std::optional<double> dblCoefficient);

    // The unit of the value column.
    virtual QString myValueUnit() const { return QStringLiteral("mm"); }
    // Keys that stand directly after FigureNum.
    virtual void myAddKeysAfterFigureNum(Keys &) const {}

    qint32 myDefaultNameColor() const override { return 32768; }
    QString myHeaderLabel(qint32 lngDataType) const override { return MoveSpeedLabel(lngDataType); }
    void myAddSettingKeys(Keys &keys) const override;
    // 10, -10, 2 and 1.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {10, -10, 2, 1}; }
};

// The per-type settings copy; both sensors must be extensometers.
void gCopySinsyukuSettings(const clsSensor &objSrc, clsSensor &objDst);
