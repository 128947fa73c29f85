#include "model/modMoveSpeedColumns.h"

#include "core/KvError.h"
#include "core/modConvert.h"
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

// Decimals of a format "0" / "0.00…".
int myDecimals(const QString &strFormat)
{
    const qsizetype dot = strFormat.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(strFormat.size() - dot - 1);
}

qint32 myMinutesSince(const QDateTime &base, const QDateTime &when)
{
    const qint64 d = gDateDiff(QStringLiteral("n"), base, when);
    if (d > std::numeric_limits<qint32>::max() || d < std::numeric_limits<qint32>::min())
        throw KvError(QStringLiteral("オーバーフローしました。"));
    return qint32(d);
}

QString mySpeedText(qint16 status, double v, const clsCsvLine &base, qint32 i, const QString &strFormat)
{
    switch (status) {
    case 0:
        return QString();
    case 1:
        return gFormatFixed(0.0, myDecimals(strFormat));
    default:
        return gDiffActualText(v, base.ItemView(i).toString(), strFormat);
    }
}

} // namespace

qint16 gFindMoveSpeedBaseRow(qint32 lngMinute, qint32 lngDiffMinute, const clsCsvLine &objCsvLine,
                             clsCsvLine &objBaseLine, const clsCsvLines *objCsvBuf,
                             const MoveSpeedGridRows *objGrid)
{
    if (lngDiffMinute < 0)
        return 0;
    const qint32 m = lngMinute < lngDiffMinute ? lngMinute : lngDiffMinute;
    const QString text = gDateTimeToText(objCsvLine.DateTime());
    if (objCsvBuf) {
        gCsvSearch.SearchBeforeTime(*objCsvBuf, text, m);
    } else if (objGrid) {
        gCsvSearch.SearchBeforeTimeForGrid(*objGrid, text, m);
    } else {
        return 1;
    }
    if (!gCsvSearch.IsFind())
        return 1;
    objBaseLine.setLine(gCsvSearch.FindCsvLine().Line());
    return 2;
}

QString gDiffActualText(double dblValue, const QString &strBefore, const QString &strFormat)
{
    try {
        if (!gDataJitu.AnalyzeText(strBefore))
            return gDataJitu.Text();
        const double diff = dblValue - gDataJitu.Value();
        if (!std::isfinite(diff) || !gDataJitu.AnalyzeNum(diff))
            return kOverF;
        return gFormatFixed(diff, myDecimals(strFormat));
    } catch (const std::exception &) {
        return kOverF;
    }
}

void gCalcMoveSpeedColumns(const clsSensor &objSensor, const QString &strFormat, clsCsvLine &objCsvLine,
                           const clsCsvLines *objCsvBuf, const MoveSpeedGridRows *objGrid)
{
    clsCsvLine b1;
    clsCsvLine b2;
    const clsSensorMoveSpeed *speed1 = objSensor.MoveSpeed1();
    const clsSensorMoveSpeed *speed2 = objSensor.MoveSpeed2();
    if (!speed1 || !speed2 || !objSensor.Parts())
        throw KvError(QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));

    const qint32 d = myMinutesSince(objSensor.BaseTime(), objCsvLine.DateTime());
    const qint16 s1 = gFindMoveSpeedBaseRow(speed1->GetValueByMinute(), d, objCsvLine, b1, objCsvBuf, objGrid);
    const qint16 s2 = gFindMoveSpeedBaseRow(speed2->GetValueByMinute(), d, objCsvLine, b2, objCsvBuf, objGrid);

    const int decimals = myDecimals(strFormat);
    const qint32 n = objSensor.Parts()->Count();
    clsDataJitu jitu;
    for (qint32 i = 1; i <= n; ++i) {
        const qint32 c1 = objSensor.Col(i, 1);
        const qint32 c2 = objSensor.Col(i, 2);
        const qint32 c3 = objSensor.Col(i, 3);
        if (jitu.AnalyzeText(objCsvLine.ItemView(i))) {
            const double v = jitu.Value();
            objCsvLine.setItem(c1, gFormatFixed(v, decimals));
            objCsvLine.setItem(c2, mySpeedText(s1, v, b1, i, strFormat));
            objCsvLine.setItem(c3, mySpeedText(s2, v, b2, i, strFormat));
        } else {
            const QString marker = jitu.Text();
            objCsvLine.setItem(c1, marker);
            objCsvLine.setItem(c2, marker);
            objCsvLine.setItem(c3, marker);
        }
    }
}
