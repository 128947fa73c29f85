/*
 * Passes the log page's calls on to the clsAlarmLogs held by reference, which must outlive this
 * object, so edits act directly on that history.
 */
#include "alarm/widgets/clsAlarmLogsSource.h"

#include "alarm/clsAlarmLog.h"
#include "alarm/clsAlarmLogs.h"

qint32 clsAlarmLogsSource::Count() const
{
    return m_logs.Count();
}

QString clsAlarmLogsSource::Line(qint32 index) const
{
    return m_logs.Line(index);
}

bool clsAlarmLogsSource::ConvToAlarmLog(const QString &line, Entry &entry) const
{
    clsAlarmLog record;
    const bool ok = clsAlarmLogs::ConvToAlarmLog(line, record);
    // The entry is filled even when the conversion fails, so the caller must check the result
    // before using it.
    entry.DateTimeText = record.DateTimeText();
    entry.LogType = record.LogType();
    entry.Text = record.Text();
    return ok;
}

void clsAlarmLogsSource::Remove(qint32 index)
{
    m_logs.Remove(index);
}

void clsAlarmLogsSource::Clear()
{
    m_logs.Clear();
}

bool clsAlarmLogsSource::SaveToFile()
{
    return m_logs.SaveToFile();
}

QString clsAlarmLogsSource::FileName() const
{
    return m_logs.FileName();
}
