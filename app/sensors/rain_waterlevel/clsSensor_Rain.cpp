/*
 * Turns the rain gauge's counts into rows of one measured and four derived columns, and supplies
 * the names, settings keys and graph keys for them. A raw row goes from AddByNama to AddByJitu,
 * which fills the columns, merges the row into the store, checks the alarm and refreshes the last
 * line; a grid row goes through myCalcGridRow instead. Both paths meet in myCalcColumns, which
 * reads earlier rows through a callback, so store and grid share the same arithmetic. AddByJitu
 * has to keep m_running in step with the store: built and advanced before the calculation,
 * appended after the merge, and invalidated whenever that sequence is broken.
 */
#include "sensors/rain_waterlevel/clsSensor_Rain.h"

#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modIniKeys.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"
#include "model/clsDataGridModel.h"
#include "model/clsDataJitu.h"
#include "model/clsExtractData.h"
#include "model/clsSensorParts.h"

#include <exception>

namespace {

const QString kOverF = QStringLiteral("OVER_F");

constexpr SensorPointKey kCoefficientKey =
    gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>("Coefficient", PointKeyKind::Double);

// Looks at the minute alone, so 10:00:30 counts as on the hour and 10:01:00 does not.
bool isOnHour(const QDateTime &t)
{
    return t.time().minute() == 0;
}

} // namespace

clsSensor_Rain::clsSensor_Rain() : clsSensorSinglePoint(kSensorType, 5, false, DisplayOption::None)
{
    setFigureNum(2);
    SetSensorCount(1);
    setNameColor(8388608);
    // Until a setting replaces it, each count is worth 0.5 mm, so 7 counts give 3.5.
    Parts()->Item(1)->setCoefficient(0.5);
}

// ---- Names -----------------------------------------------------------------------

QString clsSensor_Rain::DataTypeName(qint32 lngDataType) const
{
    switch (lngDataType) {
    case 1:
        return QStringLiteral("測定値");
    case 2:
        return QStringLiteral("01時間雨量");
    case 3:
        return QStringLiteral("24時間雨量");
    case 4:
        return QStringLiteral("連続雨量");
    case 5:
        return QStringLiteral("実効雨量");
    default:
        return QString();
    }
}

QString clsSensor_Rain::Unit(qint32 lngDataType) const
{
    return lngDataType >= 1 && lngDataType <= 5 ? QStringLiteral("mm") : QString();
}

QString clsSensor_Rain::GraphTypeName(qint32 lngGraphType) const
{
    switch (lngGraphType) {
    case 1:
        return QStringLiteral("時間雨量グラフ");
    case 2:
        return QStringLiteral("日雨量グラフ");
    case 3:
        return QStringLiteral("連続雨量グラフ");
    case 4:
        return QStringLiteral("実効雨量グラフ");
    default:
        return QString();
    }
}

qint32 clsSensor_Rain::GraphTypeToDataType(qint32 lngGraphType) const
{
    return lngGraphType >= 1 && lngGraphType <= 4 ? lngGraphType + 1 : 1;
}

void clsSensor_Rain::setIsUseRunningSums(bool v)
{
    TouchChangeStamp();
    m_useRunningSums = v;
    // Sums gathered before the switch changed are dropped, so the next appended row has to rebuild
    // them from the store.
    m_running.Invalidate();
}

// ---- Value pipeline ------------------------------------------------------------------

double clsSensor_Rain::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    return count * part.Coefficient();
}

void clsSensor_Rain::AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    // The shared row starts empty, so that no cell of an earlier row is
    // merged into a stored row of this row's time.
    gCsvLine.setLine(objAddLine.DateTimeByText());
    gCsvLine.setChCount(Cols());
    // Only the first raw column is converted. The merged row ends up in the shared gCsvLine, not
    // in the caller's raw row.
    gCsvLine.setItem(1, ConvertNama(objAddLine.ItemView(1)));
    AddByJitu(objCsvBuf, gCsvLine, objAlarm);
}

void clsSensor_Rain::myFirstRow(clsCsvLine &row, double v, bool bOnHour) const
{
    const QString cell = row.Item(1);
    row.setItem(2, cell);
    row.setItem(3, cell);
    // The comparison is strict: rain equal to the limit does not start an event and gives 0.
    row.setItem(4, v > m_renzokuLimit ? cell : FormatNumber(0));
    row.setItem(5, bOnHour ? cell : QString());
}

// The marker may be empty: a row with an empty column 1 gets blank derived columns, not zeros.
void clsSensor_Rain::myMarkerRow(clsCsvLine &row, const QString &marker, bool bOnHour)
{
    for (qint32 i = 1; i <= 4; ++i)
        row.setItem(i, marker);
    row.setItem(5, bOnHour ? marker : QString());
}

