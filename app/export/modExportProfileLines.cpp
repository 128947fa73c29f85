/*
 * Reads and writes the values of an export profile line by line. No line names its value, so a
 * caller must read in the very order of writing. Each reading function takes one line before it
 * converts it, so a line that fails to convert is already consumed when KvError is thrown.
 */
#include "export/modExportProfileLines.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"

#include <QRegularExpression>

#include <algorithm>

QString gProfileReadText(clsTextReader &reader)
{
    return reader.ReadLine();
}

bool gProfileReadBool(clsTextReader &reader)
{
    const QString line = reader.ReadLine();
    const QString t = line.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    // The digits are searched for a 1 to 9 instead of being converted, so a number of any length
    // works: "-00" is false, "+010" is true.
    if (whole.match(t).hasMatch())
        return std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    throw KvError(KvMsg::TypeMismatch());
}

qint32 gProfileReadLong(clsTextReader &reader)
{
    const auto v = gTextToLong(reader.ReadLine());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

qint16 gProfileReadInt(clsTextReader &reader)
{
    const auto v = gTextToInt(reader.ReadLine());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

qint32 gProfileReadCount(clsTextReader &reader)
{
    const qint32 v = gProfileReadLong(reader);
    // Refused here, so that no caller loops over or sizes a list by a negative count.
    if (v < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    return v;
}

QDateTime gProfileReadDateTime(clsTextReader &reader)
{
    const auto v = gTextToDateTime(reader.ReadLine());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void gProfileWriteText(clsTextWriter &writer, const QString &text)
{
    writer.WriteLine(text);
}

void gProfileWriteBool(clsTextWriter &writer, bool value)
{
    writer.WriteLine(value ? QStringLiteral("True") : QStringLiteral("False"));
}

void gProfileWriteLong(clsTextWriter &writer, qint64 value)
{
    writer.WriteLine(QString::number(value));
}

void gProfileWriteDateTime(clsTextWriter &writer, const QDateTime &value)
{
    // An invalid value becomes the zero date, so that the line still holds a date-time.
    writer.WriteLine(gDateTimeToText(value.isValid() ? value : gZeroDate()));
}
