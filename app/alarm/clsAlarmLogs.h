#pragma once

// The alarm history "log_alarm.txt": its lines in memory, oldest first, at
// most 1000, loaded from and saved to a CP932 file (CR LF, fields split by
// TAB). A message line holds the time of writing to the minute, the type
// in three digits (98 a failed event, 99 a headline of the alarm pass) and
// the text; a hit line (type 0 a crossed limit, 1 an abnormal value) holds
// the data row's date-time, the type, a description and seven more fields.
// Unlike the other logs it writes no debug line when its file fails.

#include "core/clsLogs.h"

#include <QDateTime>
#include <QString>

#include <functional>

class clsAlarmItem;
class clsAlarmLog;

class clsAlarmLogs
{
public:
    static constexpr qint32 MaxRows = 1000;

    clsAlarmLogs();

    QString FileName() const { return m_lines.FileName(); }
    void setFileName(const QString &v) { m_lines.setFileName(v); }

    // Replaces the kept lines with the newest MaxRows non-empty lines of
    // the file; True when at least one was read. A missing, empty or
    // unreadable file gives False.
    bool LoadFromFile();
    // Rewrites the file with the kept lines (atomically: a failure leaves
    // the old file); False on failure, and with no file name.
    [[nodiscard]] bool SaveToFile();
    // Appends a line of twenty "☆" and then the kept lines to another file,
    // creating it when missing; False on failure.
    [[nodiscard]] bool SaveByAppend(const QString &strFileName);

    // A message line; an empty strDateTime stamps it with the time of
    // writing ("yyyy/mm/dd hh:nn").
    void Add(qint32 lngLogType, const QString &strText, const QString &strDateTime = QString());
    // A hit line of a hit of type 0 or 1 (others, and hits without a
    // sensor, are ignored). Its description names the level ("ﾚﾍﾞﾙ") in
    // alarm modes 1 and 2 of gAlarm.
    void AddEx(const clsAlarmItem &objAlarmItem);
    // Splits one line into the record (missing fields empty; an empty type
    // counts as 0, an empty data type, point or level as 1). False when a
    // number field does not convert; the fields before it are set.
    static bool ConvToAlarmLog(const QString &strLine, clsAlarmLog &objAlarmLog);

    void Clear() { m_lines.Clear(); }
    void Remove(qint32 position) { m_lines.Remove(position); }   // 1-based; missing: ignored
    qint32 Count() const { return m_lines.Count(); }
    QString Line(qint32 position) const { return m_lines.Line(position); }   // 1-based; "" when missing

    // The clock of the message lines (tests fix it); the default is gNow.
    void setClock(std::function<QDateTime()> clock);

private:
    clsLogs m_lines;
    std::function<QDateTime()> m_clock;
};

// The alarm history of the program.
extern clsAlarmLogs gLogAlarm;
