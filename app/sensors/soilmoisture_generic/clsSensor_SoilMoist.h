#pragma once

// The soil-moisture meter (type 11, "SM"): one point and one value, the
// moisture content in "%", computed from the logger's raw count by the
// probe's fifth-degree polynomial of the voltage V = count / 1000 and the
// two calibration values a0 (Param1 of point 1) and a1 (Param2):
//   theta = (1 + 14.4396 V - 31.2587 V^2 + 49.0575 V^3 - 36.5575 V^4
//            + 10.7117 V^5 - a0) / a1 x 100.
// It has no move speeds and no display option: CalcValue and ReCalcValue
// change nothing, GetLastLine gives the stored row with or without the
// option and SetLastLine stores a row as given. BaseTime is copied with the
// settings but not stored.

#include "sensors/common/clsSensorSinglePoint.h"

class clsSensor_SoilMoist : public clsSensorSinglePoint
{
public:
    static constexpr qint32 kSensorType = 11;

    // One decimal, colour 16744448, a0 1.6 and a1 8.4.
    clsSensor_SoilMoist();

    // "測定値" / "%" for data type 1, "" for any other.
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;

    qint32 GraphTypeCount() const override { return 1; }
    // "経時変化グラフ" for 1, "" for any other.
    QString GraphTypeName(qint32 lngGraphType) const override;
    qint32 GraphTypeToDataType(qint32) const override { return 1; }

protected:
    // The polynomial; a1 = 0 or an overflow gives a value that is not
    // finite, which the frame stores as "OVER_F".
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    qint32 myDefaultNameColor() const override { return 16744448; }
    void myAddSettingKeys(Keys &keys) const override;
    // 100, 0, 10 and 5.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {100, 0, 10, 5}; }
    // "土壌水分計", a full-width blank and the graph type's name.
    QString myGraphTitleDefault(qint32 lngGraphType) const override;
    bool myGraphStoresStartValue() const override { return false; }
};

// The per-type settings copy; both sensors must be soil-moisture meters.
void gCopySoilMoistSettings(const clsSensor &objSrc, clsSensor &objDst);
