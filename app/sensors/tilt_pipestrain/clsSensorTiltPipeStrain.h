#pragma once

// What the borehole tilt meter and the pipe strain gauge share beyond the
// multi-depth calculation: their four built-in graphs and the keys of their
// graph defaults in "graph.ini".
//
// Graph types: 1 "経時変化グラフ" (data type 1), 2 and 3 the move speeds'
// names followed by "グラフ" (data types 2 and 3), 4 "柱状図" (data type 1,
// always the depth profile with grid mode 2). Section "GRAPH_TYPE" + n
// holds, in this order: XTimeUnit, XtimeScale (read as XTimeScale: key
// names match without regard to case), YScaleU, YScaleD, YScaleDiv1,
// YScaleDiv2, HouganMode, HouganDivX, HouganDivY, ValuePerHougan,
// GraphTemplate, IsUseRuiseki, IsUseLastDepth (tilt only), IsUseStartValue,
// DisplaySizeW, DisplaySizeH, GraphTitle, GraphUseChCount (written only:
// the channels follow the points), NUM<i>-IsUse and NUM<i>-LineColor per
// channel, the base lines, and the thinning keys of the extraction filter
// (its date range is never stored). The data type and the graph type are
// not stored.

#include "sensors/common/clsSensorMultiDepth.h"

class clsSensorTiltPipeStrain : public clsSensorMultiDepth
{
public:
    qint32 GraphTypeCount() const override { return 4; }
    // "" for any other number.
    QString GraphTypeName(qint32 lngGraphType) const override;
    // 2 for 2, 3 for 3, 1 for every other number.
    qint32 GraphTypeToDataType(qint32 lngGraphType) const override;

protected:
    explicit clsSensorTiltPipeStrain(qint32 lngSensorType) : clsSensorMultiDepth(lngSensorType) {}

    // The two differences of the types' graph defaults.
    virtual double myValuePerHouganDefault() const = 0;   // tilt 10, pipe strain 1000
    virtual bool myStoresLastDepth() const = 0;           // tilt only

    void myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const override;
};
