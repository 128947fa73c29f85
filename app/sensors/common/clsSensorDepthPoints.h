#pragma once

// The layout of the types whose points stand at depths along one borehole
// (the borehole thermometer, the pipe strain gauge, the borehole tilt
// meter): n >= 0 points, each with its section "SensorNum<i>" in
// "sensor.ini" (the type's point keys, after "SensorCount"), cells grouped
// by data type (cell (t - 1) x n + i), points named by their depth.
//
// A type derives from this class and gives its point keys
// (myPointSectionKeys), the value of a raw count at a point
// (myConvertCount), the depth a point is named by (myPartDepth, by default
// its Depth) and the header of the sensor's own column (myTypeHeader, by
// default the type name).

#include "sensors/common/clsSensorFrame.h"

class clsSensorDepthPoints : public clsSensorFrame
{
public:
    // Sets the number of points: adds points with their defaults, or
    // removes the last ones and, in every link, the mappings of points
    // above the count (also when the count did not change). The last row
    // gets count x DataTypeCount cells, the remaining ones keep their
    // text. A negative count counts as 0.
    void SetSensorCount(qint32 lngTemp);

    // The depth label of the point (" 1.50m", "12.50m", "123.40m"); throws
    // KvError for a point that does not exist.
    QString SensorPartName(qint32 lngSensorNum) const override;
    // Point 0: myTypeHeader. Otherwise the point's label, CR LF, "(", the
    // unit of the data type, ")"; bDisableOption has no effect.
    QString HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const override;
    // DataTypeCount x the number of points.
    qint32 Cols() const override;
    // (lngDataType - 1) x n + lngSensorNum, unchecked; an overflow throws
    // KvError.
    qint32 Col(qint32 lngSensorNum, qint32 lngDataType) const override;
    // The cell text of a raw count of point lngSensorNum: the raw parser's
    // marker for a text that is no count, else the point's value
    // (myConvertCount) as ValueText writes it; "OVER_F" for a point that is
    // not there or on any failure.
    QString ConvertNama(qint32 lngSensorNum, QStringView strNama) const;

protected:
    using clsSensorFrame::clsSensorFrame;

    // The value of a raw count at the point; may throw for an arithmetic
    // fault.
    virtual double myConvertCount(qint16 count, const clsSensorPart &part) const = 0;
    // The depth the point's label shows.
    virtual double myPartDepth(const clsSensorPart &part) const;
    // The header of the sensor's own column (point 0) for a data type.
    virtual QString myTypeHeader(qint32) const { return SensorTypeName(); }

    // The graph keys that begin every depth type's graph defaults: the axis
    // keys (value axis 0 to 10 by 1 and 1 when missing), HouganMode,
    // HouganDivX, HouganDivY, ValuePerHougan (dblValuePerHougan when
    // missing) and GraphTemplate. A time-series graph reads HouganMode
    // (default 2) and GraphTemplate (default 3) and takes the data type
    // GraphTypeToDataType; the depth profile (graph lngGraphType drawn with
    // template lngGraphType) has grid mode 2 and data type 1 and reads
    // neither; any other graph keeps the graph's. All are written.
    enum class DepthGraph { TimeSeries, DepthProfile, Other };
    void myAddDepthGraphKeys(GraphKeys &keys, qint32 lngGraphType, DepthGraph kind, double dblValuePerHougan) const;
};
