#include "export/clsExport_Csv.h"

#include "core/KvError.h"
#include "core/clsTextWriter.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"

#include <QScopeGuard>

namespace {

// A header text that holds the field separator, quoted (its quotes doubled).
QString headerField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')))
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString unquoted(const QString &text)
{
    if (!text.contains(QLatin1Char('"')))
        return text;
    QString t = text;
    t.remove(QLatin1Char('"'));
    return t;
}

} // namespace

qint32 clsExport_Csv::myExportItem(clsExportItem &item)
{
    const QStringList header = Export().IsUseHeader() ? myAddHeaderLines(item) : QStringList();
    Rows rows;
    for (clsExportChild *child : item.Childs()) {
        const qint32 r = myExportChild(item, *child, rows);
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
    const qint32 d = Export().DateTimeDelimiter() == QLatin1String(",") ? 1 : 0;
    const qint32 n = item.CalcCols();
    const bool withOptions = Export().IsUseSensorOption();
    const bool plural = item.CheckPluralSensorExists();
    std::vector<QStringList> fields(plural ? 5 : 4, QStringList(QList<QString>(1 + d + n)));
    qint32 c = 1;
    for (const clsExportChild *child : item.Childs()) {
        clsSensor &s = *child->Sensor();
        if (!withOptions)
            s.SensorOptionBackup();
        const auto restore = qScopeGuard([&] {
            if (!withOptions)
                s.SensorOptionRestore();
        });
        const qint32 p = child->PointCount();
        for (const clsExportType *t : child->Types()) {
            const QString unit = headerField(s.Unit(t->DataType()));
            for (qint32 j = 1; j <= p; ++j) {
                const qsizetype at = c + j - 1 + d;
                if (j == 1) {
                    fields[0][at] = headerField(s.Name());
                    fields[1][at] = headerField(s.SensorTypeName());
                    fields[2][at] = headerField(s.DataTypeName(t->DataType()));
                }
                fields[3][at] = unit;
                if (plural)
                    fields[4][at] = headerField(s.SensorPartName(j));
            }
            c += p;
        }
    }
    QStringList out;
    for (const QStringList &row : fields)
        out.append(row.join(QLatin1Char(',')));
    return out;
}

qint32 clsExport_Csv::myExportChild(clsExportItem &item, clsExportChild &child, Rows &rows)
{
    clsCsvLines source;
    if (!myReadChild(item, child, Export().Extract(), source))
        return 1;
    clsSensor &s = *child.Sensor();
    const qint32 n = item.CalcCols();
    const qint32 start = item.CalcStartCols(child);
    const qint32 p = child.PointCount();
    const qint32 count = source.Count();
    const bool withOptions = Export().IsUseSensorOption();
    // The sensor's column of each value cell it fills, by data-type entry.
    struct TypeCols
    {
        const clsExportType *type;
        std::vector<qint32> cols;
    };
    std::vector<TypeCols> plan;
    for (const clsExportType *t : child.Types()) {
        TypeCols tc{t, {}};
        for (qint32 j = 1; j <= p; ++j)
            tc.cols.push_back(s.Col(j, t->DataType()));
        plan.push_back(std::move(tc));
    }
    clsCsvLine line;
    qint32 i = 0;
    for (const QString &text : source) {
        ++i;
        line.setLine(text);
        if (withOptions)
            s.CalcValue(line);
        if (myStatus(item, child, count, i))
            return 2;
        QDateTime when;
        if (!clsCsvLine::ParseDateTimeText(unquoted(line.DateTimeByText()), when))
            continue;
        if (!child.Types().CheckExtract(when))
            continue;
        auto it = rows.find(line.DateTimeByText());
        if (it == rows.end())
            it = rows.emplace(line.DateTimeByText(), std::vector<QString>(size_t(n))).first;
        std::vector<QString> &cells = it->second;
        for (const TypeCols &tc : plan) {
            if (!tc.type->Extract().Check(when))
                continue;
            const qint32 first = start + (tc.type->Index() - 1) * p;
            for (qint32 j = 0; j < p; ++j) {
                QString &cell = cells[size_t(first + j - 1)];
                if (cell.isEmpty())
                    cell = line.Item(tc.cols[size_t(j)]);
            }
        }
    }
    return 0;
}

bool clsExport_Csv::mySaveToFile(const QString &path, const QStringList &header, const Rows &rows) const
{
    QString format = Export().IsUseSec() ? QStringLiteral("yyyy/mm/dd hh:nn:ss") : QStringLiteral("yyyy/mm/dd hh:nn");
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
        for (const auto &[key, cells] : rows) {
            QDateTime when;
            if (!clsCsvLine::ParseDateTimeText(unquoted(key), when))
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
    if (t.hour() != 0 || t.minute() != 0)
        return gFormatDateTime(when, format);
    QString f = format;
    f.replace(QStringLiteral("hh"), QStringLiteral("24"));
    return gFormatDateTime(when.addDays(-1), f);
}
