/*
 * Writes an item as one table: optional header lines first, then a line per collected date-time.
 * The header is built from the sensors, the cells are gathered from all children into shared rows,
 * and only then is the file created. Header and rows must agree on the column layout, which is
 * date-time, then sensor, data type and point.
 */
#include "export/clsExport_Csv.h"

#include "core/KvError.h"
#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "export/clsExportRows.h"
#include "model/clsSensor.h"

#include <QScopeGuard>

namespace {

// A header text that holds the field separator, quoted (its quotes doubled).
QString headerField(const QString &text)
{
    // Text without a comma is returned as it is. With one, the text A, "B" becomes "A, ""B""",
    // which a CSV reader takes as a single field.
    if (!text.contains(QLatin1Char(',')))
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

qint32 clsExport_Csv::myExportItem(clsExportItem &item)
{
    const QStringList header = Export().IsUseHeader() ? myAddHeaderLines(item) : QStringList();
    clsExportRows rows(item.CalcCols());
    for (clsExportChild *child : item.Childs()) {
        // All children fill the same rows object, so sensors with equal date-times share a line. A
        // result other than 0 ends the item before its file is created.
        const qint32 r = myExportChildRows(item, *child, Export().Extract(), Export().IsUseSensorOption(), rows);
        if (r != 0)
            return r;
    }
    if (!mySaveToFile(myOutputPath(item), header, rows)) {
        myAddErrMsg(SaveFailedMessage(item));
        return 1;
    }
    return 0;
}

QStringList clsExport_Csv::myAddHeaderLines(const clsExportItem &item) const
{
    // A comma between date and time splits them into two columns, so each header field moves one
    // place to the right.
    const qint32 d = Export().DateTimeDelimiter() == QLatin1String(",") ? 1 : 0;
    const qint32 n = item.CalcCols();
    const bool withOptions = Export().IsUseSensorOption();
    const bool plural = item.CheckPluralSensorExists();
    // Every line gets its full width at once, with empty fields: one for the date, d for a
    // separate time, and n for the values. The fifth line, for point names, exists only when
    // plural is set.
    std::vector<QStringList> fields(plural ? 5 : 4, QStringList(QList<QString>(1 + d + n)));
    qint32 c = 1;
    for (const clsExportChild *child : item.Childs()) {
        clsSensor &s = *child->Sensor();
        if (!withOptions)
            s.SensorOptionBackup();
        // The guard undoes the backup at the end of each child's turn, also when a call below
        // throws; without it the sensor would stay in its changed state after the export.
        const auto restore = qScopeGuard([&] {
            if (!withOptions)
                s.SensorOptionRestore();
        });
        const qint32 p = child->PointCount();
        for (const clsExportType *t : child->Types()) {
            const QString unit = headerField(s.Unit(t->DataType()));
            for (qint32 j = 1; j <= p; ++j) {
                // An index from 0, while c and j count from 1. With a separate time column (d =
                // 1), the first point of the first sensor gets 1 + 1 - 1 + 1 = 2, behind date and
                // time.
                const qsizetype at = c + j - 1 + d;
                // The three names stand only over the first point of a group; the unit is repeated
                // over each point.
                if (j == 1) {
                    fields[0][at] = headerField(s.Name());
                    fields[1][at] = headerField(s.SensorTypeName());
                    fields[2][at] = headerField(s.DataTypeName(t->DataType()));
                }
                fields[3][at] = unit;
                if (plural)
                    fields[4][at] = headerField(s.SensorPartName(j));
            }
            // With 3 points and no time column, the first data type fills fields 1 to 3 and the
            // second starts at c = 4.
            c += p;
        }
    }
    QStringList out;
    for (const QStringList &row : fields)
        out.append(row.join(QLatin1Char(',')));
    return out;
}

bool clsExport_Csv::mySaveToFile(const QString &path, const QStringList &header, const clsExportRows &rows) const
{
    QString format = Export().IsUseSec() ? QStringLiteral("yyyy/mm/dd hh:nn:ss") : QStringLiteral("yyyy/mm/dd hh:nn");
    // The format holds one space, between date and time, and the chosen delimiter takes its place.
    if (Export().DateTimeDelimiter() != QLatin1String(" "))
        format.replace(QLatin1Char(' '), Export().DateTimeDelimiter());
    const bool use24 = Export().IsUse24();
    clsTextWriter writer;
    try {
        const QString err = writer.CreateTextFile(path);
        if (!err.isEmpty())
            throw KvError(err);
        for (const QString &row : header)
            writer.WriteLine(row);
        QString out;
        for (const auto &[key, cells] : rows.Rows()) {
            QDateTime when;
            // The keys are texts, so each is parsed back to a date-time before it is formatted;
            // one that does not parse ends the save with False.
            if (!myParseDateTime(key, when))
                throw KvError(KvMsg::TypeMismatch());
            out = use24 ? myFormat24(when, format) : gFormatDateTime(when, format);
            for (const QString &cell : cells) {
                out += QLatin1Char(',');
                out += cell;
            }
            writer.WriteLine(out);
        }
        writer.CloseTextFile();
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExport_Csv.mySaveToFile()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
}

QString clsExport_Csv::myFormat24(const QDateTime &when, const QString &format)
{
    const QTime t = when.time();
    // Only midnight is written differently: 2024/01/02 00:00 becomes 2024/01/01 24:00, the end of
    // the day before. Putting 24 in place of the hour field needs the date moved back by one day
    // as well.
    if (t.hour() != 0 || t.minute() != 0)
        return gFormatDateTime(when, format);
    QString f = format;
    f.replace(QStringLiteral("hh"), QStringLiteral("24"));
    return gFormatDateTime(when.addDays(-1), f);
}
