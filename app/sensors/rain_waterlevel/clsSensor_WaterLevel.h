#pragma once

// The borehole water-level gauge (type 3, "WL"): one point whose raw count
// becomes the depth of the water surface below ground in metres ("GL-M"),
// by one of two formulas chosen by WLCalcType:
//   0:     StartJitu - (count - StartNama) x Coefficient
//   other: Depth - (count - Zero) x Coefficient
// (a larger count is a higher water level). Rows, the last line and the
// alarm limits always hold depths; while IsUseAltitude is on the depth is
// shown as an elevation, Param1 of point 1 (the ground elevation) minus the
// depth ("標高 M"). No move speeds and no derived columns.

#include "sensors/common/clsSensorSinglePoint.h"

class clsSensor_WaterLevel : public clsSensorSinglePoint
{
public:
    static constexpr qint32 kSensorType = 3;

    clsSensor_WaterLevel();

    // Data type 1: "測定値" with "（標高）" or "（GL-）" after the option /
    // "標高 M" or "GL-M"; any other data type "".
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;
    // Point 0: the type name. Data type 1: "測定値", CR LF, "(", the unit,
    // ")", where bDisableOption describes the stored depth ("GL-M")
    // whatever the option; the option itself is never touched.
    QString HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const override;

    // Read through the sensor interface this is the cumulative flag
    // (IsUseRuiseki), which this type never sets itself; setting it sets
    // the common start-value flag. OwnIsUseStartValue reads that flag.
    bool IsUseStartValue() const override { return IsUseRuiseki(); }
    bool OwnIsUseStartValue() const { return clsSensorSinglePoint::IsUseStartValue(); }

    // The formula selector, stored and returned unchanged.
    qint32 WLCalcType() const { return m_calcType; }
    void setWLCalcType(qint32 v) { m_calcType = v; TouchChangeStamp(); }

    qint32 GraphTypeCount() const override { return 1; }
    // 1 "経時変化グラフ", any other number "".
    QString GraphTypeName(qint32 lngGraphType) const override;
    qint32 GraphTypeToDataType(qint32) const override { return 1; }

protected:
    qint32 myDefaultNameColor() const override { return 16744448; }
    void myAddSettingKeys(Keys &keys) const override;
    // The formula of WLCalcType; the count difference in 32 bits (an
    // overflow throws, and so the cell becomes "OVER_F").
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    QString myHeaderLabel(qint32) const override { return QStringLiteral("測定値"); }
    bool myIsOptionOn() const override { return IsUseAltitude(); }
    // The same step both ways: Param1 of point 1 minus the value.
    double myShowValue(double stored) const override;
    double myStoreValue(double shown) const override { return myShowValue(shown); }
    GraphScaleDefaults myGraphScaleDefaults() const override { return {0, 20, 5, 1}; }

    // Section "GRAPH_TYPE" + n of "graph.ini": XTimeUnit, XtimeScale,
    // YScaleU, YScaleD, YScaleDiv1, YScaleDiv2, IsUseAltitude (the graph's
    // own switch), HouganMode, HouganDivX, HouganDivY, DisplaySizeW,
    // DisplaySizeH, GraphTitle (by default the type name, a full-width
    // blank and the graph type's name), LineColor, the base lines and the
    // thinning keys of the extraction filter.
    void myAddGraphKeysAfterAxis(GraphKeys &keys) const override;
    bool myGraphStoresStartValue() const override { return false; }
    QString myGraphTitleDefault(qint32 lngGraphType) const override;

private:
    qint32 m_calcType = 0;
};

// The per-type settings copy; both sensors must be water-level gauges.
void gCopyWaterLevelSettings(const clsSensor &objSrc, clsSensor &objDst);
