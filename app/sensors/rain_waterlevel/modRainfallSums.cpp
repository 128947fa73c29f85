/*
 * Works out the derived rainfall figures by reading back through earlier rows, which a callback
 * supplies by number, counted from 1. gRainClassify splits cells into numbers, markers and empty
 * ones, and the sums and look-backs build on that split. The scans return plain results that
 * gRainContinuous and gRainEffective turn into cell texts. Windowed scans stop at the first row
 * outside the window, so the rows must be in ascending time order.
 */
#include "sensors/rain_waterlevel/modRainfallSums.h"

#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsDataJitu.h"
#include "sensors/common/clsSensorFrame.h"

#include <cmath>
#include <exception>

namespace {

const QString kOverF = QStringLiteral("OVER_F");

} // namespace

RainCell gRainClassify(QStringView cell)
{
    RainCell c;
    clsDataJitu jitu;
    if (jitu.AnalyzeText(cell)) {
        c.kind = RainCellKind::Number;
        c.value = jitu.Value();
    } else if (jitu.Text().isEmpty()) {
        c.kind = RainCellKind::Empty;
    } else {
        c.kind = RainCellKind::Marker;
        c.marker = jitu.Text();
    }
    return c;
}

QStringView gRainDateTimePart(const QString &rowText)
{
    const qsizetype comma = rowText.indexOf(QLatin1Char(','));
    return QStringView(rowText).left(comma < 0 ? rowText.size() : comma);
}

QString gRainWindowLimit(const QDateTime &t, qint64 hours)
{
    return gDateTimeToText(gDateAdd(QStringLiteral("h"), -hours, t));
}

QString gRainScanSum(const RainRowReader &rows, qint32 k, const QString &strLimit, double v,
                     const clsSensorFrame &fmt)
{
    try {
        double sum = 0;
        for (qint32 i = k; i >= 1; --i) {
            const QString text = rows(i);
            // The limit itself is outside the window: for a row at 10:00 and one hour, the row of
            // 09:00 ends the scan and 09:10 still counts.
            if (gRainDateTimePart(text).compare(strLimit) <= 0)
                break;
            const clsCsvLine row(text);
            const RainCell c = gRainClassify(row.ItemView(1));
            // Empty cells add nothing, while the marker nearest to the new row replaces the whole
            // sum.
            if (c.kind == RainCellKind::Number)
                sum += c.value;
            else if (c.kind == RainCellKind::Marker)
                return c.marker;
        }
        return fmt.ValueText(sum + v);
    } catch (const std::exception &) {
        return kOverF;
    }
}

RainLookBack gRainScanLookBack(const RainRowReader &rows, qint32 k, const QString &strLimit, double dblLimit)
{
    RainLookBack look;
    for (qint32 i = k; i >= 1; --i) {
        const QString text = rows(i);
        if (gRainDateTimePart(text).compare(strLimit) <= 0)
            break;
        const clsCsvLine row(text);
        const RainCell c = gRainClassify(row.ItemView(2));
        // The nearest decisive row wins, so a marker counts only when no rain above the limit lies
        // between it and the new row.
        if (c.kind == RainCellKind::Number && c.value > dblLimit) {
            look.rain = true;
            break;
        }
        if (c.kind == RainCellKind::Marker) {
            look.isMarker = true;
            look.marker = c.marker;
            break;
        }
    }
    return look;
}

QString gRainContinuous(const RainLookBack &look, double h, double v, QStringView prev, double dblLimit,
                        const clsSensorFrame &fmt)
{
    if (look.isMarker)
        return look.marker;
    if (look.rain || h > dblLimit) {
        const RainCell p = gRainClassify(prev);
        // An empty previous cell has an empty marker, so the result is then blank and not a fresh
        // total.
        if (p.kind != RainCellKind::Number)
            return p.marker;
        return fmt.ValueText(p.value + v);
    }
    return fmt.FormatNumber(0);
}

bool gRainIsEffectiveRow(QStringView dateTimePart, QStringView col5, RainPrevEffective &out)
{
    clsDataJitu jitu;
    if (!jitu.AnalyzeText(col5))
        return false;
    QString dt = dateTimePart.toString();
    // The date-time is cut straight from the row text and may carry quotes, which are removed
    // before parsing.
    dt.remove(QLatin1Char('"'));
    QDateTime when;
    if (!clsCsvLine::ParseDateTimeText(dt, when) || when.time().minute() != 0)
        return false;
    out.found = true;
    out.value = jitu.Value();
    out.time = when;
    return true;
}

RainPrevEffective gRainScanPrevEffective(const RainRowReader &rows, qint32 k)
{
    RainPrevEffective prev;
    // No time limit applies here; the scan may go back to row 1.
    for (qint32 i = k; i >= 1; --i) {
        const QString text = rows(i);
        const clsCsvLine row(text);
        if (gRainIsEffectiveRow(gRainDateTimePart(text), row.ItemView(5), prev))
            break;
    }
    return prev;
}

QString gRainEffective(const RainPrevEffective &prev, const QDateTime &t, double h, double dblHangenki,
                       const clsSensorFrame &fmt)
{
    if (!prev.found)
        return fmt.ValueText(h);
    // Written as a negation so that NaN is caught along with zero and negative values, before the
    // division.
    if (!(dblHangenki > 0))
        return kOverF;
    // With h = 2, a previous value of 8 three hours earlier and a half-life of 1.5, the factor is
    // 0.5 squared, 0.25, and the result 2 + 2 = 4.
    const double n = double(gDateDiff(QStringLiteral("h"), prev.time, t));
    return fmt.ValueText(h + std::pow(0.5, n / dblHangenki) * prev.value);
}
