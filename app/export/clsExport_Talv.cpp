/*
 * Turns an item's collected cells into the text layout of its TALVEN kind. The export gathers the
 * rows with a range adjusted for rain, myLines builds the complete text from them, and
 * mySaveToFile writes it. The kind decides the range shift, the number of lines per date-time, the
 * decimals and the unit factor, so a new kind has to be considered at each of these steps. Cells
 * that hold no number become empty fields, which keeps the commas in place.
 */
#include "export/clsExport_Talv.h"

#include "core/KvError.h"
#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modNumberText.h"
#include "export/clsExportRows.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

namespace {

// Returns a reference, so the empty text for a column outside the row has to be static to outlive
// the call.
const QString &cellAt(const std::vector<QString> &cells, qint32 col)
{
    static const QString none;
    return col >= 1 && size_t(col) <= cells.size() ? cells[size_t(col - 1)] : none;
}

// The cell's number when the value parser takes it as one in range.
std::optional<double> numberOf(const QString &cell)
{
    // gDataJitu is shared and keeps the result of its last analysis, so Value() must be read
    // before another text is analysed.
    if (!gDataJitu.AnalyzeText(cell))
        return std::nullopt;
    return gDataJitu.Value();
}

// "v,-v" for the order "N", "-v,v" for any other; "," for no number. A zero
// is "0" on both sides.
QString pairOf(const QString &cell, bool normal)
{
    const auto v = numberOf(cell);
    if (!v)
        return QStringLiteral(",");
    // Adding 0.0 turns a negative zero into a positive one; without it, negating 0 could give
    // "-0". A cell of 1.5 gives "1.5,-1.5" in normal order and "-1.5,1.5" otherwise.
    const QString plus = gDoubleToText(*v + 0.0);
    const QString minus = gDoubleToText(-*v + 0.0);
    return normal ? plus + QLatin1Char(',') + minus : minus + QLatin1Char(',') + plus;
}

QString fixedOf(const QString &cell, int decimals, double factor = 1.0)
{
    // The factor is applied before rounding, so the decimals count in the converted unit.
    const auto v = numberOf(cell);
    return v ? gFormatFixed(*v * factor, decimals) : QString();
}

} // namespace

qint32 clsExport_Talv::myExportItem(clsExportItem &item)
{
    const qint32 kind = item.Talven().SensorType();
    // Works on a copy, because the range shift below is meant for this item alone and the export's
    // own filter serves the other items too.
    const std::unique_ptr<clsExtractData> extract = Export().Extract().CreateCopy();
    if (extract->IsUseRange() && (kind == 8 || kind == 9)) {
        // For hourly rain, a range of 10:00 to 12:00 reads the rows of 11:00 to 13:00; myLines
        // takes the hour off again, and the labels run from 10:00 to 12:00. The two shifts must
        // stay equal.
        const qint64 seconds = kind == 8 ? 3600 : 86400;
        extract->setRangeStart(extract->RangeStart().addSecs(seconds));
        extract->setRangeEnd(extract->RangeEnd().addSecs(seconds));
    }
    clsExportRows rows(item.CalcCols());
    for (clsExportChild *child : item.Childs()) {
        const qint32 r = myExportChildRows(item, *child, *extract, Export().IsUseSensorOption(), rows);
        if (r != 0)
            return r;
    }
    if (!mySaveToFile(rows, item)) {
        myAddErrMsg(SaveFailedMessage(item));
        return 1;
    }
    return 0;
}

bool clsExport_Talv::mySaveToFile(const clsExportRows &rows, const clsExportItem &item) const
{
    const QString path = myOutputPath(item);
    clsTextWriter writer;
    try {
        // The lines are made first, so that an item that cannot be written
        // leaves an earlier file of its name as it was.
        const QStringList lines = myLines(rows, item);
        const QString err = writer.CreateTextFile(path);
        if (!err.isEmpty())
            throw KvError(err);
        for (const QString &line : lines)
            writer.WriteLine(line);
        writer.CloseTextFile();
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExport_Talv.mySaveToFile()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
}

QStringList clsExport_Talv::myLines(const clsExportRows &rows, const clsExportItem &item) const
{
    const clsTalvenSensor &talven = item.Talven();
    const qint32 kind = talven.SensorType();
    // Checked before any line is made, since the default branch of the switch below would
    // otherwise format an unknown kind like 7 and 10.
    if (kind < 0 || kind >= clsTalvenSensor::KindCount)
        throw KvError(QStringLiteral("TALVENのファイル種別が不正です。(%1)").arg(kind));
    const QString format = talven.DateTimeFormatString();
    const clsExportChild *x = item.Childs().Item(1);
    const clsExportChild *y = item.Childs().Item(2);
    // The number of columns taken by the first child's points; the second child's cells start at
    // nx + 1. This holds while the first child exports a single data type.
    const qint32 nx = x ? x->PointCount() : 0;

    double fx = 1.0;
    double fy = 1.0;
    if (kind == 5 || kind == 6) {
        // Only kind 6 reads a factor from the second child. A missing child is skipped and keeps
        // the factor 1.0; a sensor without a factor ends the whole item through the throw.
        for (const clsExportChild *c : {x, kind == 6 ? y : nullptr}) {
            if (!c)
                continue;
            const auto f = c->Sensor()->SecondsOfArcFactor();
            if (!f)
                throw KvError(QStringLiteral("センサ「%1」は地盤傾斜計ではありません。").arg(c->Sensor()->Name()));
            (c == x ? fx : fy) = *f;
        }
    }

    QStringList out{talven.SensorTypeString()};
    for (const auto &[key, cells] : rows.Rows()) {
        QDateTime when;
        if (!myParseDateTime(key, when))
            throw KvError(KvMsg::TypeMismatch());
        switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3: {
            out << gFormatDateTime(when, format);
            const bool normal = talven.NR() == QLatin1String("N");
            // Each date-time gives one date line and then one line per point. At depth 1.5 with a
            // value of 0.3 in the order "N", the line is "1.50,0.3,-0.3".
            for (qint32 i = 1; i <= nx; ++i) {
                QString line = gFormatFixed(x->Sensor()->Parts()->Item(i)->Depth(), 2) + QLatin1Char(',')
                               + pairOf(cellAt(cells, i), normal);
                // The second direction of the same point lies nx columns further on: with 3
                // points, point 2 uses cells 2 and 5.
                if (talven.Is2Way())
                    line += QLatin1Char(',') + pairOf(cellAt(cells, nx + i), normal);
                out << line;
            }
            break;
        }
        case 4:
            out << gFormatDateTime(when, format) + QLatin1Char(',') + fixedOf(cellAt(cells, 1), 3);
            break;
        case 5:
        case 6: {
            QString line = gFormatDateTime(when, format) + QLatin1Char(',') + fixedOf(cellAt(cells, 1), 1, fx);
            if (kind == 6)
                line += QLatin1Char(',') + fixedOf(cellAt(cells, nx + 1), 1, fy);
            out << line;
            break;
        }
        case 8:
        case 9: {
            // Takes back the shift that myExportItem put on the range, so the amount in the row of
            // 11:00 is labelled 10:00.
            const QDateTime label = kind == 8 ? when.addSecs(-3600) : when.addDays(-1);
            out << gFormatDateTime(label, format) + QLatin1Char(',') + fixedOf(cellAt(cells, 1), 1);
            break;
        }
        default:   // 7 and 10
            out << gFormatDateTime(when, format) + QLatin1Char(',') + fixedOf(cellAt(cells, 1), 1);
            break;
        }
    }
    return out;
}
