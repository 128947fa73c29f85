/*
 * Makes a month-old backup file for the first sensor by reading its data file back from disk,
 * taking the first week's rows and writing them again under new times.
 */
#include "demoCommands.h"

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
    // No sensors means nothing to back up and counts as success; an unreadable or empty data file
    // is a failure.
    if (gSensors.Count() == 0)
        return true;

    // A month of backed-up readings: the values of the first week, hourly
    // over the first week of the month before the history.
    clsSensor *first = gSensors.Item(1);
    const QStringList lines = myDataLines(*first);
    if (lines.isEmpty())
        return false;
    const std::optional<QDateTime> start = gTextToDateTime(lines.first().section(QLatin1Char(','), 0, 0));
    if (!start)
        return false;
    // Only the year and month are used further on, so a start on the 31st, which addMonths
    // shortens to the month's last day, does no harm.
    const QDate month = start->date().addMonths(-1);
    const QDateTime from(QDate(month.year(), month.month(), 1), QTime(0, 0));
    QStringList backup;
    qint64 hour = 0;
    for (const QString &line : lines.mid(0, 7 * 24))
        backup << gDateTimeToText(from.addSecs(3600 * hour++)) + QLatin1Char(',') + line.section(QLatin1Char(','), 1);
    // The 168th row, hour 167, falls on the 7th at 23:00; a shorter data file gives fewer rows.
    const QString name = QStringLiteral("backup-") + month.toString(QStringLiteral("yyyy年MM月")) + QStringLiteral("-01.csv");
    QFile::remove(first->DataDir() + name);
    if (!myWrite(first->DataDir() + name, backup, QIODevice::WriteOnly))
        return false;
    return true;
}
