/*
 * Turns stored rows of a multi-depth sensor into displayed ones and back, and adds new rows to the
 * store. CalcValue subtracts the start values and then accumulates, ReCalcValue undoes both in
 * reverse order, and CalcValueNumbers does the work of CalcValue on plain numbers, so the three
 * have to change together. New rows, raw counts or values, meet in myAddRow, which fills the move
 * speeds before the merge.
 */
#include "sensors/common/clsSensorMultiDepth.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modVocabulary.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString kOverF = QStringLiteral("OVER_F");
const QString kCumulative = QStringLiteral("（累積）");

} // namespace

clsSensorMultiDepth::clsSensorMultiDepth(qint32 lngSensorType)
    : clsSensorDepthPoints(lngSensorType, 3, true, QStringLiteral("d"), QStringLiteral("m"))
{
}

qint32 clsSensorMultiDepth::myPointCount() const
{
    return Parts()->Count();
}

// ---- Layout and names -------------------------------------------------------------

QString clsSensorMultiDepth::myTypeHeader(qint32 lngDataType) const
{
    return SensorTypeName() + kCrLf + MoveSpeedLabel(lngDataType) + kCrLf + myCumulativeLabel();
}

QString clsSensorMultiDepth::DataTypeName(qint32 lngDataType) const
{
    QString name = MoveSpeedDataTypeName(lngDataType);
    // The mark goes on all three data types because myCalcRuiseki sums each of them, move speeds
    // included.
    if (IsUseRuiseki())
        name += kCumulative;
    return name;
}

QString clsSensorMultiDepth::Unit(qint32 lngDataType) const
{
    return MoveSpeedUnit(myValueUnit(), lngDataType);
}

// ---- Value pipeline ----------------------------------------------------------------

QString clsSensorMultiDepth::myCellText(clsDataJitu &jitu, double value) const
{
    if (!std::isfinite(value) || !jitu.AnalyzeNum(value))
        return kOverF;
    return FormatNumber(value);
}

void clsSensorMultiDepth::myShiftByStartValues(clsCsvLine &row, double sign) const
{
    // Value cells only; the move speeds are differences and stay as they are.
    clsDataJitu jitu;
    const qint32 n = myPointCount();
    for (qint32 i = 1; i <= n; ++i) {
        if (jitu.AnalyzeText(row.ItemView(i)))
            row.setItem(i, myCellText(jitu, jitu.Value() + sign * Parts()->Item(i)->StartJitu()));
        else
            row.setItem(i, jitu.Text());
    }
}

void clsSensorMultiDepth::myCalcStartValue(clsCsvLine &row) const
{
    myShiftByStartValues(row, -1);
}

void clsSensorMultiDepth::myReCalcStartValue(clsCsvLine &row) const
{
    myShiftByStartValues(row, +1);
}

void clsSensorMultiDepth::myCalcRuiseki(clsCsvLine &row) const
{
    clsDataJitu jitu;
    const qint32 n = myPointCount();
    for (qint32 t = 1; t <= DataTypeCount(); ++t) {
        double sum = 0;
        // The sum runs from the deepest point up: with n = 3, cells 1, 2, 3 become 6, 5, 3. A cell
        // without a number adds nothing, and the sum carries on past it to the next point.
        for (qint32 i = n; i >= 1; --i) {
            const qint32 c = (t - 1) * n + i;
            if (jitu.AnalyzeText(row.ItemView(c))) {
                sum += jitu.Value();
                row.setItem(c, myCellText(jitu, sum));
            } else {
                row.setItem(c, jitu.Text());
            }
        }
    }
}

void clsSensorMultiDepth::myReCalcRuiseki(clsCsvLine &row) const
{
    clsDataJitu jitu;
    const qint32 n = myPointCount();
    for (qint32 t = 1; t <= DataTypeCount(); ++t) {
        // Holds the shown value of the nearest deeper cell with a number. Shown cells 6, 5, 3 go
        // back to 6 - 5 = 1, 5 - 3 = 2 and 3 - 0 = 3. With cell 2 empty, cell 1 shows 4 and gives
        // 4 - 3 = 1.
        double carried = 0;
        for (qint32 i = n; i >= 1; --i) {
            const qint32 c = (t - 1) * n + i;
            if (jitu.AnalyzeText(row.ItemView(c))) {
                const double x = jitu.Value();
                row.setItem(c, myCellText(jitu, x - carried));
                carried = x;
            } else {
                row.setItem(c, jitu.Text());
            }
        }
    }
}

void clsSensorMultiDepth::CalcValue(clsCsvLine &objCsvLine) const
{
    // The start values come off first, so that the sums add up displacements: values 5 and 7 with
    // start values 1 and 2 become 4 and 5, then 9 and 5.
    if (IsUseStartValue())
        myCalcStartValue(objCsvLine);
    if (IsUseRuiseki())
        myCalcRuiseki(objCsvLine);
}

