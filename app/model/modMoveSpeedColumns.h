#pragma once

// The value and movement-speed columns of one data row of the types with
// move speeds: for each point the value (data type 1) and its change over
// the windows of MoveSpeed1 and MoveSpeed2 (data types 2 and 3), measured
// from the earlier row found in the sensor's data store or in the data
// grid. Rows before the sensor's BaseTime get no speeds; within the first
// window after it the speeds are measured from the row at BaseTime.

#include <QString>

#include <functional>

class clsCsvLine;
class clsCsvLines;
class clsSensor;

// The rows of a data grid as the speeds read them: the number of data rows
// and the text of data row i (1-based, displayed form).
struct MoveSpeedGridRows
{
    std::function<qint32()> DataRows;
    std::function<QString(qint32)> CsvLine;

    template <class Grid>
    static MoveSpeedGridRows Of(const Grid &objGrid)
    {
        return MoveSpeedGridRows{[&objGrid] { return static_cast<qint32>(objGrid.DataRows()); },
                                 [&objGrid](qint32 i) { return QString(objGrid.CsvLine(i)); }};
    }
};

// How the value cells of a row come in: any text (Parse: a number is
// written again with the format), or numbers already written with the
// format, as the raw conversion writes them (Formatted: they are read but
// not written a second time; the result is the same).
enum class MoveSpeedValues { Parse, Formatted };

// Fills columns Col(i, 1..3) of every point from the value in column i.
// Exactly one of objCsvBuf and objGrid is given. A failure of the sensor or
// of the row (a date-time that does not parse) throws KvError.
void gCalcMoveSpeedColumns(const clsSensor &objSensor, const QString &strFormat, clsCsvLine &objCsvLine,
                           const clsCsvLines *objCsvBuf, const MoveSpeedGridRows *objGrid,
                           MoveSpeedValues values = MoveSpeedValues::Parse);

// Looks up the base row of one speed: 0 when lngDiffMinute is negative
// (the row lies before BaseTime), 2 with objBaseLine set to the row found
// min(lngMinute, lngDiffMinute) minutes before objCsvLine, 1 when there is
// none in the window.
qint16 gFindMoveSpeedBaseRow(qint32 lngMinute, qint32 lngDiffMinute, const clsCsvLine &objCsvLine,
                             clsCsvLine &objBaseLine, const clsCsvLines *objCsvBuf,
                             const MoveSpeedGridRows *objGrid);

// dblValue minus the value of strBefore, formatted; the earlier cell's
// marker when it holds no number, "OVER_F" outside -99999..99999 or on any
// failure.
QString gDiffActualText(double dblValue, const QString &strBefore, const QString &strFormat);
