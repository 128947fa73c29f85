#pragma once

// The shared frame of the single-point types (the extensometer, the ground
// tilt meter and the other types of one measuring point): one point, one
// column per data type (Col(n, t) = t), the raw count of the first raw
// column converted into column 1, the derived columns, the merge into the
// data store, the alarm check and the last line, an optional display
// option on column 1, and "sensor.ini" laid out as
//   [SensorSetting] Name, Memo, NameColor, the type's keys, IsWebOutput,
//   WebPermission, WebDataTypePermission_1..DataTypeCount;
//   [LastLine]; the monitored values; the move speeds; the links.
//
// A type derives from this class and adds only what differs:
// - its keys (myAddSettingKeys, one list that also drives the settings
//   copy) and its fixed NameColor default;
// - the raw formula (myConvertCount; by default count x Coefficient -
//   Param1 of point 1);
// - the derived columns (myCalcDerivedColumns; by default the two move
//   speeds when the type has them, otherwise column 1 written again with
//   the number format), and whether the grid's recalculation applies
//   (myHasDerivedColumns, by default when there are move speeds);
// - the display option (DisplayOption::StartValue, or its own through
//   myIsOptionOn / myShowValue / myStoreValue);
// - its names, units and header labels, its graph types and the value-axis
//   defaults of its graphs (myGraphScaleDefaults).

#include "sensors/common/clsSensorFrame.h"

#include <QStringView>

class clsSensorPart;

class clsSensorSinglePoint : public clsSensorFrame
{
public:
    // Adds a point when there is none (a single-point type never has
    // more), then gives the last line lngTemp x DataTypeCount cells,
    // keeping their text. A negative count counts as 0.
    void SetSensorCount(qint32 lngTemp);

    QString SensorPartName(qint32) const override { return QString(); }
    // Point 0: the type name. Otherwise, for a data type 1..DataTypeCount,
    // its label (myHeaderLabel), CR LF, "(", the unit, ")"; "" for any
    // other data type. bDisableOption has no effect here.
    QString HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const override;
    qint32 DataTypeCount() const override { return m_dataTypeCount; }
    qint32 Cols() const override { return m_dataTypeCount; }
    qint32 Col(qint32, qint32 lngDataType) const override { return lngDataType; }

    // Apply / remove the display option on column 1 (the other columns are
    // differences or sums and stay). A cell that holds no number becomes
    // its marker; a result outside -99999..99999 or a failure "OVER_F".
    void CalcValue(clsCsvLine &objCsvLine) const override;
    void ReCalcValue(clsCsvLine &objCsvLine) const override;
    bool CalcValueNumberCells(qint32 first, qint32 last, qint32 &from, qint32 &to) const override;
    void CalcValueNumbers(std::vector<double> &cells, qint32 first, qint32 last) const override;
    // The first raw column of objAddLine converted (ConvertNama) into the
    // shared row gCsvLine, which then goes through AddByJitu. objAddLine
    // is not changed.
    void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    // Derived columns, merge into the store (objAddLine receives the merged
    // row), alarm check of the merged row, and the last line, which takes
    // the store's newest row unless it is already later.
    void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;

    // ---- Built-in graphs ------------------------------------------------------
    // As the frame's; a graph number outside 1..GraphTypeCount leaves the
    // page as it is and adds "clsSensor<code>.CreateBuiltInGraph()Err = "
    // with the reason to the debug log.
    void CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad) override;

    // The cell text of a raw count: the number in the number format, the
    // raw parser's marker ("", "OVER_F", "#ERR") for a text that is no
    // count, "OVER_F" outside -99999..99999 or on any failure.
    QString ConvertNama(QStringView strNama) const;

protected:
    // How column 1 can be shown: as stored, or (StartValue) as the
    // displacement from StartJitu of point 1 while IsUseStartValue is on.
    enum class DisplayOption { None, StartValue };

    clsSensorSinglePoint(qint32 lngSensorType, qint32 lngDataTypeCount, bool hasMoveSpeeds, DisplayOption option);

    // Point 1, as the `of` of a key bound to a point member; throws
    // KvError when the sensor has no point.
    struct FirstPoint
    {
        clsSensorPart *operator()(const clsSensorFrame &s) const;
    };

    // ---- What each type fills in ---------------------------------------------
    // The NameColor read when the key is missing (fixed, not the current).
    virtual qint32 myDefaultNameColor() const = 0;
    // The type's keys of section "SensorSetting", between NameColor and the
    // web keys, in their order (a member of point 1 through
    // myAddPointKey).
    virtual void myAddSettingKeys(Keys &keys) const = 0;
    // Keys that stand between WebPermission and the data-type masks.
    virtual void myAddKeysAfterWebPermission(Keys &) const {}
    // A key of point 1 described as the kit describes point keys.
    static void myAddPointKey(Keys &keys, const SensorPointKey &key, SettingCopy copied);
    // The value of a raw count; may throw for an arithmetic fault.
    virtual double myConvertCount(qint16 count, const clsSensorPart &part) const;
    // The first line of the header of data type lngDataType.
    virtual QString myHeaderLabel(qint32 lngDataType) const { return DataTypeName(lngDataType); }
    // The display option of column 1: whether it is on, and a stored value
    // as shown / a shown value as stored (may throw for a fault).
    virtual bool myIsOptionOn() const;
    virtual double myShowValue(double stored) const;
    virtual double myStoreValue(double shown) const;
    // The defaults of the value axis for a missing graph key.
    virtual GraphScaleDefaults myGraphScaleDefaults() const = 0;
    // Whether the graph's start-value switch is kept in its defaults
    // (key "IsUseStartValue").
    virtual bool myGraphStoresStartValue() const { return true; }
    // The display switches of the graph that every load of its defaults
    // turns off: by default the cumulative one.
    virtual void myResetGraphOptions(clsGraphChild &objGraph) const;
    // Graph keys of the type's own between the axis keys and HouganMode.
    virtual void myAddGraphKeysAfterAxis(GraphKeys &) const {}

    // Without move speeds: column 1 written again with the number format.
    void myCalcDerivedColumns(clsCsvLine &row, const clsCsvLines *objCsvBuf, const MoveSpeedGridRows *objGrid,
                              MoveSpeedValues values) const override;

    // Name, Memo, NameColor, the type's keys, IsWebOutput, WebPermission,
    // the keys after the web mask, WebDataTypePermission_1..DataTypeCount.
    void myBuildSettingKeys(Keys &keys) const override;
    // Section "GRAPH_TYPE" + n of "graph.ini", in this order: XTimeUnit,
    // XtimeScale, YScaleU, YScaleD, YScaleDiv1, YScaleDiv2 (the axis keys
    // of myAddGraphAxisKeys), the keys of myAddGraphKeysAfterAxis,
    // HouganMode, HouganDivX, HouganDivY (from HouganDevX/Y when missing or
    // empty), IsUseStartValue (the graph's own switch, where the type keeps
    // it), DisplaySizeW, DisplaySizeH, GraphTitle, LineColor of the one
    // channel, the base lines, then the thinning keys of the extraction
    // filter. The older names are never written and stay in the file.
    // Fixed by the graph type and not stored: for types 1..GraphTypeCount
    // the line template 1 and the data type GraphTypeToDataType (another
    // type keeps the graph's), the switches of myResetGraphOptions off,
    // exactly one channel, the extraction's date range off.
    void myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const override;

private:
    // Column 1 through the display option in one direction.
    void myConvertColumn1(clsCsvLine &row, bool bShow) const;

    qint32 m_dataTypeCount;
    DisplayOption m_option;
};