bool clsSensorMultiDepth::CalcValueNumberCells(qint32 first, qint32 last, qint32 &from, qint32 &to) const
{
    // The start values change the first data type's cells, each by itself;
    // the sums take a data type's cells together.
    const qint32 n = myPointCount();
    // The last cell CalcValue can change: the whole row with sums, the first data type with start
    // values alone, and 0 with neither, which leaves an empty range.
    const qint32 reach = IsUseRuiseki() ? DataTypeCount() * n : IsUseStartValue() ? n : 0;
    from = std::max(first, 1);
    to = std::min(last, reach);
    if (from <= to && IsUseRuiseki()) {
        // Widened to whole data types, as a sum needs the deeper cells too: with n = 4, cells 6 to
        // 7 become 5 to 8. With n = 0 reach is 0, so the division is not reached.
        from = (from - 1) / n * n + 1;
        to = ((to - 1) / n + 1) * n;
    }
    return true;
}

void clsSensorMultiDepth::CalcValueNumbers(std::vector<double> &cells, qint32 first, qint32 last) const
{
    // The steps of CalcValue on numbers: each result is the number of the
    // cell text CalcValue writes (ValueTextNumber).
    qint32 from = 0;
    qint32 to = -1;
    // The range can come back wider than first..last, and the caller must have filled all of it.
    // Index 1 is cell 1, and NaN stands for a cell without a number.
    CalcValueNumberCells(first, last, from, to);
    const qint32 n = myPointCount();
    if (IsUseStartValue()) {
        for (qint32 i = from; i <= std::min(to, n); ++i) {
            double &v = cells[size_t(i)];
            if (!std::isnan(v))
                v = ValueTextNumber(v - Parts()->Item(i)->StartJitu());
        }
    }
    if (IsUseRuiseki() && from <= to) {
        // The widened range ends on the last cell of a data type, so to / n is exact: cells 5 to 8
        // with n = 4 give only t = 2.
        for (qint32 t = (from - 1) / n + 1; t <= to / n; ++t) {
            double sum = 0;
            for (qint32 i = n; i >= 1; --i) {
                double &v = cells[size_t((t - 1) * n + i)];
                if (!std::isnan(v)) {
                    // The sum itself stays unrounded, as in myCalcRuiseki; only the cell goes
                    // through ValueTextNumber.
                    sum += v;
                    v = ValueTextNumber(sum);
                }
            }
        }
    }
}

void clsSensorMultiDepth::ReCalcValue(clsCsvLine &objCsvLine) const
{
    // The sums are taken apart before the start values go back on, or the start values would enter
    // the differences: 9 and 5 give 4 and 5, then 5 and 7.
    if (IsUseRuiseki())
        myReCalcRuiseki(objCsvLine);
    if (IsUseStartValue())
        myReCalcStartValue(objCsvLine);
}

void clsSensorMultiDepth::AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    const qint32 n = myPointCount();
    const QString when = objAddLine.DateTimeByText();
    gCsvLine.setChCount(Cols());
    gCsvLine.setDateTimeByText(when);
    for (qint32 i = 1; i <= n; ++i)
        gCsvLine.setItem(i, ConvertNama(i, objAddLine.ItemView(i)));
    // The value cells now hold their numbers in the number format, so the
    // speeds read them without writing them a second time.
    myAddRow(objCsvBuf, gCsvLine, objAlarm, true);
}

void clsSensorMultiDepth::AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    myAddRow(objCsvBuf, objAddLine, objAlarm, false);
}

void clsSensorMultiDepth::myAddRow(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm,
                                   bool bValuesFormatted)
{
    TouchChangeStamp();
    // The speeds go in before the merge, so that the merged row already carries them when it is
    // stored.
    myCalcDerivedColumns(objAddLine, &objCsvBuf, nullptr,
                         bValuesFormatted ? MoveSpeedValues::Formatted : MoveSpeedValues::Parse);
    myMergeRow(objCsvBuf, objAddLine, objAlarm);
}

// ---- "sensor.ini" ----------------------------------------------------------------

void clsSensorMultiDepth::myBuildSettingKeys(Keys &keys) const
{
    const auto copied = SettingCopy::Yes;
    myAddNameKeys(keys, myDefaultNameColor());
    if (myStoresFigureNum())
        keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    else
        myAddFixedFigureNum(keys, 0);
    keys.Add(QStringLiteral("IsUseStartValue"), &clsSensor::IsUseStartValue, &clsSensor::setIsUseStartValue, false,
             copied);
    keys.Add(QStringLiteral("IsUseRuiseki"), &clsSensor::IsUseRuiseki, &clsSensor::setIsUseRuiseki, false, copied);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    keys.Add(QStringLiteral("BaseTime"), &clsSensor::BaseTime, &clsSensor::setBaseTime, gZeroDate(), copied);
    myAddWebKeys(keys, WebKeys::All);
}
