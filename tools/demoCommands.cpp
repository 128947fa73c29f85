#include "demoCommands.h"

#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "core/modDateText.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QFile>
#include <QStringList>

namespace {

QStringList myDataLines(const clsSensor &s)
{
    QFile f(s.FileNameData());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

bool myWrite(const QString &path, const QStringList &lines, QIODevice::OpenMode mode)
{
    QFile f(path);
    if (!f.open(mode))
        return false;
    return f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) >= 0;
}

} // namespace

bool gWriteDemoCommandData()
{
    if (gSensors.Count() == 0)
        return true;

    // A month of backed-up readings, a copy of the first week shifted back.
    clsSensor *first = gSensors.Item(1);
    const QStringList lines = myDataLines(*first);
    if (lines.isEmpty())
        return false;
    const std::optional<QDateTime> start = gTextToDateTime(lines.first().section(QLatin1Char(','), 0, 0));
    if (!start)
        return false;
    const QDate month = start->date().addMonths(-1);
    QStringList backup;
    for (const QString &line : lines.mid(0, 7 * 24)) {
        const std::optional<QDateTime> t = gTextToDateTime(line.section(QLatin1Char(','), 0, 0));
        if (!t)
            continue;
        const QDateTime moved(QDate(month.year(), month.month(), t->date().day()), t->time());
        backup << gDateTimeToText(moved) + QLatin1Char(',') + line.section(QLatin1Char(','), 1);
    }
    const QString name = QStringLiteral("backup-") + month.toString(QStringLiteral("yyyy年MM月")) + QStringLiteral("-01.csv");
    QFile::remove(first->DataDir() + name);
    if (!myWrite(first->DataDir() + name, backup, QIODevice::WriteOnly))
        return false;

    // One newest reading above the first upper limit.
    for (clsSensor *s : gSensors) {
        clsAlarmValues *values = s->AlarmValues();
        clsAlarmValue *v = values && values->Count() > 0 ? values->Item(1) : nullptr;
        if (!v || s->Cols() < 1)
            continue;
        const QStringList rows = myDataLines(*s);
        if (rows.isEmpty())
            continue;
        const std::optional<QDateTime> last = gTextToDateTime(rows.last().section(QLatin1Char(','), 0, 0));
        if (!last)
            continue;
        QStringList cells = rows.last().split(QLatin1Char(','));
        cells[0] = gDateTimeToText(last->addSecs(3600));
        cells[1] = QString::number(v->Upper(1) + 1.5, 'f', 3);
        const QString line = cells.join(QLatin1Char(','));
        if (!myWrite(s->FileNameData(), {line}, QIODevice::Append))
            return false;
        s->SetLastLine(line);
        v->setLevel(2);
        break;
    }
    return true;
}
