#pragma once

// The single-point types with one measured value (the thermometer, the
// weir flow meter, the water-level gauge): data type 1 "測定値" in the
// type's unit, no move speeds and no display options (CalcValue,
// ReCalcValue and GridReCalcLine change nothing), every value written with
// the number format before it is stored, and one built-in graph, the
// time-series graph "経時変化グラフ" of data type 1, whose title defaults to
// the type name, an ideographic space and the graph name. Its graph
// defaults keep no start-value switch.
//
// A type adds its unit (myValueUnit), its keys, its raw formula, the
// value-axis defaults of its graph and the switches a load of the graph
// turns off (by default the cumulative one).

#include "sensors/common/clsSensorSinglePoint.h"

class clsSensorSingleValue : public clsSensorSinglePoint
{
public:
    // "測定値" / the type's unit for data type 1, "" for any other.
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;

    qint32 GraphTypeCount() const override { return 1; }
    // "経時変化グラフ" for 1, "" for any other number.
    QString GraphTypeName(qint32 lngGraphType) const override;
    qint32 GraphTypeToDataType(qint32) const override { return 1; }

protected:
    // The type's number, decimals and NameColor after construction.
    clsSensorSingleValue(qint32 lngSensorType, qint32 lngFigureNum, qint32 lngNameColor);

    // The unit of data type 1.
    virtual QString myValueUnit() const = 0;

    bool myGraphStoresStartValue() const override { return false; }
    QString myGraphTitleDefault(qint32 lngGraphType) const override;
    // Turns the start-value, cumulative and altitude switches of the graph
    // off, in this order (for the types that reset all three).
    static void myResetAllGraphOptions(clsGraphChild &objGraph);
};
