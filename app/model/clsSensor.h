#pragma once

// The sensor interface: the one abstraction through which the system
// handles a sensor of any type. Every sensor type implements it; the
// register, the data store and grid, the main window, imports, graphs,
// alarms, exports and web output hold sensors as clsSensor and call only
// these members. The members are listed in their fixed slot order.
//
// The common data (identity, folder, names, display options, base time,
// web flag and masks, last line) lives in the base object clsSensorBase,
// which a type holds (or derives from) and forwards the common members to.
//
// Conventions: points (lngSensorNum) count from 1, data types (lngDataType)
// from 1 to DataTypeCount, graph types (lngGraphType, lngNum) from 1 to
// GraphTypeCount. Owned objects are handed out as pointers that stay owned
// by the sensor (nullptr where the type has none, e.g. MoveSpeed1 of types
// without move speeds).

#include "model/clsChangeStamp.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class clsAlarm;           // app/alarm: the alarm model (gAlarm)
class clsAlarmValues;     // app/alarm: the monitored values of a sensor
class clsCsvLine;         // app/model: one data row
class clsCsvLines;        // app/model: one data file in memory
class clsDataGridModel;   // app/model: the rows of a data grid
class clsGraphChild;      // app/graph: one graph
class clsGraphFrame;      // app/graph: a graph page
class clsLinkTms;         // app/import: the sensor's logger links
class clsSensorMoveSpeed; // app/model: one movement-speed definition
class clsSensorParts;     // app/model: the measuring points

class clsSensor
{
public:
    clsSensor() = default;
    clsSensor(const clsSensor &) = delete;
    clsSensor &operator=(const clsSensor &) = delete;
    virtual ~clsSensor() = default;

    // ---- Persistence and folder ------------------------------------------
    // Reads the sensor's settings from "sensor.ini" in its folder (common
    // fields, points, last line, links, alarm limits, move speeds). True on
    // success; False after the failure was logged.
    virtual bool LoadSensorParameter() = 0;
    // Writes the same settings back; False when anything was not written.
    [[nodiscard]] virtual bool SaveSensorParameter() = 0;
    // Makes sure the sensor folder exists (with "sensor_memo.txt" when it
    // is new). Traps its errors.
    virtual bool CreateDataDir() = 0;
    // Deletes the sensor folder with everything in it. Traps its errors.
    virtual bool DeleteDataDir() = 0;
    virtual QString DataDir() const = 0;              // data folder & SensorID & "/"
    virtual QString FileNameData() const = 0;         // DataDir & "j_data.csv"
    virtual QString FileNameSensorMemo() const = 0;   // DataDir & "sensor_memo.txt"

    // ---- Common fields ----------------------------------------------------
    virtual qint32 Index() const = 0;
    virtual void setIndex(qint32 v) = 0;
    virtual QString SensorID() const = 0;
    virtual void setSensorID(const QString &v) = 0;
    virtual QString FolderID() const = 0;
    virtual void setFolderID(const QString &v) = 0;
    virtual QString Tag() const = 0;
    virtual void setTag(const QString &v) = 0;
    virtual QString Name() const = 0;
    virtual void setName(const QString &v) = 0;
    virtual QString Memo() const = 0;
    virtual void setMemo(const QString &v) = 0;
    virtual qint32 NameColor() const = 0;             // COLORREF
    virtual void setNameColor(qint32 v) = 0;
    virtual qint32 FigureNum() const = 0;             // decimals of formatted values
    virtual void setFigureNum(qint32 v) = 0;
    virtual bool IsAutoImport() const = 0;
    virtual void setIsAutoImport(bool v) = 0;
    virtual qint16 LastTabIndex() const = 0;
    virtual void setLastTabIndex(qint16 v) = 0;
    virtual bool IsUseStartValue() const = 0;
    virtual void setIsUseStartValue(bool v) = 0;
    virtual bool IsUseRuiseki() const = 0;
    virtual void setIsUseRuiseki(bool v) = 0;
    virtual bool IsUseAltitude() const = 0;
    virtual void setIsUseAltitude(bool v) = 0;
    // Saves the three display options and switches them off / puts them
    // back. Pairs nest: only the outermost backup saves and its matching
    // restore restores; a restore without a backup does nothing.
    virtual void SensorOptionBackup() = 0;
    virtual void SensorOptionRestore() = 0;
    virtual QDateTime BaseTime() const = 0;           // base of the move-speed columns
    virtual void setBaseTime(const QDateTime &v) = 0;

