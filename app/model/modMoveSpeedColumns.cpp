/*
 * Turns the value cell of each point in a data row into three cells: the value and its change over
 * two time windows. The row's distance from BaseTime in minutes is worked out first; it decides
 * whether speeds exist and limits how far back each search goes. One base row per window is then
 * looked up for the whole row, and the loop over the points subtracts its cells. Searches and
 * differences go through the shared objects gCsvSearch and gDataJitu, so their results are taken
 * before the next use.
 */
#include "model/modMoveSpeedColumns.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"

#include <cmath>
#include <exception>
#include <limits>

namespace {

const QString kOverF = QStringLiteral("OVER_F");

// A number written with up to this many decimals reads back to a double
// that is written with the same text again (at most 15 significant digits
// for values within -99999..99999), so such a cell needs no second writing.
constexpr int kMaxRewriteFreeDecimals = 10;

// Decimals of a format "0" / "0.00…".
int myDecimals(const QString &strFormat)
{
    // "0.00" has its point at 1 and size 4, which gives 2; "0" has no point and gives 0.
    const qsizetype dot = strFormat.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(strFormat.size() - dot - 1);
}

qint32 myMinutes(qint64 d)
{
    // The difference is 64 bits wide; one that does not fit throws instead of wrapping to a false
    // minute count.
    if (d > std::numeric_limits<qint32>::max() || d < std::numeric_limits<qint32>::min())
        throw KvError(KvMsg::Overflow());
    return qint32(d);
}

qint32 myMinutesSince(const QDateTime &base, const QDateTime &when)
{
    return myMinutes(gDateDiff(QStringLiteral("n"), base, when));
}

// The same for a time given as its calendar minute (gDateTimeTextMinute).
qint32 myMinutesSince(const QDateTime &base, qint64 whenMinute)
{
    return myMinutes(whenMinute - gDateTimeMinute(base));
}

// gFindMoveSpeedBaseRow for a row whose date-time text is already known.
qint16 myFindBaseRow(qint32 lngMinute, qint32 lngDiffMinute, const QString &strDateTime, clsCsvLine &objBaseLine,
                     const clsCsvLines *objCsvBuf, const MoveSpeedGridRows *objGrid)
{
    if (lngDiffMinute < 0)
        return 0;
    // A window of 60 minutes for a row 25 minutes after BaseTime shrinks to 25, so the search does
    // not aim before BaseTime.
    const qint32 m = lngMinute < lngDiffMinute ? lngMinute : lngDiffMinute;
    if (objCsvBuf) {
        gCsvSearch.SearchBeforeTime(*objCsvBuf, strDateTime, m);
    } else if (objGrid) {
        gCsvSearch.SearchBeforeTimeForGrid(*objGrid, strDateTime, m);
    } else {
        return 1;
    }
    if (!gCsvSearch.IsFind())
        return 1;
    // Taken over at once, as the search for the second speed uses the same gCsvSearch.
    objBaseLine = gCsvSearch.FindCsvLine();
    return 2;
}

// gDiffActualText on a cell seen in place.
QString myDiffText(double dblValue, QStringView strBefore, int decimals)
{
    // Any exception turns into the overflow marker, so one bad cell does not stop the rest of the
    // row.
    try {
        if (!gDataJitu.AnalyzeText(strBefore))
            return gDataJitu.Text();
        const double diff = dblValue - gDataJitu.Value();
        // Two values in range can still differ by too much: 60000 - (-50000) = 110000 gives the
        // marker. The difference is computed first, because this check uses the same gDataJitu
        // that held the earlier value.
        if (!std::isfinite(diff) || !gDataJitu.AnalyzeNum(diff))
            return kOverF;
        return gFormatFixed(diff, decimals);
    } catch (const std::exception &) {
        return kOverF;
    }
}

} // namespace

qint16 gFindMoveSpeedBaseRow(qint32 lngMinute, qint32 lngDiffMinute, const clsCsvLine &objCsvLine,
                             clsCsvLine &objBaseLine, const clsCsvLines *objCsvBuf,
                             const MoveSpeedGridRows *objGrid)
{
    // Tested here as well as in myFindBaseRow, so that no time text is made for a row that needs
    // no search.
    if (lngDiffMinute < 0)
        return 0;
    return myFindBaseRow(lngMinute, lngDiffMinute, gDateTimeToText(objCsvLine.DateTime()), objBaseLine,
                         objCsvBuf, objGrid);
}

