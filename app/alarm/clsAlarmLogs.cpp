/*
 * Composes, stores and splits the tab-separated lines of the alarm history. Add and AddEx build a
 * line and hand it to m_lines, which holds the rows and does the file work; ConvToAlarmLog takes a
 * line apart by the same field order. File errors, exceptions included, end here as a plain False.
 */
#include "alarm/clsAlarmLogs.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmItem.h"
#include "alarm/clsAlarmLog.h"
#include "alarm/modAlarm.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "model/clsSensor.h"

#include <QFileInfo>
#include <QStringList>

#include <iterator>

clsAlarmLogs gLogAlarm;

namespace {

const QChar kTab = u'\t';

} // namespace

clsAlarmLogs::clsAlarmLogs()
{
    m_lines.setMaxRows(MaxRows);
}

void clsAlarmLogs::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

bool clsAlarmLogs::LoadFromFile()
{
    // Cleared before the file is looked at, so a missing file leaves an empty history and not the
    // old lines.
    m_lines.Clear();
    try {
        if (FileName().isEmpty() || !QFileInfo(FileName()).isFile())
            return false;
        return m_lines.LoadFromFile() && Count() > 0;
    } catch (...) {
        return false;
    }
}

bool clsAlarmLogs::SaveToFile()
{
    try {
        return !FileName().isEmpty() && m_lines.SaveToFile();
    } catch (...) {
        return false;
    }
}

bool clsAlarmLogs::SaveByAppend(const QString &strFileName)
{
    try {
        return !strFileName.isEmpty() && m_lines.SaveByAppend(strFileName);
    } catch (...) {
        return false;
    }
}

void clsAlarmLogs::Add(qint32 lngLogType, const QString &strText, const QString &strDateTime)
{
    const QString stamp = strDateTime.isEmpty()
                              ? gFormatDateTime(m_clock ? m_clock() : gNow(), QStringLiteral("yyyy/mm/dd hh:nn"))
                              : strDateTime;
    // Type 99 is written as "099". Stamp and text are cleaned first, since a tab inside a field
    // would shift those after it.
    m_lines.AddLine(clsLogs::CleanField(stamp) + kTab + gFormatZeroPadded(lngLogType, 3) + kTab
                    + clsLogs::CleanField(strText));
}

void clsAlarmLogs::AddEx(const clsAlarmItem &objAlarmItem)
{
    const qint32 type = objAlarmItem.AlarmType();
    const clsSensor *sensor = objAlarmItem.Sensor();
    if ((type != 0 && type != 1) || !sensor)
        return;
    const qint32 num = objAlarmItem.SensorNum();
    const qint32 dataType = objAlarmItem.DataType();

    // The description of a limit hit reads: name and part, sensor type and data type, value with
    // unit, level, upper or lower, limit with unit. An abnormal value ends after the raw value.
    QString text = sensor->Name();
    const QString part = sensor->SensorPartName(num);
    if (!part.isEmpty())
        text += u' ' + part;
    text += QStringLiteral(", ") + sensor->SensorTypeName() + u' ' + sensor->DataTypeName(dataType)
            + QStringLiteral(", ");
    if (type == 1) {
        text += objAlarmItem.Value();
    } else {
        const QString unit = QStringLiteral(" (") + sensor->Unit(dataType) + u')';
        text += sensor->FormatValue(objAlarmItem.Value()) + unit + QStringLiteral(", ");
        // The mode is read when the line is written, so lines already kept do not change with a
        // later mode.
        if (gAlarm.AlarmMode() == 1 || gAlarm.AlarmMode() == 2)
            text += QStringLiteral("ﾚﾍﾞﾙ") + QString::number(objAlarmItem.Level()) + QStringLiteral(", ");
        text += objAlarmItem.UL() == QLatin1String("U") ? QStringLiteral("上限値") : QStringLiteral("下限値");
        text += QStringLiteral(", ") + sensor->FormatValue(objAlarmItem.AlarmValue()) + unit;
    }

    // This order is the file format: ConvToAlarmLog reads the fields by position, so both must
    // change together.
    const QString fields[] = {
        objAlarmItem.DateTimeText(),
        gFormatZeroPadded(type, 3),
        text,
        sensor->SensorID(),
        QString::number(dataType),
        QString::number(num),
        objAlarmItem.Value(),
        objAlarmItem.AlarmValue(),
        objAlarmItem.UL(),
        QString::number(objAlarmItem.Level()),
    };
    QStringList cleaned;
    cleaned.reserve(std::size(fields));
    for (const QString &f : fields)
        cleaned.append(clsLogs::CleanField(f));
    m_lines.AddLine(cleaned.join(kTab));
}

bool clsAlarmLogs::ConvToAlarmLog(const QString &strLine, clsAlarmLog &objAlarmLog)
{
    const QStringList f = strLine.split(kTab);
    // Here n is 1-based. QStringList::value gives an empty string past the end, so a message line
    // with three fields is read without a special case.
    const auto field = [&](int n, const char *ifEmpty = "") {
        const QString v = f.value(n - 1);
        return v.isEmpty() ? QString::fromLatin1(ifEmpty) : v;
    };
    // An empty field takes its default, but a text that does not convert gives False and leaves
    // the member as it was.
    const auto number = [&](int n, const char *ifEmpty, void (clsAlarmLog::*set)(qint32)) {
        const auto v = gTextToLong(field(n, ifEmpty));
        if (v)
            (objAlarmLog.*set)(*v);
        return v.has_value();
    };
    objAlarmLog.setDateTimeText(field(1));
    if (!number(2, "0", &clsAlarmLog::setLogType))
        return false;
    objAlarmLog.setText(field(3));
    objAlarmLog.setSensorID(field(4));
    // Stops at the first bad number: if field 5 fails, field 6 and all later ones keep what the
    // record held before.
    if (!number(5, "1", &clsAlarmLog::setDataType) || !number(6, "1", &clsAlarmLog::setSensorNum))
        return false;
    objAlarmLog.setValue(field(7));
    objAlarmLog.setAlarmValue(field(8));
    objAlarmLog.setUL(field(9));
    // The level comes last, so when only it fails the other nine fields are set.
    return number(10, "1", &clsAlarmLog::setLevel);
}
