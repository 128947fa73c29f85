#pragma once

// The borehole thermometer (type 7, "T2"): n >= 0 points at fixed depths,
// each row one temperature in ℃ per point (point i in cell i), the
// thermometer's formula with each point's Coefficient and ZeroOffset and
// its one decimal (FigureNum fixed at 1, never stored). No move speeds and
// no display options. One built-in graph, the time-series graph drawn as
// one trace per depth on a depth axis, one channel per point.
//
// "sensor.ini": section "SensorSetting" with Name, Memo, NameColor,
// IsAutoImport, LastTabIndex, IsWebOutput, WebPermission,
// WebDataTypePermission_1 and SensorCount; section "SensorNum<i>" per point
// with Coefficient, SensorDepth and ZeroOffset (sections of points beyond
// the count stay in the file); "LastLine"; the monitored values; the links.
//
// "graph.ini", section "GRAPH_TYPE<n>": XTimeUnit, XtimeScale (read as
// XTimeScale), YScaleU, YScaleD, YScaleDiv1, YScaleDiv2 (the two read from
// YScaleDev1/2 when missing or empty), HouganMode, HouganDivX, HouganDivY
// (from HouganDevX/Y likewise), ValuePerHougan, GraphTemplate,
// DisplaySizeW, DisplaySizeH, GraphTitle, GraphUseChCount (written only:
// the channels follow the points), NUM<i>-IsUse and NUM<i>-LineColor per
// channel, the base lines, the thinning keys of the extraction filter.
// GraphTemplate and HouganMode are read only for graph type 1.

#include "sensors/common/clsSensorDepthPoints.h"

class clsSensor_Temp2 : public clsSensorDepthPoints
{
public:
    static constexpr qint32 kSensorType = 7;

    clsSensor_Temp2();

    // The points' layout is the kit's (SetSensorCount, SensorPartName,
    // HeaderName, Col): new points have depth 1, coefficient 1 and zero 0;
    // the sensor's own header is "孔内温度計".
    qint32 DataTypeCount() const override { return 1; }
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;

    // Raw cell i through point i's conversion into the shared row gCsvLine
    // (cells missing in the raw row stay empty), which then goes into the
    // store as AddByJitu takes it. objAddLine is not changed.
    void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    // Every cell 1..n written with the number format (a cell that holds no
    // number becomes its marker), then the merge, the alarm check and the
    // last line.
    void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;

    qint32 GraphTypeCount() const override { return 1; }
    QString GraphTypeName(qint32 lngGraphType) const override;
    qint32 GraphTypeToDataType(qint32) const override { return 1; }
    // As the frame's; a number outside 1..GraphTypeCount leaves the page
    // unchanged with a debug line.
    void CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad) override;

protected:
    // FigureNum is set to 1 on every load and never stored; the settings
    // copy carries BaseTime, which is not stored either.
    void myBuildSettingKeys(Keys &keys) const override;
    std::span<const SensorPointKey> myPointSectionKeys() const override;
    // The thermometer's formula with the point's Coefficient and ZeroOffset
    // (the cell then has one decimal).
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    void myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const override;
    QString myGraphTitleDefault(qint32 lngGraphType) const override;

private:
    // Cells 1..n written with the number format.
    void myFormatCells(clsCsvLine &row) const;
};

// The per-type settings copy (Name, Memo, NameColor, FigureNum, BaseTime,
// the points rebuilt with Depth, Coefficient and Zero, the links, the
// monitored values); both sensors must be borehole thermometers.
void gCopyTemp2Settings(const clsSensor &objSrc, clsSensor &objDst);
