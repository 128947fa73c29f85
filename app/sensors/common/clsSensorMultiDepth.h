#pragma once

// The shared calculation of the multi-depth types (the pipe strain gauge
// and the borehole tilt meter so far): n points along one borehole, three
// data types per point (value, move speed 1, move speed 2), rows grouped by
// data type (cell (t - 1) * n + i), start values and accumulation from the
// deepest point as display options, and their "sensor.ini" keys. The types
// differ only in their constants, their point keys and the conversion of a
// raw count.
//
// "sensor.ini": section "SensorSetting" with Name, Memo, NameColor,
// FigureNum (where the type stores it), IsUseStartValue, IsUseRuiseki,
// IsAutoImport, LastTabIndex, BaseTime, IsWebOutput, WebPermission,
// WebDataTypePermission_1..3 and SensorCount; then the point sections, the
// last line, the monitored values, the move speeds and the links.

#include "sensors/common/clsSensorDepthPoints.h"

class clsDataJitu;
class clsSensorPart;

class clsSensorMultiDepth : public clsSensorDepthPoints
{
public:
    qint32 DataTypeCount() const override { return 3; }
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;

    void CalcValue(clsCsvLine &objCsvLine) const override;
    void ReCalcValue(clsCsvLine &objCsvLine) const override;
    bool CalcValueNumberCells(qint32 first, qint32 last, qint32 &from, qint32 &to) const override;
    void CalcValueNumbers(std::vector<double> &cells, qint32 first, qint32 last) const override;
    void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;

protected:
    explicit clsSensorMultiDepth(qint32 lngSensorType);

    // ---- What each type fills in ---------------------------------------------
    virtual QString myValueUnit() const = 0;            // "us" / "mm"
    virtual QString myCumulativeLabel() const = 0;      // third line of the sensor header
    virtual qint32 myDefaultNameColor() const = 0;
    virtual bool myStoresFigureNum() const = 0;
    // The type name, the data type's short label and myCumulativeLabel,
    // one a line.
    QString myTypeHeader(qint32 lngDataType) const override;

    // The point keys (myPointSectionKeys) are read, written and carried by
    // the settings copy into a new point; the copy also carries FigureNum,
    // the two display options and BaseTime.
    void myBuildSettingKeys(Keys &keys) const override;

private:
    qint32 myPointCount() const;
    QString myCellText(clsDataJitu &jitu, double value) const;
    // Adds sign x the point's start value to each value cell.
    void myShiftByStartValues(clsCsvLine &row, double sign) const;
    void myCalcStartValue(clsCsvLine &row) const;
    void myReCalcStartValue(clsCsvLine &row) const;
    void myCalcRuiseki(clsCsvLine &row) const;
    void myReCalcRuiseki(clsCsvLine &row) const;
    // Speeds, merge into the store, alarm check, last line. With
    // bValuesFormatted the value cells already hold their numbers written
    // with the number format.
    void myAddRow(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm, bool bValuesFormatted);
};
