#pragma once

// The rain gauge (type 5, "RA"): one point whose raw count becomes the rain
// of the logging interval, count x Coefficient mm, in column 1, with four
// columns derived from the rows before it: the 1-hour (2) and 24-hour (3)
// rainfall, the continuous rainfall of the current rain event (4) and, on
// the hour only, the effective rainfall (5), a sum that halves every
// Hangenki hours. The columns are computed when a row is added or a grid
// row is recalculated, never again when the settings change. Values are
// stored as shown (no display option) with two decimals.
//
// Rows appended after the newest stored row use running window sums
// (clsRainfallRunningSums) instead of scanning back; any other row scans.
// Both ways give the same texts.

#include "sensors/common/clsSensorSinglePoint.h"
#include "sensors/rain_waterlevel/clsRainfallRunningSums.h"
#include "sensors/rain_waterlevel/modRainfallSums.h"

class clsSensor_Rain : public clsSensorSinglePoint
{
public:
    static constexpr qint32 kSensorType = 5;

    clsSensor_Rain();

    // 1 "測定値", 2 "01時間雨量", 3 "24時間雨量", 4 "連続雨量", 5 "実効雨量",
    // all in "mm"; "" for any other data type.
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;

    // Read through the sensor interface this is the cumulative flag
    // (IsUseRuiseki); setting it sets the common start-value flag, which
    // OwnIsUseStartValue reads. Neither changes a value of this type.
    bool IsUseStartValue() const override { return IsUseRuiseki(); }
    bool OwnIsUseStartValue() const { return clsSensorSinglePoint::IsUseStartValue(); }

    // Stored without checks (the property dialog keeps their ranges).
    qint32 RenzokuReset() const { return m_renzokuReset; }
    void setRenzokuReset(qint32 v) { m_renzokuReset = v; TouchChangeStamp(); }
    double RenzokuLimit() const { return m_renzokuLimit; }
    void setRenzokuLimit(double v) { m_renzokuLimit = v; TouchChangeStamp(); }
    bool RenzokuResetExecFlag() const { return m_renzokuResetExecFlag; }
    void setRenzokuResetExecFlag(bool v) { m_renzokuResetExecFlag = v; TouchChangeStamp(); }
    double Hangenki() const { return m_hangenki; }
    void setHangenki(double v) { m_hangenki = v; TouchChangeStamp(); }

    // The shared row gets 5 columns, the raw row's date-time and the rain
    // of its first raw column; then AddByJitu.
    void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    // Fills columns 1 to 5 of the row, merges it into the store (a stored
    // row of the same time keeps its cells; objAddLine receives the merged
    // row), checks it against the alarm limits and brings the last line
    // forward. Errors of the row itself (a date-time that is none) reach
    // the caller before anything is stored.
    void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;

    // Recomputes grid row lngCurRow from the rows above it in the grid
    // (row 1 as the first row of an empty store); the reset flag is neither
    // read nor cleared.
    void GridReCalcLine(clsDataGridModel &objGrid, qint32 lngCurRow) override;
    // The same on any grid that offers CsvLine(row) and setCsvLine(row,
    // text), rows counted from 1. (It hides the move-speed frame's, which
    // has nothing to compute for this type.)
    template <class Grid>
    void GridReCalcLineOn(Grid &objGrid, qint32 lngCurRow)
    {
        clsCsvLine row(QString(objGrid.CsvLine(lngCurRow)));
        myCalcGridRow(row, [&objGrid](qint32 i) { return QString(objGrid.CsvLine(i)); }, lngCurRow);
        objGrid.setCsvLine(lngCurRow, row.Line());
    }

    // Whether appended rows use the running sums (on at construction); off,
    // every row scans back as the data store stands.
    bool IsUseRunningSums() const { return m_useRunningSums; }
    void setIsUseRunningSums(bool v);

    qint32 GraphTypeCount() const override { return 4; }
    // 1 "時間雨量グラフ", 2 "日雨量グラフ", 3 "連続雨量グラフ",
    // 4 "実効雨量グラフ"; any other number "".
    QString GraphTypeName(qint32 lngGraphType) const override;
    // 1 -> 2, 2 -> 3, 3 -> 4, 4 -> 5, any other number -> 1.
    qint32 GraphTypeToDataType(qint32 lngGraphType) const override;

protected:
    qint32 myDefaultNameColor() const override { return 8388608; }
    void myAddSettingKeys(Keys &keys) const override;
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    GraphScaleDefaults myGraphScaleDefaults() const override { return {100, 0, 10, 5}; }

    // Section "GRAPH_TYPE" + n of "graph.ini": XTimeUnit, XtimeScale,
    // YScaleU, YScaleDiv1, YScaleDiv2, HouganMode, HouganDivX, HouganDivY,
    // GraphTemplate (read for types 1 and 2 only, default 2; written for
    // all), DisplaySizeW, DisplaySizeH, GraphTitle (by default the graph
    // type's name), LineColor and the base lines. The rest is fixed by the
    // graph type: the data type, the template, the bar width and the
    // thinning of the extraction, the value axis from 0 with the zero
    // fixed, the cumulative switch off, exactly one channel.
    void myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const override;
    QString myGraphTitleDefault(qint32 lngGraphType) const override { return GraphTypeName(lngGraphType); }

private:
    // The five columns of a row with the rain v in an empty store (or with
    // no earlier row): 2 and 3 the rain, 4 the rain when above the limit,
    // 5 the rain on the hour.
    void myFirstRow(clsCsvLine &row, double v, bool bOnHour) const;
    // The derived columns of a row whose column 1 holds no number: its
    // marker in 1 to 4, and in 5 on the hour.
    static void myMarkerRow(clsCsvLine &row, const QString &marker, bool bOnHour);
    // Columns 2 to 5 of a row at t from the rows before it: the sums from
    // row kSum, the continuous and effective rainfall from row kPrev (the
    // nearest earlier row). bStore: a row being added (the reset flag
    // applies); bRunning: the running sums describe the rows before it.
    void myCalcColumns(clsCsvLine &row, const QDateTime &t, double v, const RainRowReader &rows, qint32 kSum,
                       qint32 kPrev, bool bStore, bool bRunning);
    void myCalcGridRow(clsCsvLine &row, const RainRowReader &rows, qint32 lngCurRow);
    // The last line takes the store's newest row when it is not older:
    // its columns 1 to 4, and column 5 when that row is on the hour.
    void myBringLastLineForward(const clsCsvLines &objCsvBuf);
    clsRainfallRunningSums::Settings myRunningSettings() const;

    qint32 m_renzokuReset = 2;
    double m_renzokuLimit = 0;
    bool m_renzokuResetExecFlag = false;
    double m_hangenki = 1.5;
    bool m_useRunningSums = true;
    clsRainfallRunningSums m_running;
};

// The per-type settings copy; both sensors must be rain gauges.
void gCopyRainSettings(const clsSensor &objSrc, clsSensor &objDst);