QString gDiffActualText(double dblValue, const QString &strBefore, const QString &strFormat)
{
    return myDiffText(dblValue, strBefore, myDecimals(strFormat));
}

void gCalcMoveSpeedColumns(const clsSensor &objSensor, const QString &strFormat, clsCsvLine &objCsvLine,
                           const clsCsvLines *objCsvBuf, const MoveSpeedGridRows *objGrid, MoveSpeedValues values)
{
    clsCsvLine b1;
    clsCsvLine b2;
    const clsSensorMoveSpeed *speed1 = objSensor.MoveSpeed1();
    const clsSensorMoveSpeed *speed2 = objSensor.MoveSpeed2();
    if (!speed1 || !speed2 || !objSensor.Parts())
        throw KvError(KvMsg::ObjectNotSet());

    // The row's time is read once for both searches; a date-time part in
    // the system's form is its own text and gives its minutes at once.
    const QString part = objCsvLine.DateTimeByText();
    qint64 whenMinute = 0;
    // The short way needs a valid BaseTime to subtract from; without one, or with a date-time text
    // in another form, the row's parsed time goes through gDateDiff.
    const bool canonical = objSensor.BaseTime().isValid() && gDateTimeTextMinute(part, whenMinute);
    const qint32 d = canonical ? myMinutesSince(objSensor.BaseTime(), whenMinute)
                               : myMinutesSince(objSensor.BaseTime(), objCsvLine.DateTime());
    // Status 0 stays for a row before BaseTime and leaves both speed cells empty.
    qint16 s1 = 0;
    qint16 s2 = 0;
    if (d >= 0) {
        const QString whenText = canonical ? part : gDateTimeToText(objCsvLine.DateTime());
        s1 = myFindBaseRow(speed1->GetValueByMinute(), d, whenText, b1, objCsvBuf, objGrid);
        s2 = myFindBaseRow(speed2->GetValueByMinute(), d, whenText, b2, objCsvBuf, objGrid);
    } else {
        // Both windows are still asked for, as their failures must surface.
        speed1->GetValueByMinute();
        speed2->GetValueByMinute();
    }

    const int decimals = myDecimals(strFormat);
    // Five digits before the point and ten after make 15, which a double keeps. From 11 decimals
    // on, even cells that came in formatted are written again.
    const bool rewriteValues = values == MoveSpeedValues::Parse || decimals > kMaxRewriteFreeDecimals;
    const QString zeroText = gFormatFixed(0.0, decimals);
    // Without a base row in the window the change counts as zero, written with the row's decimals,
    // such as "0.00"; only status 2 reads a base cell.
    auto speedText = [&](qint16 status, double v, const clsCsvLine &base, qint32 i) {
        switch (status) {
        case 0:
            return QString();
        case 1:
            return zeroText;
        default:
            return myDiffText(v, base.ItemView(i), decimals);
        }
    };

    const qint32 n = objSensor.Parts()->Count();
    // A local object for the row's own value; myDiffText works on gDataJitu.
    clsDataJitu jitu;
    for (qint32 i = 1; i <= n; ++i) {
        const qint32 c1 = objSensor.Col(i, 1);
        const qint32 c2 = objSensor.Col(i, 2);
        const qint32 c3 = objSensor.Col(i, 3);
        if (jitu.AnalyzeText(objCsvLine.ItemView(i))) {
            const double v = jitu.Value();
            // A formatted value may stay as it is only if it already stands in its target column;
            // otherwise it has to be written there.
            if (rewriteValues || c1 != i)
                objCsvLine.setItem(c1, gFormatFixed(v, decimals));
            objCsvLine.setItem(c2, speedText(s1, v, b1, i));
            objCsvLine.setItem(c3, speedText(s2, v, b2, i));
        } else {
            // A cell without a number passes its marker to both speed columns, even where a base
            // row was found.
            const QString marker = jitu.Text();
            objCsvLine.setItem(c1, marker);
            objCsvLine.setItem(c2, marker);
            objCsvLine.setItem(c3, marker);
        }
    }
}