clsRainfallRunningSums::Settings clsSensor_Rain::myRunningSettings() const
{
    // These settings go to both IsValidFor and Build, so sums can be matched against the values
    // they were built with. Hangenki is not among them because gRainEffective applies the decay
    // afterwards, outside the sums.
    return {m_renzokuLimit, m_renzokuReset, FigureNum()};
}

// The columns must be filled in this order, because columns 4 and 5 depend on the 1-hour rainfall
// written to column 2.
void clsSensor_Rain::myCalcColumns(clsCsvLine &row, const QDateTime &t, double v, const RainRowReader &rows,
                                   qint32 kSum, qint32 kPrev, bool bStore, bool bRunning)
{
    const bool onHour = isOnHour(t);
    // The 1- and 24-hour rainfall.
    for (const qint32 hours : {1, 24}) {
        std::optional<QString> sum;
        if (bRunning)
            sum = m_running.Sum(hours, v, *this);
        // The scan serves rows that cannot use the running sums, and also steps in when the sums
        // give no answer for this window.
        if (!sum)
            sum = gRainScanSum(rows, kSum, gRainWindowLimit(t, hours), v, *this);
        row.setItem(hours == 1 ? 2 : 3, *sum);
    }

    // The 1-hour rainfall is read back from the text just written, so the later steps use the
    // figure as it is stored. If that text is a marker, it is copied on to column 4 and, on the
    // hour, to column 5.
    const RainCell h = gRainClassify(row.ItemView(2));
    // The continuous rainfall. A set reset flag is consumed only here, by a
    // row whose 1-hour rainfall is a number.
    QString renzoku;
    if (h.kind != RainCellKind::Number) {
        renzoku = h.marker;
    } else if (bStore && m_renzokuResetExecFlag) {
        // The total restarts with this row's own rain, even when that is not above the limit:
        // after a total of 12.5, a rain of 0.5 gives 0.5, and the next row continues from there. A
        // first row, handled by myFirstRow, leaves the flag set.
        m_renzokuResetExecFlag = false;
        renzoku = ValueText(v);
    } else if (kPrev < 1) {
        // No earlier row: the event starts here, as in an empty store.
        renzoku = v > m_renzokuLimit ? ValueText(v) : FormatNumber(0);
    } else {
        // The look-back asks whether it rained within the last m_renzokuReset hours. With 2 hours
        // and a row at 10:00, rows later than 08:00 are examined; if none has a 1-hour rainfall
        // above the limit and this row has not either, the total falls to 0.
        try {
            const RainLookBack look = bRunning
                                          ? m_running.LookBack()
                                          : gRainScanLookBack(rows, kPrev, gRainWindowLimit(t, m_renzokuReset),
                                                              m_renzokuLimit);
            // The total is carried from row to row through column 4 and not summed over the event:
            // 12.5 in the previous row and a rain of 0.5 give 13. The previous row is therefore
            // needed even when the running sums supplied the look-back.
            const clsCsvLine prev(rows(kPrev));
            renzoku = gRainContinuous(look, h.value, v, prev.ItemView(4), m_renzokuLimit, *this);
        } catch (const std::exception &) {
            renzoku = kOverF;
        }
    }
    row.setItem(4, renzoku);

    // The effective rainfall, on the hour only.
    QString jikkou;
    if (onHour) {
        // The whole 1-hour rainfall is added here, not just v, because rows between the hours
        // leave column 5 empty and their rain would otherwise be missed.
        if (h.kind != RainCellKind::Number)
            jikkou = h.marker;
        else
            jikkou = gRainEffective(bRunning ? m_running.PrevEffective() : gRainScanPrevEffective(rows, kPrev), t,
                                    h.value, m_hangenki, *this);
    }
    row.setItem(5, jikkou);
}