    // ---- Type description and row layout -----------------------------------
    virtual qint32 SensorType() const = 0;            // type code (1..11, 99)
    virtual QString SensorTypeName() const = 0;
    virtual QString NameWithType() const = 0;         // "（" & SensorTypeName & "）" & Name
    virtual QString SensorPartName(qint32 lngSensorNum) const = 0;
    // Column header, lines separated by CR LF; lngSensorNum 0 = the sensor
    // as a whole. bDisableOption: describe the stored values.
    virtual QString HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const = 0;
    virtual qint32 DataTypeCount() const = 0;
    virtual QString DataTypeName(qint32 lngDataType) const = 0;
    virtual QString Unit(qint32 lngDataType) const = 0;
    // The factor that turns the stored values into seconds of arc, for a
    // sensor whose settings choose the angle unit of its values; nullopt
    // for a sensor whose values are no angles.
    virtual std::optional<double> SecondsOfArcFactor() const { return std::nullopt; }
    virtual qint32 Cols() const = 0;                  // value columns of a row
    virtual qint32 Col(qint32 lngSensorNum, qint32 lngDataType) const = 0;
    // The newest row: "yyyy/mm/dd hh:nn" then Cols values; bIsOption applies
    // the display options (as CalcValue).
    virtual QString GetLastLine(bool bIsOption = false) const = 0;
    // Replaces the newest row (stored values); "" resets only its date-time
    // to the zero date.
    virtual void SetLastLine(const QString &strTemp) = 0;

    // ---- Owned objects (owned by the sensor; nullptr where none) ---------
    virtual clsSensorParts *Parts() const = 0;
    virtual clsLinkTms *LinkTms() const = 0;
    virtual clsAlarmValues *AlarmValues() const = 0;
    virtual clsSensorMoveSpeed *MoveSpeed1() const = 0;
    virtual clsSensorMoveSpeed *MoveSpeed2() const = 0;
    // The stamp of the sensor's own settings (clsChangeStamp): it changes
    // with every change of them. A sensor that keeps none gives a new value
    // on every call, so it never counts as unchanged.
    virtual quint64 ChangeStamp() const { return clsChangeStamp::Next(); }

    // ---- Value pipeline -----------------------------------------------------
    // Applies the display options to the row's values in place / undoes it.
    virtual void CalcValue(clsCsvLine &objCsvLine) const = 0;
    virtual void ReCalcValue(clsCsvLine &objCsvLine) const = 0;
    // CalcValue for a reader that keeps a row's numbers instead of its text
    // (a cell that holds no number as NaN) and wants cells first..last
    // (from 1): the cells from..to it reads for them with the options in
    // force (from > to: it changes none of them; the others keep the
    // numbers of their texts). False when only the text conversion is
    // offered.
    virtual bool CalcValueNumberCells(qint32 /*first*/, qint32 /*last*/, qint32 & /*from*/, qint32 & /*to*/) const
    {
        return false;
    }
    // Applies it to cells (cells[0] unused; from..to hold the numbers of the
    // row's texts): afterwards cells first..last among them hold the
    // numbers the converted row's cells read as, or NaN. Throws where
    // CalcValue throws.
    virtual void CalcValueNumbers(std::vector<double> & /*cells*/, qint32 /*first*/, qint32 /*last*/) const {}
    // A number formatted with FigureNum decimals, else the parser's marker.
    virtual QString FormatValue(const QString &strValue) const = 0;
    // One raw row -> actual values -> AddByJitu. objAlarm may be nullptr
    // (no alarm check).
    virtual void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) = 0;
    // One actual row: derived columns, sorted insert into objCsvBuf, alarm
    // check, last line.
    virtual void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) = 0;
    // Recomputes the derived columns of one edited row of a data grid's
    // rows (clsDataGrid::Model).
    virtual void GridReCalcLine(clsDataGridModel &objGrid, qint32 lngCurRow) = 0;

    // ---- Built-in graphs --------------------------------------------------
    virtual qint32 GraphTypeCount() const = 0;
    virtual QString GraphTypeName(qint32 lngGraphType) const = 0;
    virtual qint32 GraphTypeToDataType(qint32 lngGraphType) const = 0;
    virtual void CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad) = 0;
    virtual bool LoadGraphDefault(clsGraphChild &objGraph, qint32 lngGraphType) = 0;
    [[nodiscard]] virtual bool SaveGraphDefault(clsGraphChild &objGraph, qint32 lngGraphType) = 0;

    // ---- Web output ---------------------------------------------------------
    virtual bool IsWebOutput() const = 0;
    virtual void setIsWebOutput(bool v) = 0;
    // Bit lngGroupIndex (0 to 30; above 30 throws KvError) of the sensor
    // mask.
    virtual bool WebPermission(qint32 lngGroupIndex) const = 0;
    virtual void setWebPermission(qint32 lngGroupIndex, bool bTemp) = 0;
    // The same on the mask of one data type; a data type outside
    // 1..DataTypeCount throws KvError.
    virtual bool WebDataTypePermission(qint32 lngDataType, qint32 lngGroupIndex) const = 0;
    virtual void setWebDataTypePermission(qint32 lngDataType, qint32 lngGroupIndex, bool bTemp) = 0;
    virtual qint32 WebPermissionNum() const = 0;
    virtual qint32 WebDataTypePermissionNum(qint32 lngDataType) const = 0;
};
