#pragma once

// The shared calculation of the multi-depth types (the pipe strain gauge
// and the borehole tilt meter so far): n points along one borehole, three
// data types per point (value, move speed 1, move speed 2), rows grouped by
// data type (cell (t - 1) * n + i), start values and accumulation from the
// deepest point as display options, and their "sensor.ini" keys. The types
// differ only in their constants, their point keys and the conversion of a
// raw count.

#include "sensors/common/clsSensorFrame.h"

class clsDataJitu;
class clsSensorPart;

class clsSensorMultiDepth : public clsSensorFrame
{
public:
    // Sets the number of points: adds points with their defaults, or
    // removes the last ones and, in every link, the mappings of points
    // above the count (also when the count did not change). The last row
    // gets count x 3 cells, the remaining ones keep their text. A negative
    // count counts as 0.
    void SetSensorCount(qint32 lngTemp);

    // " 1.00m"-style label of the point's depth; throws KvError for a point
    // that does not exist.
    QString SensorPartName(qint32 lngSensorNum) const override;
    QString HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const override;
    qint32 DataTypeCount() const override { return 3; }
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;
    qint32 Cols() const override;
    // (lngDataType - 1) x n + lngSensorNum, unchecked; an overflow throws.
    qint32 Col(qint32 lngSensorNum, qint32 lngDataType) const override;

    void CalcValue(clsCsvLine &objCsvLine) const override;
    void ReCalcValue(clsCsvLine &objCsvLine) const override;
    void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    // The cell text of a raw count of point lngSensorNum.
    QString ConvertNama(qint32 lngSensorNum, QStringView strNama) const;

protected:
    explicit clsSensorMultiDepth(qint32 lngSensorType);

    // ---- What each type fills in ---------------------------------------------
    virtual QString myValueUnit() const = 0;            // "us" / "mm"
    virtual double myPartDepth(const clsSensorPart &part) const = 0;
    virtual QString myCumulativeLabel() const = 0;      // third line of the sensor header
    virtual qint32 myDefaultNameColor() const = 0;
    virtual bool myStoresFigureNum() const = 0;
    // The value of a raw count; may throw for an arithmetic fault.
    virtual double myConvertCount(qint16 count, const clsSensorPart &part) const = 0;
    // The point's keys in section "SensorNum<i>", in their order: they are
    // read, written and carried by the settings copy into a new point.
    virtual std::span<const SensorPointKey> myPointKeys() const = 0;

    void myLoadSettings(clsIniFile &objIniFile) override;
    bool mySaveSettings(clsIniFile &objIniFile) override;
    // The settings copy of both types (the property dialogs' working
    // copies): Name, Memo, NameColor, FigureNum, the two display options,
    // BaseTime, the points rebuilt with the type's point settings, then the
    // links, the monitored values and the move speeds.
    void myCopySettingsFrom(const clsSensorFrame &objSrc) override;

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