void clsSensor_Rain::AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    // Read outside the try block, so a date-time that cannot be read leaves the method before the
    // store or the running sums are touched.
    const QDateTime t = objAddLine.DateTime();
    const bool onHour = isOnHour(t);
    const QString dateTime = objAddLine.DateTimeByText();
    const qint32 countBefore = objCsvBuf.Count();
    // A row after the newest stored row can use the running sums.
    const bool appending = countBefore == 0
                           || gRainDateTimePart(objCsvBuf.RowText(countBefore)).compare(dateTime) < 0;
    // A row with the same time as the newest one does not count as appended, since it merges
    // instead of adding a row. The test compares texts, so it needs date-times written in a form
    // that sorts in time order.
    const bool running = m_useRunningSums && appending;
    try {
        if (running && !m_running.IsValidFor(objCsvBuf, myRunningSettings()))
            m_running.Build(objCsvBuf, t, myRunningSettings());

        clsDataJitu jitu;
        if (!jitu.AnalyzeText(objAddLine.ItemView(1))) {
            myMarkerRow(objAddLine, jitu.Text(), onHour);
        } else {
            const double v = jitu.Value();
            // The cell gets the formatted text while v keeps the value as parsed; later rows read
            // this row's rain from the text.
            objAddLine.setItem(1, FormatNumber(v));
            if (countBefore == 0) {
                myFirstRow(objAddLine, v, onHour);
            } else {
                // The result stays in the shared gCsvSearch, so the row numbers are taken from it
                // before the calculation starts.
                gCsvSearch.SearchDateTime(objCsvBuf, dateTime);
                if (gCsvSearch.IsFind() && !gCsvSearch.FindCsvLine().ItemView(1).isEmpty()) {
                    // The stored row keeps all its values in the merge.
                    for (qint32 i = 2; i <= 5; ++i)
                        objAddLine.setItem(i, QString());
                } else {
                    // A stored row of this time with an empty column 1 is still calculated. If it
                    // is row 8, the sums start at row 8, whose empty cell adds nothing, and the
                    // other columns look back from row 7. If the time is not stored, the nearest
                    // earlier row serves both purposes.
                    const qint32 kSum = gCsvSearch.FindRow();
                    const qint32 kPrev = gCsvSearch.IsFind() ? kSum - 1 : kSum;
                    // The windows have to be moved to t before myCalcColumns asks the sums about
                    // this row.
                    if (running)
                        m_running.Advance(t);
                    myCalcColumns(objAddLine, t, v, [&objCsvBuf](qint32 i) { return objCsvBuf.RowText(i); },
                                  kSum, kPrev, true, running);
                }
            }
        }

        objCsvBuf.AddSort(objAddLine);
        // Only a row that made the store grow by exactly one may extend the sums. A merged or late
        // row changes data inside the windows, so the sums are dropped and the next appended row
        // rebuilds them.
        if (running && objCsvBuf.Count() == countBefore + 1)
            m_running.Append(objAddLine, objCsvBuf);
        else
            m_running.Invalidate();
    } catch (...) {
        // After a failure it is not known whether the store and the sums still agree, so the sums
        // are given up before the error is passed on.
        m_running.Invalidate();
        throw;
    }
    // The alarm check needs the merged row that AddSort hands back, so it has to come after the
    // merge.
    gCheckAlarmLine(*this, objAddLine, objAlarm);
    myBringLastLineForward(objCsvBuf);
}

void clsSensor_Rain::myBringLastLineForward(const clsCsvLines &objCsvBuf)
{
    TouchChangeStamp();
    if (objCsvBuf.Count() == 0)
        return;
    // The store's newest row is used, not the row just added, so a late row does not push the last
    // line back in time.
    const clsCsvLine newest(objCsvBuf.RowText(objCsvBuf.Count()));
    clsCsvLine &last = LastLine();
    // A last line that was never filled has a negative channel count; its empty time sorts before
    // any other and lets the update through.
    const QStringView lastTime = last.ChCount() < 0 ? QStringView() : last.ItemView(0);
    if (lastTime.compare(newest.ItemView(0)) > 0)
        return;
    QDateTime when;
    const bool onHour = clsCsvLine::ParseDateTimeText(newest.ItemView(0), when) && isOnHour(when);
    // Off the hour the earlier effective rainfall stays: with a newest row at 10:10, the last line
    // still shows the value it had from 10:00.
    const QString effective = onHour ? newest.Item(5) : last.Item(5);
    // The new line is built aside and assigned in one step, so an error on the way leaves the old
    // last line whole.
    clsCsvLine updated;
    updated.setLine(newest.DateTimeByText());
    updated.setChCount(Cols());
    for (qint32 i = 1; i <= 4; ++i)
        updated.setItem(i, newest.Item(i));
    updated.setItem(5, effective);
    last = updated;
}

// ---- Grid recalculation ------------------------------------------------------------

void clsSensor_Rain::GridReCalcLine(clsDataGridModel &objGrid, qint32 lngCurRow)
{
    TouchChangeStamp();
    GridReCalcLineOn(objGrid, lngCurRow);
}

void clsSensor_Rain::myCalcGridRow(clsCsvLine &row, const RainRowReader &rows, qint32 lngCurRow)
{
    TouchChangeStamp();
    const QDateTime t = row.DateTime();
    const bool onHour = isOnHour(t);
    clsDataJitu jitu;
    if (!jitu.AnalyzeText(row.ItemView(1))) {
        myMarkerRow(row, jitu.Text(), onHour);
        return;
    }
    const double v = jitu.Value();
    row.setItem(1, FormatNumber(v));
    if (lngCurRow <= 1) {
        myFirstRow(row, v, onHour);
        return;
    }
    // Both look-backs start at the row above, so row 5 reads from row 4 upwards. Columns 4 and 5
    // build on results in those rows, so after a change the rows below must be recalculated from
    // top to bottom.
    myCalcColumns(row, t, v, rows, lngCurRow - 1, lngCurRow - 1, false, false);
}

// ---- "sensor.ini" ----------------------------------------------------------------------

void clsSensor_Rain::myAddSettingKeys(Keys &keys) const
{
    // A setting that should go along with gCopyRainSettings needs this mark; IsAutoImport and
    // LastTabIndex are added without it.
    const auto copied = SettingCopy::Yes;
    // Two decimals whatever the file says; FigureNum is not stored.
    myAddFixedFigureNum(keys, 2);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    // Carried by the settings copy only; this type keeps no base time.
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    myAddPointKey(keys, kCoefficientKey, copied);
    using Self = Keys::As<clsSensor_Rain>;
    keys.AddOf(QStringLiteral("RenzokuReset"), Self{}, &clsSensor_Rain::RenzokuReset, &clsSensor_Rain::setRenzokuReset,
               std::nullopt, copied);
    keys.AddOf(QStringLiteral("RenzokuLimit"), Self{}, &clsSensor_Rain::RenzokuLimit, &clsSensor_Rain::setRenzokuLimit,
               std::nullopt, copied);
    keys.AddOf(QStringLiteral("RenzokuResetExecFlag"), Self{}, &clsSensor_Rain::RenzokuResetExecFlag,
               &clsSensor_Rain::setRenzokuResetExecFlag, false, copied);
    keys.AddOf(QStringLiteral("Hangenki"), Self{}, &clsSensor_Rain::Hangenki, &clsSensor_Rain::setHangenki,
               std::nullopt, copied);
}

// ---- "graph.ini" -----------------------------------------------------------------------

void clsSensor_Rain::myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const
{
    using G = clsGraphChild;
    myAddGraphAxisKeys(keys, myGraphScaleDefaults(), false);
    myAddGraphKey(keys, QStringLiteral("HouganMode"), &G::HouganMode, &G::setHouganMode);
    myAddGraphGridKeys(keys);
    const QString tmpl = QStringLiteral("GraphTemplate");
    switch (lngGraphType) {
    case 1:
    case 2: {
        // Hourly and daily bars; thinned to the bar while drawn as bars.
        const bool daily = lngGraphType == 2;
        myAddGraphKey(keys, tmpl, &G::GraphTemplate, &G::setGraphTemplate, 2);
        // This step reads GraphTemplate back from the graph, so it must stay behind the template
        // key. Widths and intervals are in minutes: 60 for the hourly bars and 1440 (24 x 60) for
        // the daily ones.
        myAddGraphStep(keys, [daily](GraphKeyTarget &t) {
            clsGraphChild &g = *t.Graph;
            clsExtractData &extract = g.Extract();
            g.setDataType(daily ? 3 : 2);
            g.setXBarWidth(daily ? 1440 : 60);
            extract.setInterval(daily ? 1440 : 60);
            if (daily)
                extract.setBaseTime(*gMakeDateTime(1900, 1, 1));
            extract.setIsUseInterval(g.GraphTemplate() == 2);
        });
        break;
    }
    case 3:
    case 4: {
        const bool hourly = lngGraphType == 4;
        myAddWrittenGraphKey(keys, tmpl, &G::GraphTemplate, &G::setGraphTemplate);
        myAddGraphStep(keys, [hourly](GraphKeyTarget &t) {
            t.Graph->setGraphTemplate(1);
            t.Graph->setDataType(hourly ? 5 : 4);
            if (hourly) {
                // Column 5 is filled on the hour only, so the extraction interval matches the rows
                // that can hold a value.
                t.Graph->Extract().setInterval(60);
                t.Graph->Extract().setIsUseInterval(true);
            }
        });
        break;
    }
    default:
        myAddWrittenGraphKey(keys, tmpl, &G::GraphTemplate, &G::setGraphTemplate);
        break;
    }
    myAddGraphSizeKeys(keys);
    // Placed after the axis keys, so that these fixed values replace what was set for the axis
    // before.
    myAddGraphStep(keys, [](GraphKeyTarget &t) {
        t.Graph->setYScaleD(0);
        t.Graph->setYScaleZeroFixed(true);
        t.Graph->setIsUseRuiseki(false);
    });
    myAddGraphTail(keys, lngGraphType, GraphChannels::One, false);
}

void gCopyRainSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_Rain>(objSrc, objDst);
}
